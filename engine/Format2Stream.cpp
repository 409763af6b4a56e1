/*
 * Frames a body as a libsodium secretstream: Sealer seals a fixed-size head and then the records,
 * and Opener opens them in the same order, because each push or pull advances the stream state.
 * RecordCompressor cuts one deflate stream into records of kRecordPlainBytes, holding one record
 * ahead so it can flag the last. compressedLength and sealedBodyLength use it to size a body
 * before sealing. On restore, restoreBodyRecords takes sealed records from a SealedSource, opens
 * them and feeds them to RecordInflater, which writes the inflated bytes to a file and never goes
 * past the declared data size.
 */
#include "Format2Stream.h"

#include <algorithm>
#include <cstring>

namespace velmoran::format2 {
namespace {

using Tags = std::uint8_t;
constexpr Tags kMessageTag = crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
constexpr Tags kFinalTag = crypto_secretstream_xchacha20poly1305_TAG_FINAL;
constexpr std::size_t kInputBytes = 65536;
constexpr std::size_t kInflateBytes = 65536;

const unsigned char* headData()
{
    return reinterpret_cast<const unsigned char*>(kHeadAssociatedData.data());
}

// Stores value least significant byte first, for example 0x0102 as 02 01 00 00 00 00 00 00.
void putLe64(std::uint8_t* out, std::uint64_t value)
{
    for (int k = 0; k < 8; ++k)
        out[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::uint64_t getLe64(const std::uint8_t* in)
{
    std::uint64_t value = 0;
    // Works from the highest byte down, so every shift moves the bytes already read upward and
    // in[0] ends up lowest.
    for (int k = 7; k >= 0; --k)
        value = (value << 8) | in[k];
    return value;
}

} // namespace

Sealer::Sealer(const Key& streamKey)
{
    crypto_secretstream_xchacha20poly1305_init_push(&state_, header_, streamKey.data());
}

Sealer::~Sealer()
{
    secureZero(&state_, sizeof state_);
}

void Sealer::sealHead(const Head& head, std::uint8_t* out)
{
    // Layout: bytes 0 to 7 hold dataSize, bytes 8 to 15 bodyLength, byte 16 the name length, and
    // the name starts at byte 17. Zero-filling keeps the bytes after the name at zero in every
    // head.
    std::uint8_t plain[kHeadPlainBytes] = {};
    putLe64(plain, head.dataSize);
    putLe64(plain + 8, head.bodyLength);
    // A longer name is cut to kMaxNameBytes, and the count is kept in the single byte at
    // plain[16].
    const std::size_t nameLength = std::min(head.name.size(), kMaxNameBytes);
    plain[16] = static_cast<std::uint8_t>(nameLength);
    std::memcpy(plain + 17, head.name.data(), nameLength);
    // The head is bound to kHeadAssociatedData and tagged as a message, so openHead fails if
    // either differs.
    crypto_secretstream_xchacha20poly1305_push(&state_, out, nullptr, plain, sizeof plain, headData(),
                                               kHeadAssociatedData.size(), kMessageTag);
    secureZero(plain, sizeof plain);
}

void Sealer::sealRecord(const std::uint8_t* plain, std::size_t length, bool last, std::uint8_t* out)
{
    // Only the last record carries the final tag, which Opener hands back as `last`.
    crypto_secretstream_xchacha20poly1305_push(&state_, out, nullptr, plain, length, nullptr, 0,
                                               last ? kFinalTag : kMessageTag);
}

Opener::~Opener()
{
    secureZero(&state_, sizeof state_);
}

bool Opener::start(const Key& streamKey, const std::uint8_t* header)
{
    return crypto_secretstream_xchacha20poly1305_init_pull(&state_, header, streamKey.data()) == 0;
}

bool Opener::openHead(const std::uint8_t* sealed, Head& head)
{
    std::uint8_t plain[kHeadPlainBytes];
    unsigned char tag = 0;
    // The head is accepted only when it authenticates and carries the message tag; a head sealed
    // as final is rejected.
    const bool opened = crypto_secretstream_xchacha20poly1305_pull(&state_, plain, nullptr, &tag, sealed,
                                                                   kHeadSealedBytes, headData(),
                                                                   kHeadAssociatedData.size()) == 0 &&
                        tag == kMessageTag;
    if (!opened)
        return false;
    head.dataSize = getLe64(plain);
    head.bodyLength = getLe64(plain + 8);
    // The previous name is wiped before the buffer is reused for the new one.
    wipeString(head.name);
    head.name.assign(reinterpret_cast<const char*>(plain + 17), plain[16]);
    secureZero(plain, sizeof plain);
    return true;
}

std::int64_t Opener::openRecord(const std::uint8_t* sealed, std::size_t length, std::uint8_t* plain, bool& last)
{
    unsigned char tag = 0;
    unsigned long long plainLength = 0;
    // Lengths below the tag overhead or above a full sealed record are refused before any pull, so
    // plain never receives more than kRecordPlainBytes.
    if (length < kRecordOverhead || length > kRecordSealedBytes ||
        crypto_secretstream_xchacha20poly1305_pull(&state_, plain, &plainLength, &tag, sealed, length, nullptr, 0) !=
            0)
        return -1;
    // Any other tag, such as push or rekey, belongs to no frame this code writes.
    if (tag != kMessageTag && tag != kFinalTag)
        return -1;
    last = tag == kFinalTag;
    return static_cast<std::int64_t>(plainLength);
}

RecordCompressor::RecordCompressor(File& data, std::uint64_t size)
    : data_(data), size_(size), input_(kInputBytes), ahead_(kRecordPlainBytes)
{
    ready_ = deflateInit(&stream_, kCompressionLevel) == Z_OK;
}

RecordCompressor::~RecordCompressor()
{
    if (ready_)
        deflateEnd(&stream_);
}

std::int64_t RecordCompressor::fill(std::uint8_t* out)
{
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(kRecordPlainBytes);
    // Fills one record. Whenever zlib has used up the current chunk, it reads the next one, until
    // the record is full or deflate reports its end.
    while (stream_.avail_out > 0 && !finished_) {
        if (stream_.avail_in == 0 && consumed_ < size_) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kInputBytes, size_ - consumed_));
            const std::int64_t got = data_.read(input_.data(), want);
            // A short read means the data ended early; a negative result means an error.
            // readFailed_ keeps these two cases apart so callers can tell DataChanged from
            // ReadFailed.
            if (got != static_cast<std::int64_t>(want)) {
                readFailed_ = got < 0;
                return -1;
            }
            consumed_ += want;
            stream_.next_in = input_.data();
            stream_.avail_in = static_cast<uInt>(want);
        }
        // Z_FINISH starts once all size_ bytes are handed to zlib, and later calls keep flushing
        // until Z_STREAM_END.
        const int rc = deflate(&stream_, consumed_ == size_ ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR only means this call could make no progress; the loop goes on.
        if (rc == Z_STREAM_END)
            finished_ = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR)
            return -1;
    }
    // The bytes written into out; this is less than a full record only once deflate has finished.
    return static_cast<std::int64_t>(kRecordPlainBytes - stream_.avail_out);
}

