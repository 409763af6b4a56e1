/*
 * Helpers the benchmarks share: a scratch folder deleted with its contents when its Scratch is
 * destroyed, peak-memory measurement that starts this same executable again with given arguments,
 * and writers of repeatable test files. peakMemoryOf and printPeakMemory are two ends of one
 * exchange: the child runs its job, then calls printPeakMemory, and peakMemoryOf parses the one
 * number it prints.
 */
#include "BenchSupport.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace fs = std::filesystem;

Scratch::Scratch()
{
    std::string pattern = (fs::temp_directory_path() / "velmoran-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX inside the buffer, so the string must be writable and
    // afterwards names the created folder.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    dir_ = pattern;
}

Scratch::~Scratch()
{
    std::error_code ignored;
    // Errors go into the error_code so the destructor never throws.
    fs::remove_all(dir_, ignored);
}

long peakMemoryOf(const std::string& arguments)
{
    // The arguments are appended unquoted and run through the shell, so they must be plain words
    // such as "--measure-encoded png 1000".
    const std::string command = fs::read_symlink("/proc/self/exe").string() + " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    long kb = -1;
    if (pipe != nullptr) {
        // Only the first printed number counts; the child's exit status is not consulted.
        if (std::fscanf(pipe, "%ld", &kb) != 1)
            kb = -1;
        pclose(pipe);
    }
    return kb;
}

int printPeakMemory(bool ok)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", ok ? usage.ru_maxrss : -1L);
    return ok ? 0 : 1;
}

void writeMixedFile(const std::string& path, std::uint64_t size, std::uint32_t seed)
{
    // Words and noise, compressing to roughly half, like a mix of documents.
    static const char words[] = "steganography hides a file inside another, quietly and well. ";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> chunk(1 << 16);
    // xorshift state; the same seed yields the same file.
    std::uint32_t x = seed * 2654435761u + 7;
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - done));
        for (std::size_t k = 0; k < n; ++k) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // About one byte in three (x % 3 == 0) is noise; the rest come from the phrase indexed
            // by file offset, so it continues across chunks, and sizeof - 1 leaves out the
            // terminating NUL.
            chunk[k] = (x % 3 == 0) ? static_cast<char>(x >> 9) : words[(done + k) % (sizeof words - 1)];
        }
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        done += n;
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void writeBitmap24(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
    const std::uint32_t row = (width * 3 + 3) / 4 * 4;
    const std::uint32_t image = row * height;
    std::vector<std::uint8_t> header(54, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            header[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54 + image);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    header[26] = 1;
    header[28] = 24;
    put32(34, image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), 54);
    std::vector<char> pixels(row);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t k = 0; k < row; ++k)
            pixels[k] = static_cast<char>((k * 3 + y * 7) ^ (y >> 3));
        out.write(pixels.data(), row);
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void writeText(const std::string& path, std::uint64_t lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::uint64_t k = 0; k < lines; ++k)
        out << "Line " << k << " of a long letter that says very little, at some length.\r\n";
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace bench
