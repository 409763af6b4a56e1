/*
 * Moves frame bytes into and out of the lowest bit of carrier samples, one bit per sample. Text
 * lines carry one bit per trailing tab or space instead. The binary path switches on the sample
 * width to a template specialised by sample stride, whose tables of word masks are built at
 * compile time.
 */
#include "Embedding.h"

#include "FormatConstants.h"

#include <array>
#include <bit>
#include <cstring>

namespace velmoran {

namespace {

// A frame byte occupies 8 samples of Stride bytes: Stride 64-bit words. Embedding one
// is then a mask and an OR per word, with the eight bits already spread to the sample
// starts by a table; these loops run over every sample of a carrier.
template <std::size_t Stride>
struct SpreadTable {
    // For each byte value, the words to OR in: bit j of the value goes to the lowest bit of the
    // first byte of sample j.
    std::array<std::array<std::uint64_t, Stride>, 256> bits{};
    // Clears the lowest bit of each sample's first byte and keeps every other bit.
    std::array<std::uint64_t, Stride> keep{};

    constexpr SpreadTable()
    {
        for (std::size_t word = 0; word < Stride; ++word)
            keep[word] = ~std::uint64_t{0};
        for (std::size_t j = 0; j < 8; ++j) {
            const std::size_t at = j * Stride; // byte offset of sample j's first byte
            // With Stride 2, sample 5 starts at byte 10, so its bit is bit 16 of word 1.
            keep[at / 8] &= ~(std::uint64_t{1} << (8 * (at % 8)));
        }
        for (std::size_t value = 0; value < 256; ++value)
            for (std::size_t j = 0; j < 8; ++j)
                if (value & (std::size_t{1} << j)) {
                    const std::size_t at = j * Stride;
                    bits[value][at / 8] |= std::uint64_t{1} << (8 * (at % 8));
                }
    }
};

template <std::size_t Stride>
constexpr SpreadTable<Stride> kSpread{};

template <std::size_t Stride>
void embedStrided(std::uint8_t* buffer, const std::uint8_t* data, std::size_t count)
{
    // Byte k of a word read by memcpy is bits 8k to 8k+7 only on little-endian machines.
    static_assert(std::endian::native == std::endian::little, "the spread table assumes little-endian words");
    const auto& table = kSpread<Stride>;
    for (std::size_t i = 0; i < count; ++i) {
        // Frame byte i uses the Stride words that start at byte 8 * Stride * i.
        std::uint8_t* samples = buffer + i * Stride * 8;
        const auto& spread = table.bits[data[i]];
        for (std::size_t word = 0; word < Stride; ++word) {
            std::uint64_t w;
            std::memcpy(&w, samples + 8 * word, 8);
            w = (w & table.keep[word]) | spread[word];
            std::memcpy(samples + 8 * word, &w, 8);
        }
    }
}

template <std::size_t Stride>
void extractStrided(const std::uint8_t* buffer, std::uint8_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* sample = buffer + i * Stride * 8;
        unsigned byte = 0;
        // Reads the lowest bit of each sample's first byte, the bit that embedding wrote.
        for (unsigned j = 0; j < 8; ++j)
            byte |= (sample[j * Stride] & 1u) << j;
        out[i] = static_cast<std::uint8_t>(byte);
    }
}

} // namespace

EmbedResult embedBytes(std::uint8_t* buffer, std::size_t bufferLength, int bits, const std::uint8_t* data,
                       std::size_t count)
{
    // Rejects a buffer that lacks bits bytes per frame byte before any byte is touched; with 8-bit
    // samples, 3 frame bytes need 24 bytes.
    if (static_cast<std::size_t>(bits) * count > bufferLength)
        return EmbedResult::BufferTooShort;
    switch (bits) {
    case 8:
        embedStrided<1>(buffer, data, count);
        break;
    case 16:
        embedStrided<2>(buffer, data, count);
        break;
    case 24:
        embedStrided<3>(buffer, data, count);
        break;
    case 32:
        embedStrided<4>(buffer, data, count);
        break;
    default:
        return EmbedResult::UnsupportedWidth;
    }
    return EmbedResult::Done;
}

EmbedResult extractBytes(const std::uint8_t* buffer, std::size_t bufferLength, int bits, std::uint8_t* out,
                         std::size_t count)
{
    if (static_cast<std::size_t>(bits) * count > bufferLength)
        return EmbedResult::BufferTooShort;
    switch (bits) {
    case 8:
        extractStrided<1>(buffer, out, count);
        break;
    case 16:
        extractStrided<2>(buffer, out, count);
        break;
    case 24:
        extractStrided<3>(buffer, out, count);
        break;
    case 32:
        extractStrided<4>(buffer, out, count);
        break;
    default:
        return EmbedResult::UnsupportedWidth;
    }
    return EmbedResult::Done;
}

// A text line carries exactly one byte: eight characters, a tab for a set bit and a space for a
// clear one, bit 0 first, then a newline.
EmbedResult embedBytes(std::string& line, const std::uint8_t* data, std::size_t count)
{
    if (count != 1)
        return EmbedResult::TextCountNotOne;
    for (int j = 0; j < 8; ++j)
        line.push_back(testBit(j, data[0]) ? '\t' : ' ');
    line.push_back('\n');
    return EmbedResult::Done;
}

EmbedResult extractBytes(std::string_view line, std::uint8_t* out, std::size_t count)
{
    if (count != 1)
        return EmbedResult::TextCountNotOne;
    // Only the last eight characters count, so any text before them on the line leaves the byte
    // unchanged.
    unsigned byte = 0;
    for (std::size_t j = 0; j < kTextBitsPerLine; ++j) {
        // Character j of the last 8; a line shorter than 8 has no character there.
        if (line.size() + j >= kTextBitsPerLine && line[line.size() + j - kTextBitsPerLine] == '\t')
            byte |= 1u << j;
    }
    out[0] = static_cast<std::uint8_t>(byte);
    return EmbedResult::Done;
}

} // namespace velmoran
