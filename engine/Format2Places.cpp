/*
 * Draws keyed, sorted places: KeyedRandom turns ChaCha20's keystream into words and bounded draws,
 * SpreadPlaces cuts a space into equal runs and draws one place in each, and PrefixPlaces holds
 * one such place per prefix bit.
 */
#include "Format2Places.h"

#include "Format2Constants.h"
#include "SecureMemory.h"

#include <cstring>

namespace velmoran::format2 {

// Starting used_ at the buffer's end makes the first draw refill.
KeyedRandom::KeyedRandom(const Key& key) : used_(buffer_.size())
{
    key_.bytes = key.bytes;
}

KeyedRandom::~KeyedRandom()
{
    secureZero(buffer_.data(), buffer_.size());
}

void KeyedRandom::refill()
{
    static constexpr std::uint8_t kNonce[crypto_stream_chacha20_NONCEBYTES] = {};
    std::memset(buffer_.data(), 0, buffer_.size());
    crypto_stream_chacha20_xor_ic(buffer_.data(), buffer_.data(), buffer_.size(), kNonce, block_, key_.data());
    // Zeros XORed with the keystream give the keystream itself; 4096 bytes are 64 ChaCha20 blocks,
    // so the next refill continues it without overlap.
    block_ += buffer_.size() / 64;
    used_ = 0;
}

std::uint64_t KeyedRandom::belowWide(std::uint64_t bound)
{
    auto product = static_cast<unsigned __int128>(next64()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        const std::uint64_t reject = (0 - bound) % bound;
        while (low < reject) {
            product = static_cast<unsigned __int128>(next64()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

SpreadPlaces::SpreadPlaces(const Key& key, std::uint64_t count, std::uint64_t space) : random_(key), count_(count)
{
    if (count > 0) {
        // For space 10 and count 3, step is 3 with remainder 1, and next() gives the runs [0,3),
        // [3,6) and [6,10).
        step_ = space / count;
        stepRemainder_ = space % count;
    }
}

PrefixPlaces::PrefixPlaces(const Key& prefixKey, std::uint64_t usable)
{
    places.reserve(kPrefixBytes * 8);
    SpreadPlaces draw(prefixKey, kPrefixBytes * 8, usable);
    while (!draw.done())
        places.push_back(draw.next());
}

PrefixPlaces::~PrefixPlaces()
{
    secureZero(places.data(), places.size() * sizeof places[0]);
}

} // namespace velmoran::format2
