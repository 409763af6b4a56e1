#pragma once

#include "File.h"
#include "Format2Constants.h"
#include "Format2Key.h"
#include "SecureMemory.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmoran::format2 {

// What the first record says.
struct Head {
    std::uint64_t dataSize = 0;
    std::uint64_t bodyLength = 0; // sealed body bytes in a carrier; 0 in a ".vef"
    std::string name;
    ~Head() { wipeString(name); }
};

// The sealing side of the stream: a fresh random header, then records in order.
class Sealer {
public:
    explicit Sealer(const Key& streamKey);
    ~Sealer();
    Sealer(const Sealer&) = delete;
    Sealer& operator=(const Sealer&) = delete;

    const std::uint8_t* header() const { return header_; }
    // kHeadSealedBytes into `out`. The name is cut at kMaxNameBytes.
    void sealHead(const Head& head, std::uint8_t* out);
    // `length` + kRecordOverhead bytes into `out`.
    void sealRecord(const std::uint8_t* plain, std::size_t length, bool last, std::uint8_t* out);

private:
    crypto_secretstream_xchacha20poly1305_state state_{};
    std::uint8_t header_[kStreamHeaderBytes]{};
};

// The opening side. Every refusal means the same: a wrong password, damaged data, or
// no frame at all; they cannot be told apart, by design.
class Opener {
public:
    Opener() = default;
    ~Opener();
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

    bool start(const Key& streamKey, const std::uint8_t* header);
    bool openHead(const std::uint8_t* sealed, Head& head);
    // The plaintext length (at most kRecordPlainBytes), or -1 when the record is refused.
    std::int64_t openRecord(const std::uint8_t* sealed, std::size_t length, std::uint8_t* plain, bool& last);

private:
    crypto_secretstream_xchacha20poly1305_state state_{};
};

// The data file compressed as one zlib stream and cut into record plaintexts of
// kRecordPlainBytes, the last one shorter or equal. It reads exactly `size` bytes: a
// file that turns out shorter fails.
class RecordCompressor {
public:
    RecordCompressor(File& data, std::uint64_t size);
    ~RecordCompressor();
    RecordCompressor(const RecordCompressor&) = delete;
    RecordCompressor& operator=(const RecordCompressor&) = delete;

    // The next record's plaintext into `out` (kRecordPlainBytes of room); -1 on a read
    // or compression failure. `last` is set on the final record.
    std::int64_t next(std::uint8_t* out, bool& last);
    std::uint64_t consumed() const { return consumed_; }
    bool readFailed() const { return readFailed_; }

private:
    std::int64_t fill(std::uint8_t* out);

    File& data_;
    std::uint64_t size_;
    std::uint64_t consumed_ = 0;
    z_stream stream_{};
    bool ready_ = false;
    bool finished_ = false;
    bool primed_ = false;
    bool readFailed_ = false;
    std::int64_t pending_ = 0;
    SecureBuffer input_;
    SecureBuffer ahead_;
};

// The compressed length of `size` bytes of `data` from its current position, as the
// hide jobs will compress them; -1 on a failure. The file is left at its end.
std::int64_t compressedLength(File& data, std::uint64_t size);

// The sealed length of a body whose compressed length is `compressed`.
std::uint64_t sealedBodyLength(std::uint64_t compressed);

// Record plaintexts back to the data: one zlib stream, written to `out`, never more
// than `limit` bytes.
class RecordInflater {
public:
    RecordInflater(File& out, std::uint64_t limit);
    ~RecordInflater();
    RecordInflater(const RecordInflater&) = delete;
    RecordInflater& operator=(const RecordInflater&) = delete;

    enum class Feed { Ok, Invalid, WriteFailed };
    Feed feed(const std::uint8_t* plain, std::size_t length);
    bool finished() const { return finished_; }
    std::uint64_t written() const { return written_; }

private:
    File& out_;
    std::uint64_t limit_;
    std::uint64_t written_ = 0;
    z_stream stream_{};
    bool ready_ = false;
    bool finished_ = false;
    SecureBuffer output_;
};

// Where sealed bytes come from when a body is restored.
class SealedSource {
public:
    virtual ~SealedSource() = default;
    // Exactly `count` bytes, or false.
    virtual bool take(std::uint8_t* out, std::size_t count) = 0;
    // Sealed bytes left before the frame's end.
    virtual std::uint64_t remaining() const = 0;
    // True when a take failed to read, rather than met the frame's end.
    virtual bool failed() const = 0;
};

enum class RestoreResult {
    Done,
    Refused,     // a record did not open, or the data does not add up: wrong password or damage
    ReadFailed,  // the container could not be read
    WriteFailed, // the restored data could not be written
    Stopped,     // `progress` asked to stop
};

// Opens, decompresses and writes the body records until the final one, which must end
// the frame exactly, finish the zlib stream and make `dataSize` bytes. `progress` is
// called after each record with the bytes written so far, and returns false to stop.
template <typename Progress>
RestoreResult restoreBody(SealedSource& source, Opener& opener, std::uint64_t dataSize, File& out, Progress progress);

RestoreResult restoreBodyRecords(SealedSource& source, Opener& opener, std::uint64_t dataSize, File& out,
                                 bool (*progress)(void*, std::uint64_t), void* context);

template <typename Progress>
RestoreResult restoreBody(SealedSource& source, Opener& opener, std::uint64_t dataSize, File& out, Progress progress)
{
    return restoreBodyRecords(
        source, opener, dataSize, out,
        [](void* context, std::uint64_t done) { return (*static_cast<Progress*>(context))(done); }, &progress);
}

} // namespace velmoran::format2