std::int64_t RecordCompressor::next(std::uint8_t* out, bool& last)
{
    if (!ready_)
        return -1;
    // One record is always compressed ahead: only the record after it says whether
    // this one is the last.
    if (!primed_) {
        pending_ = fill(ahead_.data());
        primed_ = true;
    }
    if (pending_ < 0)
        return -1;
    const std::int64_t length = pending_;
    std::memcpy(out, ahead_.data(), static_cast<std::size_t>(length));
    // The record just taken ended the stream, so it is the last. A further call returns an empty
    // record, again marked last.
    if (finished_) {
        last = true;
        pending_ = 0;
        return length;
    }
    pending_ = fill(ahead_.data());
    if (pending_ < 0)
        return -1;
    // The record is last only when the look-ahead came back empty and finished. This happens when
    // compressed output ends exactly on a record boundary.
    last = pending_ == 0 && finished_;
    return length;
}

std::int64_t compressedLength(File& data, std::uint64_t size)
{
    // Compresses all the data once only to count bytes; each record is dropped after it is
    // measured.
    RecordCompressor compressor(data, size);
    SecureBuffer record(kRecordPlainBytes);
    std::int64_t total = 0;
    for (bool last = false; !last;) {
        const std::int64_t length = compressor.next(record.data(), last);
        if (length < 0)
            return -1;
        total += length;
    }
    return total;
}

