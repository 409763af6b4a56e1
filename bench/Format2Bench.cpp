// Format 2 against format 1.1 in the same run: the cost of one password guess, the time
// of hiding 1 MB in a 48 MB picture, a PNG picture and a FLAC sound without the key
// derivation, the peak memory of that hide at two carrier sizes, byte-frequency
// chi-square tests of a ".vef" body and of the lowest bits at a frame's places, and the
// detectability table on the photographs.
#include "BenchSupport.h"

#include "Cipher.h"
#include "Detectability.h"
#include "Format2Constants.h"
#include "Format2Groups.h"
#include "Format2Jobs.h"
#include "Format2Key.h"
#include "Format2Places.h"
#include "Format2Units.h"
#include "Format2Usable.h"
#include "HideJobs.h"
#include "KeyClock.h"
#include "Paths.h"
#include "SampleRegion.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

void compareEncodedFormat2(bool quick);

namespace fs = std::filesystem;
using namespace velmoran;

namespace {

constexpr const char* kPassword = "benchmark password";
constexpr const char* kGuess = "benchmark passwore";
constexpr double kHideTarget = 1.5;
constexpr double kLeastGuessSeconds = 0.25;

using bench::processSeconds;
using bench::wallSeconds;

// The least time of several runs: wall time on an idle machine; processor time as well,
// which other processes on a busy machine disturb less (it leaves out waiting for the disk).
struct Took {
    double wall = 1e30, cpu = 1e30;
    template <typename Work> void add(Work work)
    {
        const double w = wallSeconds(), c = processSeconds();
        work();
        wall = std::min(wall, wallSeconds() - w);
        cpu = std::min(cpu, processSeconds() - c);
    }
};

JobState hideState(const std::string& data, const std::string& carrier, CarrierKind kind)
{
    JobState state;
    state.doEncrypt = true;
    state.doHide = kind != CarrierKind::EncryptedFile;
    state.carrierKind = kind;
    state.carrierBits = 24;
    state.carrierHeaderSize = 64;
    state.carrierSize = kind == CarrierKind::EncryptedFile ? 0 : static_cast<std::int64_t>(fs::file_size(carrier));
    state.dataPath = data;
    state.dataFileName = fileNameOf(data);
    state.carrierPath = carrier;
    state.originalSize = static_cast<std::int64_t>(fs::file_size(data));
    return state;
}

bool hideFormat2(const std::string& data, const std::string& carrier)
{
    JobState state = hideState(data, carrier, CarrierKind::Bitmap);
    state.password = kPassword;
    bench::QuietServices ui;
    const auto layout = findSampleUnits(carrier, CarrierKind::Bitmap);
    return layout && format2::hideInSamples(hideRequestFor(state), &*layout, ui) == JobResult::Done;
}

// Format 1.1's job on the state's carrier and data, with the benchmark's password.
bool hideFormat11(JobState& state)
{
    HideRequest request = hideRequestFor(state);
    request.password = kPassword;
    bench::QuietServices ui;
    return hideInBinaryCarrier(request, state.cipher, ui) == JobResult::Done;
}

bool hideFormat11(const std::string& data, const std::string& carrier)
{
    JobState state = hideState(data, carrier, CarrierKind::Bitmap);
    return hideFormat11(state);
}

// Chi-square of byte frequencies against the uniform, with its p-value (Wilson and
// Hilferty's normal approximation, close enough for 255 degrees of freedom).
struct ChiSquare {
    double statistic = 0;
    double p = 0;
    std::uint64_t bytes = 0;
};

ChiSquare chiSquare(const std::vector<std::uint8_t>& bytes)
{
    std::array<double, 256> counts{};
    for (const std::uint8_t b : bytes)
        counts[b] += 1;
    const double expected = static_cast<double>(bytes.size()) / 256;
    ChiSquare result;
    result.bytes = bytes.size();
    for (const double c : counts)
        result.statistic += (c - expected) * (c - expected) / expected;
    const double k = 255;
    const double z = (std::cbrt(result.statistic / k) - (1 - 2 / (9 * k))) / std::sqrt(2 / (9 * k));
    result.p = 0.5 * std::erfc(z / std::sqrt(2.0));
    return result;
}

void printChi(const char* what, const ChiSquare& c)
{
    std::printf("%-52s %9llu bytes  chi2 %7.1f  p %.3f  %s\n", what, static_cast<unsigned long long>(c.bytes),
                c.statistic, c.p, c.p > 0.01 ? "like random" : "NOT LIKE RANDOM");
}

std::vector<std::uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file offsets of a carrier's usable units, in order: usable index r is at [r].
std::vector<std::size_t> usableOffsets(const std::vector<std::uint8_t>& bytes, const SampleUnits& layout)
{
    std::vector<std::size_t> offsets;
    for (std::uint64_t unit = 0; unit < layout.units(); ++unit) {
        const auto offset = static_cast<std::size_t>(layout.offsetOf(unit));
        if (format2::isUsable(bytes[offset]))
            offsets.push_back(offset);
    }
    return offsets;
}

// The frame's bytes read back from the lowest bits at its places, with the keys the
// reader derives.
std::vector<std::uint8_t> frameBitsOf(const std::string& carrier, const std::string& data)
{
    JobState state;
    state.carrierPath = carrier;
    state.carrierKind = CarrierKind::Bitmap;
    const auto layout = findSampleUnits(carrier, CarrierKind::Bitmap);
    if (!layout || format2::readHead(state, kPassword, &*layout) != format2::HeadOutcome::Done)
        return {};
    const auto bytes = readAll(carrier);
    const auto usable = usableOffsets(bytes, *layout);
    format2::Key placesKey, master, bodyKey;
    placesKey.bytes = state.framePlacesKey;
    master.bytes = state.frameKey;
    format2::deriveSubkey(master, format2::kBodyPlacesKeyId, bodyKey);
    const auto lsb = [&](std::uint64_t place) { return bytes[usable[static_cast<std::size_t>(place)]] & 1u; };
    std::vector<std::uint8_t> frame;
    const format2::PrefixPlaces prefix(placesKey, usable.size());
    for (std::uint64_t k = 0; k < format2::kPrefixBytes; ++k) {
        unsigned byte = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            byte |= lsb(prefix.places[8 * k + bit]) << bit;
        frame.push_back(static_cast<std::uint8_t>(byte));
    }
    // The body's groups depend on its length, which the first record states: the same
    // as the hide job computes from the data. Each group says its bits through the lowest
    // bits of its units.
    const std::int64_t bits = format2::frameBits(data, static_cast<std::uint64_t>(state.originalSize));
    if (bits < 0)
        return {};
    const std::uint64_t body = static_cast<std::uint64_t>(bits) / 8 - format2::kPrefixBytes;
    const std::uint64_t freeSlots = usable.size() - prefix.places.size();
    const format2::GroupShape shape = format2::groupShape(freeSlots, 8 * body);
    format2::GroupStarts groups(bodyKey, shape, freeSlots);
    format2::FreeSlots free(prefix);
    std::uint64_t held = 0;
    unsigned heldBits = 0;
    while (!groups.done() && frame.size() < format2::kPrefixBytes + body) {
        const std::uint64_t start = groups.next();
        std::uint64_t says = 0;
        for (std::uint64_t j = 1; j <= shape.units; ++j)
            says ^= lsb(free.usableOf(start + j - 1)) * j;
        held |= says << heldBits;
        heldBits += shape.bits;
        for (; heldBits >= 8; heldBits -= 8, held >>= 8)
            frame.push_back(static_cast<std::uint8_t>(held));
    }
    frame.resize(std::min<std::size_t>(frame.size(), format2::kPrefixBytes + body));
    return frame;
}

// Peak resident memory of one format-2 hide in a child process, in KB.
long peakOfHide(const std::string& data, const std::string& carrier)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(hideFormat2(data, carrier) ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// How far the detectors' figures moved between two reports: the largest change of SPA
// and of RS over the channels, and the largest chi-square p-value afterwards.
struct Moves {
    double spa = 0, rs = 0, p = 0;
    bool flagged = false;
};

Moves movesBetween(const DetectabilityReport& before, const DetectabilityReport& after)
{
    Moves m;
    m.flagged = after.flagged();
    for (std::size_t c = 0; c < before.channels.size() && c < after.channels.size(); ++c) {
        m.spa = std::max(m.spa, std::fabs(after.channels[c].spa - before.channels[c].spa));
        m.rs = std::max(m.rs, std::fabs(after.channels[c].rs - before.channels[c].rs));
        m.p = std::max(m.p, after.channels[c].chiSquareP);
    }
    return m;
}

// Plain LSB replacement of `count` random units, for comparison.
void replaceLowestBits(const std::string& path, const SampleUnits& layout, std::uint64_t count)
{
    auto bytes = readAll(path);
    std::mt19937_64 gen(7);
    const std::uint64_t units = layout.units();
    for (std::uint64_t k = 0; k < count; ++k) {
        auto& b = bytes[static_cast<std::size_t>(layout.offsetOf(gen() % units))];
        b = static_cast<std::uint8_t>((b & ~1u) | (gen() & 1u));
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Textbook LSB matching of `count` random usable units (1 to 254), for comparison: where
// the lowest bit must change the unit moves up or down by one at random, a 1 to 0 or 2,
// a 254 to 253 or 255.
void matchLowestBits(const std::string& path, const SampleUnits& layout, std::uint64_t count)
{
    auto bytes = readAll(path);
    const auto usable = usableOffsets(bytes, layout);
    std::mt19937_64 gen(11);
    for (std::uint64_t k = 0; k < count; ++k) {
        auto& b = bytes[usable[static_cast<std::size_t>(gen() % usable.size())]];
        const auto bit = static_cast<unsigned>(gen() & 1u);
        if ((b & 1u) != bit)
            b = static_cast<std::uint8_t>(gen() & 1u ? b + 1 : b - 1);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The largest chi-square p-value over the channels.
double largestP(const DetectabilityReport& report)
{
    double p = 0;
    for (const auto& channel : report.channels)
        p = std::max(p, channel.chiSquareP);
    return p;
}

// The table on the real photographs: format 2 at 5 % and 10 % of the usable sample bytes
// (those from 1 to 254) with its changed bytes per hidden bit, textbook LSB matching (one
// unit per bit, as format 2 without its groups) and plain LSB replacement at the same
// rates, format 1.1's verdict; the photograph's own chi-square p beside it.
void detectabilityTable(const fs::path& scratch)
{
    const fs::path photos = fs::path(VELMORAN_PHOTOS_DIR);
    std::printf("\ndetectability on the photographs (largest move over the channels; p: largest chi-square p after)\n");
    std::printf("%-16s %6s %5s  %-31s  %-18s  %-24s  %s\n", "photo", "p", "rate", "format 2: dSPA dRS p chg/bit",
                "LSB matching: dSPA dRS", "LSB replacement: dSPA dRS p", "format 1.1");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(photos))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::string carrier = (scratch / "photo.bmp").string();
    const std::string data = (scratch / "payload.bin").string();
    for (const auto& photo : files) {
        fs::copy_file(photo, carrier, fs::copy_options::overwrite_existing);
        const auto layout = findSampleUnits(carrier, CarrierKind::Bitmap);
        const DetectabilityReport clean = checkCarrierFile(carrier, 0, 0);
        format2::UnitCount units;
        if (!layout || !clean.measured() || !format2::countUnits(carrier, CarrierKind::Bitmap, &*layout, units))
            continue;
        bool oldFlagged = false;
        {
            bench::writeMixedFile((scratch / "small.bin").string(), 1000, 3);
            JobState state = hideState((scratch / "small.bin").string(), carrier, CarrierKind::Bitmap);
            if (hideFormat11(state))
                oldFlagged = checkCarrierFile(carrier, 0, 0).flagged();
        }
        for (const double rate : {0.05, 0.10}) {
            const auto bits = static_cast<std::uint64_t>(rate * static_cast<double>(units.usable));
            // Noise does not compress: the frame is about the data plus its overhead.
            const std::uint64_t overhead = format2::kPrefixBytes + 64 + bits / 8 / 65536 * 17 + bits / 8 / 1000;
            const std::uint64_t size = bits / 8 > overhead ? bits / 8 - overhead : 1;
            {
                std::ofstream out(data, std::ios::binary);
                std::mt19937 gen(static_cast<std::uint32_t>(size));
                for (std::uint64_t k = 0; k < size; ++k)
                    out.put(static_cast<char>(gen()));
            }
            fs::copy_file(photo, carrier, fs::copy_options::overwrite_existing);
            const bool hidden = hideFormat2(data, carrier);
            const Moves strong = movesBetween(clean, checkCarrierFile(carrier, 0, 0));
            const auto frameBits = static_cast<double>(format2::frameBits(data, size));
            const double realRate = frameBits / static_cast<double>(units.usable);
            // Changed bytes per hidden bit: ½ for one unit per bit, less in groups.
            const auto before = readAll(photo.string()), after = readAll(carrier);
            std::size_t changed = 0;
            for (std::size_t k = 0; k < before.size() && k < after.size(); ++k)
                changed += before[k] != after[k];
            fs::copy_file(photo, carrier, fs::copy_options::overwrite_existing);
            matchLowestBits(carrier, *layout, bits);
            const Moves matched = movesBetween(clean, checkCarrierFile(carrier, 0, 0));
            fs::copy_file(photo, carrier, fs::copy_options::overwrite_existing);
            replaceLowestBits(carrier, *layout, bits);
            const Moves plain = movesBetween(clean, checkCarrierFile(carrier, 0, 0));
            std::printf(
                "%-16s %6.3f %4.1f%%  %6.3f %6.3f %6.3f %5.3f %-3s  %6.3f %6.3f      %6.3f %6.3f %6.3f %-3s  %s\n",
                photo.filename().string().c_str(), largestP(clean), 100 * realRate, strong.spa, strong.rs, strong.p,
                static_cast<double>(changed) / frameBits,
                hidden ? (strong.spa <= 0.02 && strong.rs <= 0.03 && strong.p < 0.05 ? "ok" : "") : "ERR", matched.spa,
                matched.rs, plain.spa, plain.rs, plain.p, plain.flagged ? "F" : "",
                oldFlagged ? "flagged" : "not flagged");
        }
    }
}

} // namespace

void runFormat2Benchmarks(bool quick, bool hideOnly)
{
    std::string pattern = (fs::temp_directory_path() / "velmoran-bench2-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    const fs::path dir = pattern;
    const auto file = [&](const char* name) { return (dir / name).string(); };
    const int runs = quick ? 1 : 3;
    std::printf("\nformat 2\n");
    // Five format-2 hides and nothing else, for a profiler.
    if (hideOnly) {
        bench::writeMixedFile(file("data.bin"), 1 << 20, 4);
        bench::writeBitmap24(file("picture.bmp"), 4000, 4000);
        for (int k = 0; k < 5; ++k)
            hideFormat2(file("data.bin"), file("picture.bmp"));
        fs::remove_all(dir);
        return;
    }

    // One password guess. Format 1.1: the key schedule and the check value, which an
    // attacker runs for every guess (one in 255 also decompresses a block).
    const int oldGuesses = 200000;
    CipherState cipher{};
    unsigned passed = 0;
    const double oldStart = wallSeconds();
    for (int k = 0; k < oldGuesses; ++k) {
        setKey(cipher, kGuess, true);
        passed += checkByte(kGuess, true) == 42;
    }
    const double oldGuess = (wallSeconds() - oldStart) / oldGuesses;
    bench::writeMixedFile(file("data.bin"), 1 << 20, 4);
    bench::writeBitmap24(file("picture.bmp"), 4000, 4000);
    const std::string vef = file("data.vef");
    {
        JobState state = hideState(file("data.bin"), vef, CarrierKind::EncryptedFile);
        state.password = kPassword;
        bench::QuietServices ui;
        format2::encryptToFile(hideRequestFor(state), ui);
    }
    hideFormat2(file("data.bin"), file("picture.bmp"));
    double vefWall = 1e30, vefCpu = 1e30, carrierWall = 1e30, carrierCpu = 1e30;
    for (int k = 0; k < runs; ++k) {
        for (const bool isVef : {true, false}) {
            JobState state;
            state.carrierPath = isVef ? vef : file("picture.bmp");
            state.carrierKind = isVef ? CarrierKind::EncryptedFile : CarrierKind::Bitmap;
            const auto layout = findSampleUnits(state.carrierPath, state.carrierKind);
            const double w = wallSeconds(), c = processSeconds();
            const auto outcome = format2::readHead(state, kGuess, layout ? &*layout : nullptr);
            const double tookWall = wallSeconds() - w, tookCpu = processSeconds() - c;
            if (outcome != format2::HeadOutcome::Refused)
                std::printf("a wrong guess was not refused\n");
            (isVef ? vefWall : carrierWall) = std::min(isVef ? vefWall : carrierWall, tookWall);
            (isVef ? vefCpu : carrierCpu) = std::min(isVef ? vefCpu : carrierCpu, tookCpu);
        }
    }
    std::printf("one password guess, format 1.1 (key schedule + check)   %10.2f us  (%u of %d passed the check)\n",
                oldGuess * 1e6, passed, oldGuesses);
    std::printf("one password guess, format 2 .vef     %7.3f s wall  %7.3f s cpu  ratio %9.0f  %s\n", vefWall, vefCpu,
                vefCpu / oldGuess, vefCpu >= kLeastGuessSeconds ? "ok" : "BELOW 0.25 s");
    std::printf("one password guess, format 2 carrier  %7.3f s wall  %7.3f s cpu  ratio %9.0f  %s\n", carrierWall,
                carrierCpu, carrierCpu / oldGuess, carrierCpu >= kLeastGuessSeconds ? "ok" : "BELOW 0.25 s");

    // Hiding 1 MB in a 48 MB picture; format 2's time less one key derivation.
    const std::string original = file("original.bmp");
    bench::writeBitmap24(original, 4000, 4000);
    const std::string picture = file("picture.bmp");
    const auto fresh = [&] { fs::copy_file(original, picture, fs::copy_options::overwrite_existing); };
    // The key derivation's time is taken inside each format-2 hide (the benchmark wraps
    // libsodium's crypto_pwhash) and subtracted from that hide; the least of five runs at
    // the least, even in the quick mode, the kinds taking turns so that both see the same
    // load: on a busy machine a single run's noise swamps the ratio.
    const int timedRuns = std::max(runs, 5);
    Took old;
    double strongWall = 1e30, strongCpu = 1e30, keyWall = 0, keyCpu = 0;
    for (int k = 0; k < timedRuns; ++k) {
        fresh();
        old.add([&] { hideFormat11(file("data.bin"), picture); });
        fresh();
        Took strong;
        bench::keyClock().reset();
        strong.add([&] { hideFormat2(file("data.bin"), picture); });
        const bench::KeyClock key = bench::keyClock();
        if (strong.cpu - key.cpu < strongCpu) {
            strongCpu = strong.cpu - key.cpu;
            keyCpu = key.cpu;
        }
        if (strong.wall - key.wall < strongWall) {
            strongWall = strong.wall - key.wall;
            keyWall = key.wall;
        }
    }
    const double wallRatio = strongWall / old.wall;
    const double cpuRatio = strongCpu / old.cpu;
    std::printf(
        "hide 1 MB in a 48 MB BMP, wall: format 1.1 %.3f s, format 2 %.3f s less its key %.3f s  ratio %.2f  %s\n",
        old.wall, strongWall, keyWall, wallRatio, wallRatio <= kHideTarget ? "ok" : "ABOVE 1.5");
    std::printf(
        "hide 1 MB in a 48 MB BMP, cpu:  format 1.1 %.3f s, format 2 %.3f s less its key %.3f s  ratio %.2f  %s\n",
        old.cpu, strongCpu, keyCpu, cpuRatio, cpuRatio <= kHideTarget ? "ok" : "ABOVE 1.5");

    // The same in the PNG picture and the FLAC sound of the encoded-carrier benchmark, whose
    // samples are decoded and encoded again.
    compareEncodedFormat2(quick);

    // Memory of that hide at two carrier sizes.
    if (!quick) {
        const std::string large = file("large.bmp");
        bench::writeBitmap24(large, 4000, 40000);
        fresh();
        const long small = peakOfHide(file("data.bin"), picture);
        const long big = peakOfHide(file("data.bin"), large);
        std::printf("peak memory, format-2 hide of 1 MB in 48 MB / 480 MB BMP  %ld KB / %ld KB  %s\n", small, big,
                    small > 0 && big > 0 && std::labs(big - small) <= 2048 ? "ok" : "NOT WITHIN 2 MB");
        fs::remove(large);
    }

    // Randomness.
    auto vefBytes = readAll(vef);
    vefBytes.erase(vefBytes.begin(), vefBytes.begin() + static_cast<long>(format2::kVefHeaderBytes));
    printChi("format-2 .vef body (1 MB of mixed data)", chiSquare(vefBytes));
    fresh();
    hideFormat2(file("data.bin"), picture);
    printChi("lowest bits at a frame's places (1 MB in 48 MB BMP)", chiSquare(frameBitsOf(picture, file("data.bin"))));
    detectabilityTable(dir);
    fs::remove_all(dir);
}
