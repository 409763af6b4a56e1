/*
 * Counts the lines of a file and those ending in a space or tab, scanning it in 64 KiB chunks.
 * `last` and `lineOpen` carry the current line across chunk boundaries, and the step after the
 * loop adds a final line that has no break.
 */
#include "TextTrailing.h"

#include "File.h"

#include <array>

namespace velmoran::steg {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

bool measureTrailingWhitespace(const std::string& path, TextFindings& findings)
{
    // The findings are reset first, so a file that cannot be opened leaves zero counts.
    findings = TextFindings{};
    File file = File::openForReading(path);
    if (!file.isOpen())
        return false;
    std::array<char, kBufferSize> buffer{};
    char last = '\n'; // the last character of the current line before any CR
    bool lineOpen = false;
    for (;;) {
        const std::int64_t got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        for (std::int64_t i = 0; i < got; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (c == '\n') {
                ++findings.lines;
                findings.trailingWhitespace += (lineOpen && (last == ' ' || last == '\t')) ? 1 : 0;
                lineOpen = false;
                last = '\n';
            } else if (c != '\r') {
                lineOpen = true;
                last = c;
            }
        }
    }
    if (lineOpen) {
        ++findings.lines;
        findings.trailingWhitespace += (last == ' ' || last == '\t') ? 1 : 0;
    }
    return true;
}

} // namespace velmoran::steg
