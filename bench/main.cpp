// Measures the jobs against a floor of the work they cannot avoid, in the same run,
// and the peak memory of single jobs at two file sizes each.
#include "BenchSupport.h"
#include "Floor.h"

#include "HeaderReader.h"
#include "HideJobs.h"
#include "Paths.h"
#include "UnhideJobs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

void runCarrierBenchmarks(bool quick);
void runFormat2Benchmarks(bool quick, bool hideOnly);
bool runEncodedCarrierBenchmarks(bool quick);
int measureEncodedCarrier(int argc, char** argv);
void runDetectabilityBenchmarks(bool quick);
bool checkPicture(const std::string& path);

namespace fs = std::filesystem;
using namespace velmoran;
using bench::fastest;

namespace {

// The ceiling for job time over floor time. For example, 130 ms against a 100 ms floor is a ratio
// of 1.30 and still passes, while 131 ms gives 1.31 and counts as a miss.
constexpr double kTargetRatio = 1.3;
// Shared pass flag. report, memoryFigures and a false result from the encoded-carrier suite clear
// it. main reads it only for the closing line, and the exit code stays 0 either way.
bool allWithinTarget = true;

// Builds the hide side's job state from arguments rather than from carrier identification. An
// EncryptedFile kind means encrypting only (doHide false); every other kind encrypts and hides.
// The data file must exist, because its size is read here with fs::file_size.
JobState hideState(const std::string& data, const std::string& carrier, CarrierKind kind, int bits,
                      std::int64_t header, std::int64_t carrierSize)
{
    JobState state;
    state.doEncrypt = true;
    state.doHide = kind != CarrierKind::EncryptedFile;
    state.carrierKind = kind;
    state.carrierBits = static_cast<std::uint8_t>(bits);
    state.carrierHeaderSize = header;
    state.carrierSize = carrierSize;
    state.dataPath = data;
    state.dataFileName = fileNameOf(data);
    state.carrierPath = carrier;
    state.originalSize = static_cast<std::int64_t>(fs::file_size(data));
    return state;
}

// hide and unhide share this one password, so each unhide can open what the preceding hide wrote.
const char* kPassword = "benchmark password";

bool hide(const std::string& data, const std::string& carrier, CarrierKind kind, int bits, std::int64_t header,
         std::int64_t carrierSize)
{
    JobState state = hideState(data, carrier, kind, bits, header, carrierSize);
    bench::QuietServices ui;
    state.password = kPassword;
    return runHideJobFor(hideRequestFor(state), state.cipher, ui) == JobResult::Done;
}

// Reads the hidden header with the password first, which fills the state that the later decrypt or
// extract needs, and sets the output path only after that. The kind then picks the routine:
// encrypted file, text, or the binary-carrier routine for every other kind.
bool unhide(const std::string& source, CarrierKind kind, int bits, std::int64_t header, const std::string& out)
{
    JobState state;
    state.doEncrypt = true;
    state.carrierPath = source;
    state.carrierKind = kind;
    state.carrierBits = static_cast<std::uint8_t>(bits);
    state.carrierHeaderSize = header;
    state.isEncryptedFile = kind == CarrierKind::EncryptedFile;
    // A header that cannot be read with the password ends here with false, which the caller's
    // check turns into exit code 1.
    if (readHiddenHeader(state, kPassword) != HiddenHeaderOutcome::Done)
        return false;
    state.dataPath = out;
    bench::QuietServices ui;
    if (kind == CarrierKind::EncryptedFile)
        return decryptFromFile(state, ui) == JobResult::Done;
    if (kind == CarrierKind::Text)
        return unhideFromTextCarrier(state, ui) == JobResult::Done;
    return unhideFromBinaryCarrier(state, ui) == JobResult::Done;
}

// The ratio is job time over floor time, so a zero floor with a positive job time gives an
// infinite ratio and counts as a miss.
void report(const char* what, double job, double floorSeconds)
{
    const double ratio = job / floorSeconds;
    if (ratio > kTargetRatio)
        allWithinTarget = false;
    std::printf("%-44s job %8.1f ms   floor %8.1f ms   ratio %.2f%s\n", what, job * 1e3, floorSeconds * 1e3, ratio,
                ratio > kTargetRatio ? "  (above 1.3)" : "");
}

// Any failed step ends the whole benchmark with exit code 1, so no figure is printed for a job
// that did not complete.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "velmoran-bench: %s failed\n", what);
        std::exit(1);
    }
}

