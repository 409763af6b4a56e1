#pragma once

#include "Detectability.h"

#include <nlohmann/json.hpp>

namespace velmoran::cli {

// "none", "suspicious" or "flagged": the verdict as scripts compare it.
const char* levelKey(DetectLevel level);
// The whole report: verdict, the line a person reads, and every channel's measures.
nlohmann::ordered_json detectabilityJson(const DetectabilityReport& report);

} // namespace velmoran::cli
