#pragma once

#include "File.h"
#include "Format2Key.h"
#include "SecureMemory.h"

#include <cstdint>
#include <string>

namespace velmoran::format2 {

// An unnamed file in `folder`, gone when closed, also after a crash; where the file system
// cannot make one, a named one that is unlinked at once. Not open on a failure (errno).
File unnamedFile(const std::string& folder);

// Enciphers (or deciphers) `count` bytes of a spool at offset `at`, a multiple of 64: the
// ChaCha20 keystream under a throwaway key, block `at / 64` on.
void cipherSpool(const Key& key, std::uint8_t* bytes, std::size_t count, std::uint64_t at);

// The data file compressed once, kept in an unnamed file in `folder` until the job ends.
// A carrier's frame states the body's length in its first record, so the whole body must
// be compressed before its first bit is placed; the spool spares a second compression.
// What it holds is enciphered under a throwaway key (ChaCha20), so no plain compressed
// data touches the disk, and it vanishes when closed, also after a crash.
class CompressedSpool {
public:
    CompressedSpool();
    ~CompressedSpool();
    CompressedSpool(const CompressedSpool&) = delete;
    CompressedSpool& operator=(const CompressedSpool&) = delete;

    enum class Fill { Done, ReadFailed, DataChanged, SpoolFailed };
    // Compresses `size` bytes of `data` into the spool.
    Fill fill(File& data, std::uint64_t size, const std::string& folder);
    // Compressed bytes in the spool.
    std::uint64_t length() const { return length_; }
    // The next record's plaintext (kRecordPlainBytes of room), -1 when the spool cannot
    // be read; `last` is set on the final record.
    std::int64_t next(std::uint8_t* out, bool& last);

private:
    File file_;
    Key key_;
    std::uint64_t length_ = 0;
    std::uint64_t read_ = 0;
};

} // namespace velmoran::format2
