#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The unavoidable work of each job, written without any of the engine's code: zlib on
// 10000-byte chunks, a keystream of 2 + 10500 bytes per block (plus the filler), and one
// pass over the files through one buffer. The jobs are measured as ratios to these.
namespace floorwork {

// Hide `payloadPath` in the sample carrier: compress, keystream, read and write the whole
// carrier once (the frame part and the filler alike).
void hideInSamples(const std::string& payloadPath, const std::string& carrierPath, std::int64_t headerSize,
                   int bits);
// The payload's compressed blocks, made before a reading floor is timed so that it
// decompresses real data.
struct Compressed {
    std::vector<std::vector<std::uint8_t>> blocks;
    std::int64_t frameBytes = 0;
};
Compressed compressPayload(const std::string& payloadPath);

// Read the frame part of the carrier once, keystream, inflate, write the restored file.
void unhideFromSamples(const std::string& carrierPath, std::int64_t headerSize, int bits, const Compressed& payload,
                       const std::string& outPath);
// Compress and keystream the payload and write it to `outPath`.
void encrypt(const std::string& payloadPath, const std::string& outPath);
// Read the ".vef" once, keystream, inflate, write.
void decrypt(const std::string& inPath, const Compressed& payload, const std::string& outPath);
// Read the text, write it again with 8 characters added to `frameLines` lines, flush to disk.
void hideInText(const std::string& payloadPath, const std::string& textPath, const std::string& outPath);
void unhideFromText(const std::string& textPath, const Compressed& payload, const std::string& outPath);

// Keeps the compiler from dropping work whose result is otherwise unused.
extern volatile std::uint64_t sink;

} // namespace floorwork
