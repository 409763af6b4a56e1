#include "Embedding.h"

#include "FormatConstants.h"

namespace velmoran {

EmbedResult embedBytes(std::uint8_t* buffer, std::size_t bufferLength, int bits, const std::uint8_t* data,
                       std::size_t count)
{
    if (static_cast<std::size_t>(bits) * count > bufferLength)
        return EmbedResult::BufferTooShort;
    const std::size_t stride = static_cast<std::size_t>(bits) / 8;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* sample = buffer + i * stride * 8;
        const unsigned byte = data[i];
        for (unsigned j = 0; j < 8; ++j)
            sample[j * stride] = static_cast<std::uint8_t>((sample[j * stride] & 0xFEu) | ((byte >> j) & 1u));
    }
    return EmbedResult::Done;
}

EmbedResult extractBytes(const std::uint8_t* buffer, std::size_t bufferLength, int bits, std::uint8_t* out,
                         std::size_t count)
{
    if (static_cast<std::size_t>(bits) * count > bufferLength)
        return EmbedResult::BufferTooShort;
    const std::size_t stride = static_cast<std::size_t>(bits) / 8;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* sample = buffer + i * stride * 8;
        unsigned byte = 0;
        for (unsigned j = 0; j < 8; ++j)
            byte |= (sample[j * stride] & 1u) << j;
        out[i] = static_cast<std::uint8_t>(byte);
    }
    return EmbedResult::Done;
}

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
