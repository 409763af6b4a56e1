#pragma once

#include "Format2Constants.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace velmoran::format2 {

// A 32-byte key that overwrites itself when it goes away.
struct Key {
    std::array<std::uint8_t, kKeyBytes> bytes{};
    Key() = default;
    ~Key();
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    const std::uint8_t* data() const { return bytes.data(); }
};

// Readies libsodium; false when it cannot run on this machine.
bool cryptoReady();

// Argon2id over the password with the version's fixed cost; false when the memory it
// needs is not available.
bool deriveMasterKey(std::string_view password, const std::uint8_t* salt, Key& out);

// One of the sub-keys (kStreamKeyId, kBodyPlacesKeyId, kStepKeyId) of the master key.
void deriveSubkey(const Key& master, std::uint64_t id, Key& out);

// The key of the prefix's places: a keyed BLAKE2b of the password alone.
void prefixPlacesKey(std::string_view password, Key& out);

} // namespace velmoran::format2
