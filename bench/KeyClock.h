#pragma once

#include <chrono>
#include <ctime>

namespace bench {

inline double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Time spent in libsodium's crypto_pwhash since the last reset(): the benchmark wraps the
// library's function to time the key derivation inside a job, which a measurement apart
// could only estimate (Argon2id's 64 MiB cost more or less as memory comes).
struct KeyClock {
    double wall = 0;
    double cpu = 0;
    void reset() { wall = cpu = 0; }
};

KeyClock& keyClock();

} // namespace bench
