/*
 * Keeps a compressed copy of a data file in a hidden temporary file, enciphered with ChaCha20
 * under a random key made for each spool. fill runs a RecordCompressor over the input and writes
 * each record enciphered at its running offset. next then reads the records back in order from
 * offset zero, deciphering each one with the same key and offset. fill must run before next.
 */
#include "Format2Spool.h"

#include "Format2Stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace velmoran::format2 {

File unnamedFile(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return File(fd);
    std::string path = folder + "/VLMXXXXXX";
    // mkostemp rewrites the trailing X characters in place, so path has to be a mutable copy.
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named < 0)
        return File();
    ::unlink(path.c_str());
    return File(named);
}

void cipherSpool(const Key& key, std::uint8_t* bytes, std::size_t count, std::uint64_t at)
{
    static constexpr std::uint8_t kNonce[crypto_stream_chacha20_NONCEBYTES] = {};
    // The initial counter is the block index, so a range that starts at offset `at` gets the same
    // keystream whether it is being enciphered or deciphered.
    crypto_stream_chacha20_xor_ic(bytes, bytes, count, kNonce, at / 64, key.data());
}

CompressedSpool::CompressedSpool()
{
    // A fresh key for each spool means nothing written under an earlier spool can be deciphered
    // with it.
    randombytes_buf(key_.bytes.data(), key_.bytes.size());
}

CompressedSpool::~CompressedSpool() = default;

CompressedSpool::Fill CompressedSpool::fill(File& data, std::uint64_t size, const std::string& folder)
{
    file_ = unnamedFile(folder);
    if (!file_.isOpen())
        return Fill::SpoolFailed;
    RecordCompressor compressor(data, size);
    SecureBuffer record(kRecordPlainBytes);
    for (bool last = false; !last;) {
        const std::int64_t got = compressor.next(record.data(), last);
        if (got < 0)
            return compressor.readFailed() ? Fill::ReadFailed : Fill::DataChanged;
        const auto count = static_cast<std::size_t>(got);
        // Every record but the last is a whole number of ChaCha20 blocks long.
        cipherSpool(key_, record.data(), count, length_);
        if (!file_.writeAll(record.data(), count))
            return Fill::SpoolFailed;
        length_ += count;
    }
    return Fill::Done;
}

std::int64_t CompressedSpool::next(std::uint8_t* out, bool& last)
{
    // Reads in steps of kRecordPlainBytes, the same sizes fill wrote, so each read starts on the
    // offset its record was enciphered at.
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kRecordPlainBytes, length_ - read_));
    if (file_.readAt(out, count, static_cast<std::int64_t>(read_)) != static_cast<std::int64_t>(count))
        return -1;
    cipherSpool(key_, out, count, read_);
    read_ += count;
    last = read_ == length_;
    return static_cast<std::int64_t>(count);
}

} // namespace velmoran::format2