// Hides the payload in a 24-bit bitmap 4000 pixels wide, starting at offset 64, and times it
// against the floorwork routine on the same picture. The unhide leg reads the picture as the last
// timed hide left it.
void sampleCarrierRatios(const bench::Scratch& s, std::uint64_t payloadSize, std::uint32_t height, int runs)
{
    const std::string payload = s.file("payload.bin"), picture = s.file("picture.bmp"), out = s.file("out.bin");
    bench::writeMixedFile(payload, payloadSize, 1);
    bench::writeBitmap24(picture, 4000, height);
    const auto size = static_cast<std::int64_t>(fs::file_size(picture));
    const auto nothing = [] {};
    const double job = fastest(runs, nothing, [&] {
        check(hide(payload, picture, CarrierKind::Bitmap, 24, 64, size), "hideInBinaryCarrier");
    });
    const double floorHide = fastest(runs, nothing, [&] { floorwork::hideInSamples(payload, picture, 64, 24); });
    char label[96];
    std::snprintf(label, sizeof label, "hide %llu KB in %lld MB 24-bit BMP",
                  static_cast<unsigned long long>(payloadSize >> 10), static_cast<long long>(size >> 20));
    report(label, job, floorHide);

    // The compressed payload is computed before and outside the timed floor runs, which then
    // receive it ready-made.
    const auto compressed = floorwork::compressPayload(payload);
    const double jobUnhide = fastest(runs, nothing, [&] {
        check(unhide(picture, CarrierKind::Bitmap, 24, 64, out), "unhideFromBinaryCarrier");
    });
    // Confirms the last unhide restored exactly the payload's length before the floor writes to
    // the same out file.
    check(fs::file_size(out) == payloadSize, "restored size");
    const double floorUnhide =
        fastest(runs, nothing, [&] { floorwork::unhideFromSamples(picture, 64, 24, compressed, out); });
    std::snprintf(label, sizeof label, "unhide it again");
    report(label, jobUnhide, floorUnhide);
}

// Uses the same pattern for the encrypted-file path: bits, header and carrier size are all 0,
// because no carrier is involved. The floor writes its own floor.vef, so the job's .vef is left
// intact for the decrypt leg.
void vefRatios(const bench::Scratch& s, std::uint64_t size, int runs)
{
    const std::string data = s.file("data.bin"), vef = s.file("data.vef"), out = s.file("out.bin");
    bench::writeMixedFile(data, size, 2);
    const auto nothing = [] {};
    const double job = fastest(runs, nothing, [&] {
        check(hide(data, vef, CarrierKind::EncryptedFile, 0, 0, 0), "encryptToFile");
    });
    const double floorEncrypt = fastest(runs, nothing, [&] { floorwork::encrypt(data, s.file("floor.vef")); });
    char label[96];
    std::snprintf(label, sizeof label, "encrypt %llu MB to .vef", static_cast<unsigned long long>(size >> 20));
    report(label, job, floorEncrypt);

    const auto compressed = floorwork::compressPayload(data);
    const double jobDecrypt =
        fastest(runs, nothing, [&] { check(unhide(vef, CarrierKind::EncryptedFile, 0, 0, out), "decryptFromFile"); });
    const double floorDecrypt = fastest(runs, nothing, [&] { floorwork::decrypt(vef, compressed, out); });
    report("decrypt it again", jobDecrypt, floorDecrypt);
}

void textRatios(const bench::Scratch& s, std::uint64_t payloadSize, std::uint64_t lines, int runs)
{
    const std::string payload = s.file("note.bin"), original = s.file("original.txt"), text = s.file("letter.txt"),
                      out = s.file("out.bin");
    bench::writeMixedFile(payload, payloadSize, 3);
    bench::writeText(original, lines);
    // Hiding rewrites letter.txt, so restore copies the untouched original over it and is given to
    // fastest alongside the hide. The floor reads the original directly and writes floor.txt.
    const auto restore = [&] { fs::copy_file(original, text, fs::copy_options::overwrite_existing); };
    const double job = fastest(runs, restore, [&] {
        // For a text carrier, carrierSize is the line count rather than a byte length.
        check(hide(payload, text, CarrierKind::Text, 0, 0, static_cast<std::int64_t>(lines)),
              "hideInTextCarrier");
    });
    const double floorHide =
        fastest(runs, [] {}, [&] { floorwork::hideInText(payload, original, s.file("floor.txt")); });
    char label[96];
    std::snprintf(label, sizeof label, "hide %llu KB in a text of %llu lines",
                  static_cast<unsigned long long>(payloadSize >> 10), static_cast<unsigned long long>(lines));
    report(label, job, floorHide);

    // The timed runs left letter.txt as the last of them wrote it. Restoring it and hiding once
    // more gives the unhide leg a text that was hidden into exactly once.
    restore();
    check(hide(payload, text, CarrierKind::Text, 0, 0, static_cast<std::int64_t>(lines)), "hideInTextCarrier");
    const auto compressed = floorwork::compressPayload(payload);
    const double jobUnhide =
        fastest(runs, [] {}, [&] { check(unhide(text, CarrierKind::Text, 0, 0, out), "unhideFromTextCarrier"); });
    const double floorUnhide = fastest(runs, [] {}, [&] { floorwork::unhideFromText(text, compressed, out); });
    report("unhide it again", jobUnhide, floorUnhide);
}