std::uint64_t sealedBodyLength(std::uint64_t compressed)
{
    // Even empty output takes one record, and one byte past a whole record makes two, each adding
    // kRecordOverhead.
    const std::uint64_t records = std::max<std::uint64_t>(1, (compressed + kRecordPlainBytes - 1) / kRecordPlainBytes);
    return compressed + records * kRecordOverhead;
}

RecordInflater::RecordInflater(File& out, std::uint64_t limit) : out_(out), limit_(limit), output_(kInflateBytes)
{
    ready_ = inflateInit(&stream_) == Z_OK;
}

RecordInflater::~RecordInflater()
{
    if (ready_)
        inflateEnd(&stream_);
}

RecordInflater::Feed RecordInflater::feed(const std::uint8_t* plain, std::size_t length)
{
    if (!ready_)
        return Feed::Invalid;
    // zlib's next_in is not const; inflate only reads through it.
    stream_.next_in = const_cast<std::uint8_t*>(plain);
    stream_.avail_in = static_cast<uInt>(length);
    while (stream_.avail_in > 0) {
        // Bytes after the end of the zlib stream belong to no valid frame.
        if (finished_)
            return Feed::Invalid;
        stream_.next_out = output_.data();
        stream_.avail_out = static_cast<uInt>(kInflateBytes);
        const int rc = inflate(&stream_, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            finished_ = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR)
            return Feed::Invalid;
        const std::size_t produced = kInflateBytes - stream_.avail_out;
        // written_ grows only by amounts checked here, so the subtraction cannot wrap, and output
        // past the declared size is refused.
        if (produced > limit_ - written_)
            return Feed::Invalid;
        if (produced > 0 && !out_.writeAll(output_.data(), produced))
            return Feed::WriteFailed;
        written_ += produced;
        // A buffer error with input left and nothing produced means zlib cannot go on; without
        // this check the loop would spin forever.
        if (rc == Z_BUF_ERROR && produced == 0)
            return Feed::Invalid;
    }
    // Output that did not fit the buffer is still inside zlib: drain it.
    while (!finished_) {
        stream_.next_out = output_.data();
        stream_.avail_out = static_cast<uInt>(kInflateBytes);
        const int rc = inflate(&stream_, Z_NO_FLUSH);
        const std::size_t produced = kInflateBytes - stream_.avail_out;
        if (rc == Z_STREAM_END)
            finished_ = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR)
            return Feed::Invalid;
        if (produced > limit_ - written_)
            return Feed::Invalid;
        if (produced > 0 && !out_.writeAll(output_.data(), produced))
            return Feed::WriteFailed;
        written_ += produced;
        // Nothing came out, so zlib needs the next record's input; finished_ stays false.
        if (produced == 0)
            break;
    }
    return Feed::Ok;
}

RestoreResult restoreBodyRecords(SealedSource& source, Opener& opener, std::uint64_t dataSize, File& out,
                                 bool (*progress)(void*, std::uint64_t), void* context)
{
    SecureBuffer sealed(kRecordSealedBytes);
    SecureBuffer plain(kRecordPlainBytes);
    RecordInflater inflater(out, dataSize);
    for (;;) {
        // Every sealed record is kRecordSealedBytes long except the last, which takes whatever the
        // source has left.
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kRecordSealedBytes, source.remaining()));
        if (length < kRecordOverhead)
            return RestoreResult::Refused;
        if (!source.take(sealed.data(), length))
            return source.failed() ? RestoreResult::ReadFailed : RestoreResult::Refused;
        bool last = false;
        const std::int64_t plainLength = opener.openRecord(sealed.data(), length, plain.data(), last);
        if (plainLength < 0)
            return RestoreResult::Refused;
        switch (inflater.feed(plain.data(), static_cast<std::size_t>(plainLength))) {
        case RecordInflater::Feed::Invalid:
            return RestoreResult::Refused;
        case RecordInflater::Feed::WriteFailed:
            return RestoreResult::WriteFailed;
        case RecordInflater::Feed::Ok:
            break;
        }
        // The callback gets the running inflated total and can stop the restore by returning
        // false.
        if (!progress(context, inflater.written()))
            return RestoreResult::Stopped;
        // The final tag must meet the end of the source, the end of the zlib stream and exactly
        // dataSize written bytes; anything else is refused.
        if (last)
            return source.remaining() == 0 && inflater.finished() && inflater.written() == dataSize
                       ? RestoreResult::Done
                       : RestoreResult::Refused;
    }
}

} // namespace velmoran::format2
