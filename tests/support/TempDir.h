#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmoran::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeFile(const std::string& path, const std::string& text);

// The published known-answer file `name`.
std::string vectorPath(const std::string& name);

// The names of the PngSuite pictures in tests/data/vectors/pngsuite, sorted: the damaged ones
// (their names start with "x") or the valid ones.
std::vector<std::string> pngSuiteNames(bool damaged);

// The picture or sound `name` made by everyday tools (tests/data/carriers/make-carriers.sh).
std::string madeCarrierPath(const std::string& name);

// Deterministic bytes that compress about as well as ordinary documents: runs of
// text-like bytes mixed with noise.
std::vector<std::uint8_t> mixedData(std::size_t size, std::uint32_t seed = 1);

// Deterministic bytes that do not compress.
std::vector<std::uint8_t> noiseBytes(std::size_t size, std::uint32_t seed);

} // namespace velmoran::test
