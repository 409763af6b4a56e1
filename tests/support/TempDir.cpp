/*
 * Creates and removes per-test temporary folders, reads and writes whole files and throws when
 * that fails, builds paths into the test data folders fixed at build time, and produces
 * reproducible bytes of high or low compressibility.
 */
#include "TempDir.h"

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace velmoran::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmoran-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checking once after write catches both a failed open and a failed write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void writeFile(const std::string& path, const std::string& text)
{
    writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string vectorPath(const std::string& name)
{
    return std::string(VELMORAN_VECTORS_DIR) + "/" + name;
}

std::vector<std::string> pngSuiteNames(bool damaged)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(vectorPath("pngsuite"))) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && (name[0] == 'x') == damaged)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string madeCarrierPath(const std::string& name)
{
    return std::string(VELMORAN_CARRIERS_DIR) + "/" + name;
}

std::vector<std::uint8_t> mixedData(std::size_t size, std::uint32_t seed)
{
    static const char words[] = "the quick brown fox jumps over the lazy dog 0123456789 ";
    std::vector<std::uint8_t> out(size);
    // The seed is scrambled before the xorshift steps, and seed 0 starts from state 1.
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // About a quarter of the bytes come from the state's bits. The rest are text from words,
        // where index 55 is its length without the terminator, so the index stays inside the text.
        out[i] = (x % 4 == 0) ? static_cast<std::uint8_t>(x >> 8) : static_cast<std::uint8_t>(words[(i + x % 3) % 55]);
    }
    return out;
}

std::vector<std::uint8_t> noiseBytes(std::size_t size, std::uint32_t seed)
{
    // mt19937 output is fixed by the standard, so a seed gives the same bytes everywhere, with
    // each byte taken from the low 8 bits of one draw.
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> out(size);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(gen());
    return out;
}

} // namespace velmoran::test
