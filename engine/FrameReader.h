#pragma once

#include "CipherState.h"
#include "File.h"
#include "FileSystem.h"
#include "SampleRunStream.h"
#include "SecureMemory.h"
#include "Services.h"
#include "TextLines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmoran {

// Where frame bytes come from: raw bytes of a ".vef", carrier samples, or text lines.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // False when the source ends before `count` bytes or cannot be read (see failed()).
    virtual bool take(std::uint8_t* out, std::size_t count) = 0;
    // True when the source failed to read, rather than reached its end.
    virtual bool failed() const = 0;
    // Where the next frame byte starts: a byte offset into the file.
    virtual std::int64_t position() const = 0;
    // Why the source failed, for messages.
    virtual std::string failureText() const { return lastErrorText(); }
};

class RawSource : public FrameSource {
public:
    RawSource(File& file, std::int64_t start) : file_(file), position_(start) {}
    bool take(std::uint8_t* out, std::size_t count) override;
    bool failed() const override { return failed_; }
    std::int64_t position() const override { return position_; }

private:
    File& file_;
    std::int64_t position_;
    bool failed_ = false;
};

// Frame bytes spread over `bits` carrier bytes each, read from the sample runs through one
// buffer that holds the widest block. `start` is an offset into the stream of samples.
class SampleSource : public FrameSource {
public:
    SampleSource(SampleRunStream& samples, std::int64_t start, int bits);
    bool take(std::uint8_t* out, std::size_t count) override;
    bool failed() const override { return failed_; }
    std::int64_t position() const override { return samples_.fileOffset(position_); }

private:
    SampleRunStream& samples_;
    std::int64_t position_;
    int bits_;
    SecureBuffer buffer_;
    bool failed_ = false;
};

// One frame byte per line, from its last 8 characters.
class TextSource : public FrameSource {
public:
    explicit TextSource(LineReader& reader) : reader_(reader) {}
    ~TextSource() override { wipeString(line_); }
    bool take(std::uint8_t* out, std::size_t count) override;
    bool failed() const override { return reader_.failed(); }
    std::int64_t position() const override { return reader_.position(); }

private:
    LineReader& reader_;
    std::string line_;
};

enum class FrameHeaderResult { Done, WrongPassword, Damaged };

// Reads check value, name and size with a fresh key, leaving the cipher positioned at
// the first block. The name is read up to its 0 byte, but never more than the longest
// name a file system allows, so a damaged frame cannot run the reader to the end.
FrameHeaderResult readFrameHeader(FrameSource& source, CipherState& cipher, std::string_view password,
                                  bool doEncrypt, std::string& name, std::uint32_t& size);

// Reads the first block that follows a frame's header with its own copy of the cipher and
// returns how many bytes it decompresses to, or -1 when it does not. Writes nothing; the
// caller's cipher stays where it was.
std::int64_t firstBlockLength(FrameSource& source, CipherState cipher);

// Whether that block decompresses to the length the header promises (the whole data, or a
// full chunk of it).
bool firstBlockDecompresses(FrameSource& source, const CipherState& cipher, std::uint64_t recordedSize);

// How a block series ends when read: a ".vef" and sample carriers stop once the recorded
// size is restored; a text carrier stops after the first block shorter than a chunk.
enum class ReadEnd { AtRecordedSize, AfterShortBlock };

struct BlockSeriesTarget {
    File& out;
    const std::string& outPath;    // for messages
    const std::string& sourcePath; // for messages
    std::uint64_t recordedSize;
};

// Reads, deciphers, decompresses and writes blocks until the series ends. Every failure
// (damaged block, short frame, write error, more data than recorded) is reported and
// returns false, as is a stop the user asked for (without a message); the restored file
// keeps what was written before it.
bool readBlockSeries(FrameSource& source, CipherState& cipher, Services& ui, const BlockSeriesTarget& target,
                     ReadEnd end);

} // namespace velmoran
