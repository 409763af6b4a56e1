#include "Format2Places.h"

#include "Format2Constants.h"
#include "SecureMemory.h"

#include <cstring>

namespace velmoran::format2 {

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
    block_ += buffer_.size() / 64;
    used_ = 0;
}

std::uint64_t KeyedRandom::next64()
{
    if (used_ + 8 > buffer_.size())
        refill();
    std::uint64_t value = 0;
    for (int k = 7; k >= 0; --k)
        value = (value << 8) | buffer_[used_ + static_cast<std::size_t>(k)];
    used_ += 8;
    return value;
}

std::uint64_t KeyedRandom::below(std::uint64_t bound)
{
    auto product = static_cast<unsigned __int128>(next64()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // 2^64 mod bound: the low words that belong to an incomplete round of values.
        const std::uint64_t reject = (0 - bound) % bound;
        while (low < reject) {
            product = static_cast<unsigned __int128>(next64()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

bool KeyedRandom::nextBit()
{
    if (bitsLeft_ == 0) {
        bits_ = next64();
        bitsLeft_ = 64;
    }
    const bool bit = bits_ & 1u;
    bits_ >>= 1;
    --bitsLeft_;
    return bit;
}

SpreadPlaces::SpreadPlaces(const Key& key, std::uint64_t count, std::uint64_t space)
    : random_(key), count_(count)
{
    if (count > 0) {
        step_ = space / count;
        stepRemainder_ = space % count;
    }
}

std::uint64_t SpreadPlaces::next()
{
    const std::uint64_t start = start_;
    start_ += step_;
    remainder_ += stepRemainder_;
    if (remainder_ >= count_) {
        remainder_ -= count_;
        ++start_;
    }
    ++index_;
    return start + random_.below(start_ - start);
}

BodyPlaces::BodyPlaces(const Key& prefixKey, const Key& bodyKey, std::uint64_t units, std::uint64_t bodyBits)
    : prefix_(prefixKey, kPrefixBytes * 8, units), body_(bodyKey, bodyBits, units - kPrefixBytes * 8),
      units_(units)
{
    nextPrefix_ = prefix_.next();
}

std::uint64_t BodyPlaces::next()
{
    // Free slot r is the carrier unit r + (prefix places at or below that unit).
    const std::uint64_t free = body_.next();
    while (nextPrefix_ <= free + skipped_) {
        ++skipped_;
        nextPrefix_ = prefix_.done() ? units_ : prefix_.next();
    }
    return free + skipped_;
}

} // namespace velmoran::format2
