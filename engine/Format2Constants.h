#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <sodium.h>

namespace velmoran::format2 {

// Every number of format 2, named once. The layout is documented in docs/format.md.

// Argon2id's cost, fixed by the format version and never stored: a hidden frame carries
// nothing in clear but random bytes. Five passes over 128 MiB took 0.33 s of processor
// time on one core of the build machine (libsodium's vectorised code); every password
// guess pays that and must hold the 128 MiB, which limits how many guesses a graphics
// card can run side by side.
inline constexpr unsigned long long kKdfPasses = 5;
inline constexpr std::size_t kKdfMemoryBytes = std::size_t{128} << 20;
inline constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
inline constexpr std::size_t kKeyBytes = 32;

// The sealed stream: a header, then records, each carrying crypto_secretstream's
// 17 bytes of tag and authenticator.
inline constexpr std::size_t kStreamHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
inline constexpr std::size_t kRecordOverhead = crypto_secretstream_xchacha20poly1305_ABYTES;

// The first record: data size (8), body length (8), name length (1), name padded to 255.
inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kHeadPlainBytes = 8 + 8 + 1 + kMaxNameBytes;
inline constexpr std::size_t kHeadSealedBytes = kHeadPlainBytes + kRecordOverhead;
// zlib's level for the body. The body is one stream over the whole file, where the
// default level (6) searches its 32 KiB window hard: on mixed documents it took three
// times as long as level 4 for 1 % less output, and cost format 2 more than all of
// format 1.1's hide. Any level reads back the same.
inline constexpr int kCompressionLevel = 4;

// Body records carry this much of the compressed data; only the last is shorter.
inline constexpr std::size_t kRecordPlainBytes = 65536;
inline constexpr std::size_t kRecordSealedBytes = kRecordPlainBytes + kRecordOverhead;

// Salt, stream header and first record: what a carrier's reader takes before it knows
// how long the frame is.
inline constexpr std::size_t kPrefixBytes = kSaltBytes + kStreamHeaderBytes + kHeadSealedBytes;

// The ".vef" header of format 2: the type tag of every ".vef", then version 2.0. The
// same 24 bytes are the first record's additional data in every container, which binds
// the record to this version.
inline constexpr std::uint8_t kVefMajor = 2;
inline constexpr std::uint8_t kVefMinor = 0;
inline constexpr std::string_view kHeadAssociatedData{"VelmoranEncryptedFile\0\x02\x00", 24};
inline constexpr std::size_t kVefHeaderBytes = kHeadAssociatedData.size();

// The sub-keys drawn from the Argon2id output with crypto_kdf.
inline constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "Velmor2k";
inline constexpr std::uint64_t kStreamKeyId = 1;    // crypto_secretstream
inline constexpr std::uint64_t kBodyPlacesKeyId = 2; // where the body's bits go
inline constexpr std::uint64_t kStepKeyId = 3;       // +1 or -1 where a bit changes

// The key of the prefix's places, from the password alone (BLAKE2b keyed with this):
// the reader must find the salt before it can derive anything else.
inline constexpr std::string_view kPrefixPlacesKey{"Velmoran 2 prefix places"};

} // namespace velmoran::format2