// Runs one job in this (fresh) process and prints its peak resident memory in KB.
int measureOne(int argc, char** argv)
{
    // argv[2] names the job, argv[3] the data size in bytes, and argv[4] the picture height for
    // hide and check. main only guarantees argc > 3, so for an unknown job or a missing height, ok
    // stays false when printPeakMemory is called.
    const std::string what = argv[2];
    const bench::Scratch s;
    const std::uint64_t dataSize = std::strtoull(argv[3], nullptr, 10);
    const std::string data = s.file("data.bin");
    // The data file is written for every job, including check, which uses only the picture.
    bench::writeMixedFile(data, dataSize, 4);
    bool ok = false;
    if (what == "encrypt") {
        ok = hide(data, s.file("data.vef"), CarrierKind::EncryptedFile, 0, 0, 0);
    } else if (what == "hide" && argc > 4) {
        const std::string picture = s.file("picture.bmp");
        const auto height = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
        bench::writeBitmap24(picture, 4000, height);
        ok = hide(data, picture, CarrierKind::Bitmap, 24, 64, static_cast<std::int64_t>(fs::file_size(picture)));
    } else if (what == "check" && argc > 4) {
        const std::string picture = s.file("picture.bmp");
        const auto height = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
        bench::writeBitmap24(picture, 4000, height);
        ok = checkPicture(picture);
    }
    return bench::printPeakMemory(ok);
}

void memoryFigures()
{
    struct Pair {
        const char* what;
        const char* small;
        const char* large;
    };
    // A width of 4000 with heights of 4000 and 40000 gives the small and large pictures of the
    // labels. The check rows pass a 1-byte data size.
    const Pair pairs[] = {
        {"encrypt 1 MB / 64 MB", "--measure encrypt 1048576", "--measure encrypt 67108864"},
        {"hide 1 MB in 48 MB / 480 MB BMP", "--measure hide 1048576 4000", "--measure hide 1048576 40000"},
        {"check a 48 MB / 480 MB BMP", "--measure check 1 4000", "--measure check 1 40000"},
    };
    std::printf("\npeak memory, one process per size (limit: within 2 MB of each other)\n");
    for (const auto& p : pairs) {
        const long a = bench::peakMemoryOf(p.small), b = bench::peakMemoryOf(p.large);
        // A non-positive figure counts as a miss, and the limit is 2048 KB. For example, 10240 KB
        // and 12000 KB differ by 1760 KB and pass.
        const bool within = a > 0 && b > 0 && std::labs(b - a) <= 2048;
        if (!within)
            allWithinTarget = false;
        std::printf("%-44s %7ld KB   %7ld KB   %s\n", p.what, a, b, within ? "ok" : "NOT WITHIN 2 MB");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The measuring modes need argc > 3 for the job and size. The arguments of --measure-encoded
    // are left for measureEncodedCarrier to read.
    if (argc > 3 && std::strcmp(argv[1], "--measure") == 0)
        return measureOne(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "--measure-encoded") == 0)
        return measureEncodedCarrier(argc, argv);
    // The PNG and FLAC figures alone, in full.
    if (argc > 1 && std::strcmp(argv[1], "--encoded") == 0)
        return runEncodedCarrierBenchmarks(false) ? 0 : 1;
    // Format 2's figures alone: velmoran-bench --format2
    if (argc > 1 && std::strcmp(argv[1], "--format2") == 0) {
        // Only argv[2] is inspected, so --quick and --hide-only exclude each other. This mode
        // returns 0 whatever the figures show.
        runFormat2Benchmarks(argc > 2 && std::strcmp(argv[2], "--quick") == 0, argc > 2 && std::strcmp(argv[2], "--hide-only") == 0);
        return 0;
    }
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    // Quick mode times a single run of each job on smaller inputs and skips memoryFigures; the
    // full mode uses 5 runs.
    const int runs = quick ? 1 : 5;
    const bench::Scratch s;
    std::printf("velmoran-bench%s: ratio = job time / floor time, target at most %.1f\n\n", quick ? " (quick)" : "",
                kTargetRatio);
    if (quick) {
        // 256 << 10 is a 256 KB payload in a 4000 by 400 picture, 2 << 20 is a 2 MB file to
        // encrypt, and 16 << 10 is a 16 KB payload in a text of 20000 lines.
        sampleCarrierRatios(s, 256 << 10, 400, runs);
        vefRatios(s, 2 << 20, runs);
        textRatios(s, 16 << 10, 20000, runs);
    } else {
        sampleCarrierRatios(s, 1 << 20, 4000, runs);
        vefRatios(s, 16 << 20, runs);
        textRatios(s, 64 << 10, 100000, runs);
        memoryFigures();
    }
    runCarrierBenchmarks(quick);
    runFormat2Benchmarks(quick, false);
    std::printf("\n");
    // allWithinTarget sits in this file's anonymous namespace, so the other suites cannot clear
    // it; only the encoded-carrier suite's return value is folded in.
    if (!runEncodedCarrierBenchmarks(quick))
        allWithinTarget = false;
    runDetectabilityBenchmarks(quick);
    std::printf("\n%s\n", allWithinTarget ? "all figures within their targets" : "some figures missed their targets");
    return 0;
}
