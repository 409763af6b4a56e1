#pragma once

#include <cstdint>
#include <string>

namespace velmoran {

// True when the first 500 bytes of the file look like plain text with CR LF line ends:
// only tab, LF, form feed, CR, the end-of-file mark 26 and bytes 32..255, every CR
// followed by LF and every LF preceded by CR (at the edges of those bytes the missing
// neighbour is not asked for). An empty file is text; a file that cannot be read is not.
bool isTextFile(const std::string& path);

struct TextLineScan {
    // Line ends found after the first one: the number of lines that can carry a byte.
    std::int64_t lineCount = 0;
    // The longest line as the 240-byte window measures it (the first line one short).
    std::int64_t longestLine = 0;
    // The line (counted from 1) whose end the window could not reach, so that only the
    // lines before it can carry; 0 when the scan went through to the end of the file.
    std::int64_t endsAtLine = 0;
};

// Counts and measures the lines of a text carrier. Each step looks at a 240-byte window
// starting at the LF of the previous line end (the first at offset 0) for the next CR LF
// pair, a zero byte ending the search; with no pair in the window the scan ends there.
// These counts decide a text carrier's capacity, on both the hide and the unhide side,
// so the rule is kept to the byte. The file is read once, front to back.
TextLineScan scanTextLines(const std::string& path);

} // namespace velmoran
