// Measures the detectability check of a 12-megapixel 24-bit picture against reading the
// same file once, in the same run.
#include "BenchSupport.h"
#include "Detectability.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

void runDetectabilityBenchmarks(bool quick);
bool checkPicture(const std::string& path);

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kWidth = 4000;
constexpr std::uint32_t kHeight = 3000; // 12 megapixels
constexpr double kTargetSeconds = 0.5;

volatile std::uint64_t sink = 0;

// The floor: every byte of the file read once through one buffer and touched.
void readOnce(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::vector<unsigned char> buffer(64 * 1024);
    std::uint64_t sum = 0;
    for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) {
        for (ssize_t i = 0; i < n; ++i)
            sum += buffer[static_cast<std::size_t>(i)];
    }
    close(fd);
    sink = sink + sum;
}

} // namespace

// The check as velmoran-cli check runs it; false when nothing was measured.
bool checkPicture(const std::string& path)
{
    return velmoran::checkCarrierFile(path, 0, 0).measured();
}

void runDetectabilityBenchmarks(bool quick)
{
    std::string pattern = (fs::temp_directory_path() / "velmoran-check-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::printf("check: no scratch folder, benchmark skipped\n");
        return;
    }
    const fs::path folder = pattern;
    const std::string picture = (folder / "picture.bmp").string();
    bench::writeBitmap24(picture, kWidth, kHeight);
    const int runs = quick ? 1 : 5;
    const auto nothing = [] {};
    const double floor = bench::fastest(runs, nothing, [&] { readOnce(picture); });
    bool measured = true;
    const double check = bench::fastest(runs, nothing, [&] { measured = measured && checkPicture(picture); });
    std::printf("check: %ux%u 24-bit BMP (12 MP)   %9.2f ms   floor (one read) %8.2f ms   ratio %6.2f   %s\n", kWidth,
                kHeight, check * 1e3, floor * 1e3, check / floor,
                !measured                 ? "FAILED"
                : check <= kTargetSeconds ? "within 0.5 s"
                                          : "OVER 0.5 s");
    std::error_code ec;
    fs::remove_all(folder, ec);
}
