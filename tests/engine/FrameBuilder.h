#pragma once

#include "Cipher.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmoran::test {

// Builds ".vef" files field by field, so tests can make them damaged on purpose. It
// spells the layout out independently of the engine's writer.
class FrameBuilder {
public:
    explicit FrameBuilder(const std::string& password, bool withHeader = true)
    {
        setKey(cipher_, password, true);
        if (withHeader) {
            const char tag[] = "VelmoranEncryptedFile";
            bytes_.assign(tag, tag + sizeof tag); // with its 0 byte
            bytes_.push_back(1);
            bytes_.push_back(0);
        }
        bytes_.push_back(checkByte(password, true));
    }

    FrameBuilder& name(const std::string& n, bool terminated = true)
    {
        for (const char c : n)
            bytes_.push_back(cryptByte(cipher_, static_cast<std::uint8_t>(c)));
        if (terminated)
            bytes_.push_back(cryptByte(cipher_, 0));
        return *this;
    }

    FrameBuilder& size(std::uint32_t s)
    {
        for (int k = 0; k < 4; ++k)
            bytes_.push_back(static_cast<std::uint8_t>((s >> (8 * k)) ^ cryptByte(cipher_, 0x4B)));
        return *this;
    }

    // A block that states `declared` as its length and stores `stored` bytes of `payload`.
    FrameBuilder& rawBlock(std::uint16_t declared, const std::vector<std::uint8_t>& payload, std::size_t stored)
    {
        bytes_.push_back(cryptByte(cipher_, static_cast<std::uint8_t>(declared & 0xFF)));
        bytes_.push_back(cryptByte(cipher_, static_cast<std::uint8_t>(declared >> 8)));
        std::vector<std::uint8_t> buffer(10500, 0);
        std::copy(payload.begin(), payload.begin() + static_cast<long>(std::min(payload.size(), buffer.size())),
                  buffer.begin());
        for (auto& b : buffer)
            b = cryptByte(cipher_, b);
        bytes_.insert(bytes_.end(), buffer.begin(), buffer.begin() + static_cast<long>(stored));
        return *this;
    }

    // A proper block holding `data` compressed.
    FrameBuilder& block(const std::vector<std::uint8_t>& data)
    {
        std::vector<std::uint8_t> z(compressBound(static_cast<uLong>(data.size())));
        uLongf zLength = z.size();
        compress(z.data(), &zLength, data.data(), static_cast<uLong>(data.size()));
        z.resize(zLength);
        return rawBlock(static_cast<std::uint16_t>(zLength), z, zLength);
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    CipherState cipher_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace velmoran::test
