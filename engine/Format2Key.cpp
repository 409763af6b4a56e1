/*
 * Wraps libsodium for format 2: Argon2id turns the password and salt into a master key, crypto_kdf
 * derives numbered sub-keys from it, and a keyed BLAKE2b of the password alone gives the key of
 * the prefix's places.
 */
#include "Format2Key.h"

#include "SecureMemory.h"

namespace velmoran::format2 {

Key::~Key()
{
    secureZero(bytes.data(), bytes.size());
}

bool cryptoReady()
{
    // sodium_init is safe to call repeatedly: 1 means it was already done.
    return sodium_init() >= 0;
}

bool deriveMasterKey(std::string_view password, const std::uint8_t* salt, Key& out)
{
    return crypto_pwhash(out.bytes.data(), out.bytes.size(), password.data(), password.size(), salt, kKdfPasses,
                         kKdfMemoryBytes, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

void deriveSubkey(const Key& master, std::uint64_t id, Key& out)
{
    crypto_kdf_derive_from_key(out.bytes.data(), out.bytes.size(), id, kKdfContext, master.data());
}

void prefixPlacesKey(std::string_view password, Key& out)
{
    // No salt enters this hash, so one password always yields the same prefix places.
    crypto_generichash(out.bytes.data(), out.bytes.size(), reinterpret_cast<const unsigned char*>(password.data()),
                       password.size(), reinterpret_cast<const unsigned char*>(kPrefixPlacesKey.data()),
                       kPrefixPlacesKey.size());
}

} // namespace velmoran::format2
