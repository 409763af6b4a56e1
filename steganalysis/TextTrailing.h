#pragma once

#include "Verdict.h"

#include <string>

namespace velmoran::steg {

// Counts the lines of the text at `path` and those that end in a tab or a space before
// their line break (LF or CR LF); a last line without a break counts too. False when the
// file cannot be read. The file is read front to back through one fixed buffer.
bool measureTrailingWhitespace(const std::string& path, TextFindings& findings);

} // namespace velmoran::steg
