#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmoran {

// Every number that the hidden-data frame and the ".vef" file are made of, named once.

// Data files are cut into chunks of this size; each chunk is one compressed block.
inline constexpr std::size_t kChunkSize = 10000;
// The compressed-block buffer. Each block enciphers all of it, though only its first
// L bytes are stored, so every block advances the keystream by 2 + kBlockBufferSize.
inline constexpr std::size_t kBlockBufferSize = 10500;
// Frame bytes of the widest samples (32 bits: 32 carrier bytes per frame byte).
inline constexpr std::size_t kMaxSampleBits = 32;
inline constexpr std::size_t kSampleBufferSize = kBlockBufferSize * kMaxSampleBits;

// The check value that marks a frame written without a password.
inline constexpr std::uint8_t kNoPasswordCheck = 42;
// A check value that would come out as 42 for a real password is stored as this.
inline constexpr std::uint8_t kReservedCheckReplacement = 1;
// The key used when no password was chosen.
inline constexpr std::uint8_t kDefaultKey = 0x9E;
// The size field's bytes are enciphered on top of this mask.
inline constexpr std::uint8_t kSizeMask = 0x4B;
inline constexpr std::size_t kSizeFieldBytes = 4;
inline constexpr std::size_t kBlockLengthBytes = 2;
// The largest file the 32-bit size field can describe.
inline constexpr std::uint64_t kMaxDataFileSize = 0xFFFFFFFFu;
// Longest recorded name a reader accepts before the 0 byte that ends it.
inline constexpr std::size_t kMaxRecordedNameLength = 255;

// The ".vef" header: the type tag with its 0 byte, then the version.
inline constexpr std::string_view kVefTypeTag{"VelmoranEncryptedFile\0", 22};
inline constexpr std::uint8_t kVefFormatMajor = 1;
inline constexpr std::uint8_t kVefFormatMinor = 0;
inline constexpr std::size_t kVefHeaderSize = 24;
// The extension an encrypted file is named with; the desktop's file type is registered for it.
inline constexpr std::string_view kVefExtension{".vef"};

// Each text line carries one frame byte as this many trailing tabs and spaces.
inline constexpr std::size_t kTextBitsPerLine = 8;

} // namespace velmoran
