#pragma once

#include "QuietServices.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// A user interface that shows nothing: the jobs' messages are collected so that a failed
// run is noticed, progress and pumps cost nothing.
using QuietServices = velmoran::test::QuietServices;

// Seconds of the fastest of `runs` calls of `work`; `prepare` runs untimed before each.
template <typename Prepare, typename Work> double fastest(int runs, Prepare prepare, Work work)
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

// A fresh folder under the system's temporary folder for the files a benchmark works on,
// removed with everything in it.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string file(const char* name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

// Peak memory in KB of one job, run by this benchmark in a fresh process with `arguments`
// so that one job's peak does not hide another's; -1 when the job failed.
long peakMemoryOf(const std::string& arguments);
// What the fresh process prints for peakMemoryOf: its peak memory, or -1 when `ok` is false.
// Returns its exit status.
int printPeakMemory(bool ok);

// Files the benchmarks work on.
void writeMixedFile(const std::string& path, std::uint64_t size, std::uint32_t seed);
void writeBitmap24(const std::string& path, std::uint32_t width, std::uint32_t height);
void writeText(const std::string& path, std::uint64_t lines);

} // namespace bench
