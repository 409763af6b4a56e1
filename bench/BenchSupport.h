#pragma once

#include "QuietServices.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A user interface that shows nothing: the jobs' messages are collected so that a failed
// run is noticed, progress and pumps cost nothing.
using QuietServices = velmoran::test::QuietServices;

// Seconds of the fastest of `runs` calls of `work`; `prepare` runs untimed before each.
template <typename Prepare, typename Work>
double fastest(int runs, Prepare prepare, Work work)
{
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Files the benchmarks work on.
void writeMixedFile(const std::string& path, std::uint64_t size, std::uint32_t seed);
void writeBitmap24(const std::string& path, std::uint32_t width, std::uint32_t height);
void writeText(const std::string& path, std::uint64_t lines);

} // namespace bench
