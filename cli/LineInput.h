#pragma once

#include <cstddef>
#include <string>

namespace velmoran::cli {

enum class LineRead {
    Done,    // a line, possibly the last one without a line break
    End,     // nothing left to read
    TooLong, // no line break within the limit
    Failed,  // a read error
};

// Reads one line from `fd` without its line break ("\n" or "\r\n"), at most `limit` bytes.
// Reads one byte at a time, so nothing after the line is taken from a shared input and no
// stdio buffer keeps a copy of a password.
LineRead readLine(int fd, std::string& line, std::size_t limit);

// Reads one line from the terminal on standard input without echoing it.
LineRead readHiddenLine(std::string& line, std::size_t limit);

} // namespace velmoran::cli
