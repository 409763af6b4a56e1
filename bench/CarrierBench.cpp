// Measures the line scan of a text carrier and the 24-bit conversion of a palette picture,
// each against reading the same file once, in the same run.
#include "DibImage.h"
#include "TextCarrier.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

void runCarrierBenchmarks(bool quick);

namespace {

namespace fs = std::filesystem;
using namespace velmoran;

// Results are added to this volatile so the compiler cannot drop reads and scans whose results
// would otherwise go unused.
volatile std::uint64_t sink = 0;

class ScratchFolder {
public:
    // Unlike bench::Scratch, a failed mkdtemp does not throw: path_ stays empty and ok() reports
    // false so the caller can skip.
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "velmoran-carrier-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Seconds of the fastest of `runs` calls of `work`; `prepare` runs untimed before each.
template <typename Prepare, typename Work> double fastest(int runs, Prepare prepare, Work work)
{
    // Starts far above any real time so the first run always replaces it; with runs of 0 the 1e30
    // is returned.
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

// The floor: every byte of the file read once through one buffer and touched.
void readOnce(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::vector<unsigned char> buffer(64 * 1024);
    std::uint64_t sum = 0;
    // Stops at end of file (0) or on error (-1); summing makes every byte be touched.
    for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) {
        for (ssize_t i = 0; i < n; ++i)
            sum += buffer[static_cast<std::size_t>(i)];
    }
    close(fd);
    sink = sink + sum;
}

void writeText(const std::string& path, int lines)
{
    std::ofstream out(path, std::ios::binary);
    std::string line;
    for (int i = 0; i < lines; ++i) {
        line.assign(static_cast<std::size_t>(i * 37 % 90), static_cast<char>('a' + i % 26));
        out << line << "\r\n";
    }
}

void put16(std::ofstream& out, std::uint32_t v)
{
    // Low byte first, the little-endian order of BMP fields.
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An 8-bit picture of width x width pixels with a full colour table.
void writePicture8(const std::string& path, std::uint32_t width)
{
    // One byte per pixel, rows padded to 4 bytes: width 1001 gives stride 1004. Pixels start after
    // the 14- and 40-byte headers and 256 four-byte colour entries, 1078 bytes in.
    const std::uint32_t stride = (width + 3) / 4 * 4;
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.put('B').put('M');
    put32(out, offset + stride * width);
    put32(out, 0);
    put32(out, offset);
    for (std::uint32_t v : {40u, width, width})
        put32(out, v);
    put16(out, 1);
    put16(out, 8);
    // The six remaining 32-bit fields of the 40-byte header stay zero.
    for (int k = 0; k < 6; ++k)
        put32(out, 0);
    for (std::uint32_t i = 0; i < 256; ++i)
        put32(out, i * 0x010203u);
    std::vector<char> row(stride);
    for (std::uint32_t y = 0; y < width; ++y) {
        for (std::uint32_t x = 0; x < width; ++x)
            row[x] = static_cast<char>((x * 7 + y * 3) & 0xFF);
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

void report(const char* what, double seconds, double floor)
{
    // The ratio is job time over the plain read: 30 ms against 10 ms prints 3.00.
    std::printf("carrier: %-44s %9.2f ms   floor (one read) %8.2f ms   ratio %6.2f\n", what, seconds * 1e3, floor * 1e3,
                seconds / floor);
}

} // namespace

void runCarrierBenchmarks(bool quick)
{
    ScratchFolder scratch;
    if (!scratch.ok()) {
        std::printf("carrier: no scratch folder, benchmarks skipped\n");
        return;
    }
    // Quick mode: one run, 10000 lines and a 1000x1000 picture instead of five runs, 100000 lines
    // and 4000x4000.
    const int runs = quick ? 1 : 5;
    const int lines = quick ? 10000 : 100000;
    const std::uint32_t side = quick ? 1000 : 4000;

    const std::string text = scratch.file("lines.txt");
    writeText(text, lines);
    const auto nothing = [] {};
    const double textFloor = fastest(runs, nothing, [&] { readOnce(text); });
    const double scan = fastest(runs, nothing, [&] { sink = sink + scanTextLines(text).lineCount; });
    const std::string scanName = "scan of a " + std::to_string(lines) + "-line CRLF text";
    report(scanName.c_str(), scan, textFloor);

    const std::string picture = scratch.file("picture.bmp");
    writePicture8(picture, side);
    const double pictureFloor = fastest(runs, nothing, [&] { readOnce(picture); });
    bool converted = true;
    // The untimed prepare writes the 8-bit file again before every run, since the conversion is
    // passed that same path; each timed run thus starts from a freshly written 8-bit picture.
    const double conversion = fastest(
        runs, [&] { writePicture8(picture, side); },
        [&] {
            DibImage image;
            image.LoadDib(picture);
            // Once one conversion fails, converted stays false; every run is still timed and the
            // failure is printed after the report.
            converted = converted && image.ConvertTo24Bit(picture) == ConvertResult::Done;
        });
    const std::string convertName =
        "conversion of a " + std::to_string(side) + "x" + std::to_string(side) + " 8-bit picture";
    report(convertName.c_str(), conversion, pictureFloor);
    if (!converted)
        std::printf("carrier: the conversion FAILED\n");
}
