#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmoran {

// One run of carrier bytes that holds samples: [begin, end).
struct SampleSpan {
    std::int64_t begin = 0;
    std::int64_t end = 0;

    std::int64_t length() const { return end - begin; }
};

// The byte runs of a carrier whose samples carry data, in file order. Read as one stream,
// they are where the frame goes: everything between and around them (headers, palettes,
// the blocks and chunks of a sound file that hold no samples) never changes. A sound file
// can hold more runs than are kept here; the samples behind the last kept run stay unused,
// so the layout never grows with the file. Unknown (bits 0) when the carrier's own headers
// were not read (text and unsupported carriers): the samples then run from the header size
// to the end of the file.
struct SampleLayout {
    static constexpr std::size_t kMaxSpans = 64;

    std::uint8_t bits = 0; // bits per sample; 0 while the carrier's own headers were not read
    std::array<SampleSpan, kMaxSpans> spans{};
    std::size_t count = 0;

    bool known() const { return bits != 0; }

    // False when the layout is full; the span is then not kept.
    bool add(SampleSpan span)
    {
        if (count == kMaxSpans)
            return false;
        spans[count++] = span;
        return true;
    }

    std::int64_t totalBytes() const
    {
        std::int64_t total = 0;
        for (std::size_t k = 0; k < count; ++k)
            total += spans[k].length();
        return total;
    }
};

// A layout of one run from `begin` to `end`, or one without runs when that holds nothing.
inline SampleLayout singleSpan(std::uint8_t bits, std::int64_t begin, std::int64_t end)
{
    SampleLayout layout;
    layout.bits = bits;
    if (end > begin)
        layout.add({begin, end});
    return layout;
}

} // namespace velmoran
