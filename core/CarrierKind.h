#pragma once

#include <cstdint>

namespace velmoran {

// What a carrier file is; stored in the shared state as a plain byte.
enum class CarrierKind : std::uint8_t {
    None = 0,
    Voc = 1,
    Wav = 2,
    Bitmap = 3,
    Text = 4,
    Unsupported = 5,
    EncryptedFile = 7,
    Png = 8,  // PNG picture; its samples are rewritten through a decoder and an encoder
    Flac = 9, // FLAC sound; likewise
    NoCarrier = 255,
};

} // namespace velmoran
