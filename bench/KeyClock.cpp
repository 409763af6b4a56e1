/*
 * Times every password-key derivation: the crypto_pwhash defined here stands in front of
 * libsodium's, calls it, and adds the wall and processor seconds it took to one shared clock from
 * keyClock, so a caller resets that clock before a job and reads the total after.
 */
#include "KeyClock.h"

#include <dlfcn.h>
#include <sodium.h>

namespace bench {

KeyClock& keyClock()
{
    static KeyClock clock;
    return clock;
}

} // namespace bench

// The benchmark's own definition comes first for the engine it links, and hands on to
// libsodium's, found behind it.
extern "C" int crypto_pwhash(unsigned char* const out, unsigned long long outlen, const char* const passwd,
                             unsigned long long passwdlen, const unsigned char* const salt, unsigned long long opslimit,
                             size_t memlimit, int alg)
{
    using Derive = int (*)(unsigned char*, unsigned long long, const char*, unsigned long long, const unsigned char*,
                           unsigned long long, size_t, int);
    // Looked up once; RTLD_NEXT finds the next definition in search order after this one,
    // libsodium's.
    static const auto derive = reinterpret_cast<Derive>(dlsym(RTLD_NEXT, "crypto_pwhash"));
    // With no definition behind this one, the derivation fails with -1.
    if (derive == nullptr)
        return -1;
    const double wall = bench::wallSeconds(), cpu = bench::processSeconds();
    const int result = derive(out, outlen, passwd, passwdlen, salt, opslimit, memlimit, alg);
    // Adds rather than sets, so every derivation in one job counts.
    bench::keyClock().wall += bench::wallSeconds() - wall;
    bench::keyClock().cpu += bench::processSeconds() - cpu;
    return result;
}
