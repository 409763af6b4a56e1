#pragma once

#include "CipherState.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmoran {

// Starts a fresh keystream. With `doEncrypt` false the password is ignored and the
// one-byte default key is used.
void setKey(CipherState& state, std::string_view password, bool doEncrypt);

// Enciphers (or deciphers: the operation is its own inverse) one byte and advances
// the keystream by one.
inline std::uint8_t cryptByte(CipherState& s, std::uint8_t b)
{
    s.i = static_cast<std::uint8_t>(s.i + 1);
    s.j = static_cast<std::uint8_t>(s.j + s.S[s.i]);
    const std::uint8_t t = s.S[s.i];
    s.S[s.i] = s.S[s.j];
    s.S[s.j] = t;
    s.counter = static_cast<std::uint8_t>(s.counter + 13);
    return static_cast<std::uint8_t>(b ^ s.S[static_cast<std::uint8_t>(s.S[s.i] + s.S[s.j])] ^ s.counter);
}

// Enciphers `count` bytes in place.
inline void cryptBytes(CipherState& s, std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t n = 0; n < count; ++n)
        bytes[n] = cryptByte(s, bytes[n]);
}

// The one-byte password check value stored in plain at the head of every frame.
// 42 is reserved for frames written without a password.
std::uint8_t checkByte(std::string_view password, bool doEncrypt);

} // namespace velmoran
