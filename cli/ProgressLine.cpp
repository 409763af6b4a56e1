#include "ProgressLine.h"

#include <algorithm>
#include <string>

namespace velmoran::cli {
namespace {

constexpr int kBarWidth = 30;
// The widest line drawn: one column short of an 80-column terminal, whose last column
// would wrap the cursor onto the next line.
constexpr std::size_t kLineWidth = 79;
// Redraw at most this often unless the percentage changed: a fast job would otherwise
// spend its time writing to the terminal.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string humanBytes(double bytes)
{
    static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    while (bytes >= 1024.0 && unit < 4) {
        bytes /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
    return text;
}

} // namespace

void ProgressLine::start()
{
    started_ = Clock::now();
    lastPercent_ = -1;
    drawn_ = false;
}

void ProgressLine::update(int percent, std::uint64_t bytesDone)
{
    const auto now = Clock::now();
    if (percent == lastPercent_ && now - lastDrawn_ < kRedrawInterval)
        return;
    lastPercent_ = percent;
    lastDrawn_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const double rate = seconds > 0 ? static_cast<double>(bytesDone) / seconds : 0.0;
    const int filled = percent * kBarWidth / 100;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
    char line[160];
    std::snprintf(line, sizeof line, "%3d%% [%s] %10s %10s/s", percent, bar.c_str(),
                  humanBytes(static_cast<double>(bytesDone)).c_str(), humanBytes(rate).c_str());
    std::string text(line);
    // Only absurd figures (a rate over the first microsecond) come near the edge.
    text.resize(std::min(text.size(), kLineWidth), ' ');
    std::fprintf(out_, "\r%s", text.c_str());
    std::fflush(out_);
    drawn_ = true;
}

void ProgressLine::end()
{
    if (drawn_)
        std::fputc('\n', out_);
    drawn_ = false;
}

} // namespace velmoran::cli
