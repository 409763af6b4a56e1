#pragma once

#include "File.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmoran {

// Reads a file line by line through one buffer. A line ends at LF; one CR right before
// the LF is removed. Lines are byte strings: a 0 byte inside a line is kept. Memory stays
// bounded whatever the file holds: a line longer than kLinePiece bytes comes in pieces.
class LineReader {
public:
    static constexpr std::size_t kLinePiece = 64 * 1024;

    explicit LineReader(File& file);

    // The next line without its line end, or its next piece of at most kLinePiece bytes
    // when lineEnded() is false afterwards; false (and an empty line) at the end of the
    // file or after a read error.
    bool next(std::string& line);
    // Whether the piece that next() returned last ended its line.
    bool lineEnded() const { return lineEnded_; }
    // The last `n` bytes of the next line (all of it when shorter), the line read through
    // to its end whatever its length. False as next() is.
    bool nextTail(std::string& tail, std::size_t n);
    // Byte offset of the first byte not yet returned.
    std::int64_t position() const { return bufferStart_ + static_cast<std::int64_t>(begin_); }
    bool seek(std::int64_t offset);
    bool failed() const { return failed_; }

private:
    bool fill();

    File& file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::int64_t bufferStart_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    bool lineEnded_ = true;
};

// Writes lines ending in CR LF through one buffer.
class LineWriter {
public:
    explicit LineWriter(File& file);

    // False once any write has failed; errno tells why.
    bool writeLine(std::string_view line);
    // Part of a line, without a line end: the pieces of a long line before its last.
    bool writePart(std::string_view part);
    bool flush();

private:
    bool put(const char* data, std::size_t n);

    File& file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

} // namespace velmoran
