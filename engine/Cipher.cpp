/*
 * Keys the byte cipher from the password or from the one-byte default key. Also derives the plain
 * check byte that tells whether a frame was written with a password.
 */
#include "Cipher.h"

#include "FormatConstants.h"

#include <utility>

namespace velmoran {

void setKey(CipherState& s, std::string_view password, bool doEncrypt)
{
    const std::uint8_t defaultKey = kDefaultKey;
    const auto* key = doEncrypt ? reinterpret_cast<const std::uint8_t*>(password.data()) : &defaultKey;
    const std::size_t length = doEncrypt ? password.size() : 1;

    // An empty password never reaches here from the pages; key it like the default
    // key rather than divide by zero.
    for (std::size_t n = 0; n < 256; ++n)
        s.K[n] = length == 0 ? kDefaultKey : key[n % length];
    // The counter restarts on every keying and cryptByte advances it per byte, so keying twice
    // with the same password gives the same keystream.
    s.counter = 40;
    for (std::size_t n = 0; n < 256; ++n)
        s.S[n] = static_cast<std::uint8_t>(n);
    std::uint8_t j = 0;
    for (std::size_t n = 0; n < 256; ++n) {
        j = static_cast<std::uint8_t>(j + s.K[n] + s.S[n]);
        std::swap(s.S[n], s.S[j]);
    }
    s.i = 0;
    s.j = 0;
}

std::uint8_t checkByte(std::string_view password, bool doEncrypt)
{
    if (!doEncrypt)
        return kNoPasswordCheck;
    std::uint8_t c = 0;
    for (std::size_t n = 0; n < password.size(); ++n)
        c ^= static_cast<std::uint8_t>(static_cast<std::uint8_t>(password[n]) * (n + 1));
    // A checksum that lands on the no-password value is moved to the replacement, so a frame with
    // a password never shares a check byte with one without.
    return c == kNoPasswordCheck ? kReservedCheckReplacement : c;
}

} // namespace velmoran
