/*
 * Converts a detectability report into an ordered JSON object whose keys keep their insertion
 * order. It writes the status and verdict as fixed strings, then the readable line, then either a
 * text carrier's line counts or the measures for each channel. Values that could not be measured
 * become null, since JSON has no NaN and a negative p has no meaning to a script.
 */
#include "DetectabilityJson.h"

#include <cmath>

namespace velmoran::cli {
namespace {

using Json = nlohmann::ordered_json;

// NaN and the negative "not enough samples" p-value are null in JSON.
Json rate(double value)
{
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json pValue(double value)
{
    // A negative p marks too few samples and becomes null. A p of exactly zero is a real result
    // and stays a number.
    return value >= 0.0 ? Json(value) : Json(nullptr);
}

const char* statusKey(DetectStatus status)
{
    switch (status) {
    case DetectStatus::Measured:
        return "measured";
    case DetectStatus::NoSamples:
        return "no samples";
    case DetectStatus::ReadFailed:
        return "read failed";
    // Any status not listed in the switch is reported as "unsupported".
    default:
        return "unsupported";
    }
}

} // namespace

const char* levelKey(DetectLevel level)
{
    switch (level) {
    case DetectLevel::Flagged:
        return "flagged";
    case DetectLevel::Suspicious:
        return "suspicious";
    default:
        return "none";
    }
}

Json detectabilityJson(const DetectabilityReport& report)
{
    Json out;
    out["status"] = statusKey(report.status);
    // A report that was not measured gets a null verdict, so scripts do not mistake it for "none".
    out["verdict"] = report.measured() ? Json(levelKey(report.level)) : Json(nullptr);
    out["line"] = detectabilityLine(report);
    if (report.text) {
        out["lines"] = report.lines;
        out["linesWithTrailingWhitespace"] = report.linesWithTrailingWhitespace;
    }
    Json channels = Json::array();
    for (const ChannelReport& c : report.channels) {
        Json channel;
        channel["name"] = c.name;
        channel["samples"] = c.samples;
        channel["spa"] = rate(c.spa);
        // An RS rate marked unusable is null even when its value is finite.
        channel["rs"] = c.rsUsable ? rate(c.rs) : Json(nullptr);
        channel["chiSquareP"] = pValue(c.chiSquareP);
        Json prefixes = Json::array();
        for (const PrefixReport& p : c.prefixes)
            prefixes.push_back({{"fraction", p.fraction}, {"p", pValue(p.pValue)}});
        channel["chiSquarePrefixes"] = prefixes;
        channel["verdict"] = levelKey(c.level);
        channels.push_back(channel);
    }
    // The channel array is built for every report but written only for carriers that are not text.
    if (!report.text)
        out["channels"] = channels;
    return out;
}

} // namespace velmoran::cli
