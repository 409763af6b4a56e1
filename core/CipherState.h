#pragma once

#include <array>
#include <cstdint>

namespace velmoran {

// State of the stream cipher: an RC4 generator whose output is also mixed with a
// counter. It lives in the shared wizard state because the header reader leaves it
// positioned for the unhide job that follows.
struct CipherState {
    std::uint8_t i = 0;
    std::uint8_t j = 0;
    std::uint8_t counter = 0; // only its low 8 bits ever matter, so it wraps as a byte
    std::array<std::uint8_t, 256> S{};
    std::array<std::uint8_t, 256> K{};
};

} // namespace velmoran
