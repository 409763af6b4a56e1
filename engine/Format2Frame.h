#pragma once

#include "Format2Key.h"
#include "Format2Stream.h"
#include "Services.h"

#include <cstdint>
#include <string_view>

namespace velmoran::format2 {

// The keys of one new frame, from a fresh random salt.
struct FrameKeys {
    std::uint8_t salt[kSaltBytes]{};
    Key stream;
    Key bodyPlaces;
    Key step;
    ~FrameKeys();
};

// Draws the salt and derives the keys; reports a failure (no memory for Argon2id).
bool makeKeys(std::string_view password, FrameKeys& keys, Services& ui);

// The frame's first kPrefixBytes: salt, stream header, sealed first record.
void writePrefix(const FrameKeys& keys, Sealer& sealer, const Head& head, std::uint8_t* prefix);

} // namespace velmoran::format2
