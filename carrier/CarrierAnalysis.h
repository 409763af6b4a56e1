#pragma once

#include "CarrierKind.h"
#include "SampleLayout.h"

#include <cstdint>
#include <string>

namespace velmoran {

// Where a carrier's samples lie, as analyzeCarrierFile finds it.
struct CarrierDescriptor {
    std::uint8_t bitsPerSample = 0; // one payload bit per sample; 0 selects the text mode
    CarrierKind kind = CarrierKind::None;
    std::int64_t size = 0;        // file length in bytes; for a text carrier its line count
    std::int64_t longestLine = 0; // text carriers: the longest line as scanTextLines measures it
    std::int64_t headerSize = 0;  // the kind's fixed offset of the first sample, where earlier programs hid
    // Where the samples lie by the file's own headers, starting no earlier than headerSize:
    // hiding changes these runs only, and reading looks here first.
    SampleLayout samples;
    std::string problem;          // PNG and FLAC: why a file was refused, for the message
    // Text carriers: only the lines before this one can carry (a longer line ends the
    // scan there); 0 when all of them can.
    std::int64_t textLinesEndAt = 0;
};

enum class CarrierVerdict {
    Accepted,         // the descriptor is complete
    BadVoc,           // named like a voice file, but it is none
    BadWav,           // named like a wave file, but it is none or has a sample width the embedding cannot use
    BadBitmap,        // named like a picture, but it is none or has an unusable bit count
    CompressedBitmap, // a picture that is not stored uncompressed
    BitmapTooFewBits, // a picture with fewer than 4 bits per pixel
    Bitmap4Bit,       // a 16-colour picture: usable after a conversion to 24 bits
    Bitmap8Bit,       // a 256-colour picture: usable, better after a conversion to 24 bits
    BadPng,           // a PNG signature or name, but no usable PNG header (see problem)
    PngNeedsConversion, // a palette or low-depth PNG: usable after a conversion to 8 bits per sample
    BadFlac,          // a FLAC marker or name, but no stream that can carry (see problem)
    NotRecognized,    // none of the known kinds, or shorter than 100 bytes
    SamplesNotFound,  // a picture or sound whose headers do not lead to its samples (a size that lies, no
                      // data); the rest of the descriptor is filled, for a carrier hidden into from the fixed offset
    OpenFailed,       // the file cannot be read
};

// Decides what kind of carrier the file at `path` is and fills `descriptor` as far as the
// verdict allows. A file that starts with the PNG signature or the FLAC marker is one of
// those, whatever its name or length: its geometry comes from its header, and its size is
// the count of samples that can carry. Any other file is judged by a text test on its first
// bytes, then by its own signature ("BM", RIFF/WAVE, "Creative Voice File"), then by the
// final extension of its own name (".voc", ".wav", ".bmp", ".dib", ".png", ".flac" in any
// letter case; the folders it lies in do not count) together with the first byte of that
// kind's signature. The path itself is left as it is: on Linux its letter case names the file.
CarrierVerdict analyzeCarrierFile(const std::string& path, CarrierDescriptor& descriptor);

// The frame bytes a picture of this width and height takes once converted to 24 bits (54
// bytes of headers, then the rows), where hiding starts at the 24-bit picture's offset.
std::int64_t convertedPictureCapacity(std::int64_t width, std::int64_t height);

} // namespace velmoran
