// Measures hiding in a PNG picture and a FLAC sound against decoding and encoding the same
// file again with the same library and settings (the work a carrier that must be encoded
// anew cannot avoid), in the same run; and the peak memory of the hide job at two heights
// and two lengths, in fresh processes.
#include "BenchSupport.h"

#include "CarrierAnalysis.h"
#include "FlacCarrier.h"
#include "Format2Jobs.h"
#include "HideJobs.h"
#include "KeyClock.h"
#include "Paths.h"
#include "PngCarrier.h"

#include <FLAC/stream_decoder.h>
#include <FLAC/stream_encoder.h>
#include <spng.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

bool runEncodedCarrierBenchmarks(bool quick);
int measureEncodedCarrier(int argc, char** argv);
void compareEncodedFormat2(bool quick);

namespace {

namespace fs = std::filesystem;
using namespace velmoran;

constexpr double kTargetRatio = 1.3;
constexpr std::uint32_t kPictureWidth = 4000;
constexpr std::uint32_t kPictureHeight = 3000; // 12 megapixels
constexpr std::uint32_t kSampleRate = 44100;
constexpr unsigned kFlacBlock = 4096;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "velmoran-bench: %s failed\n", what);
        std::exit(1);
    }
}

// A photograph-like RGB picture: smooth gradients with a little noise, written row by row.
void writePicture(const std::string& path, std::uint32_t height)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_png_file(ctx, out);
    spng_ihdr ihdr{kPictureWidth, height, 8, SPNG_COLOR_TYPE_TRUECOLOR, 0, 0, 0};
    spng_set_ihdr(ctx, &ihdr);
    check(spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) == 0,
          "picture encoder");
    std::vector<std::uint8_t> row(std::size_t{kPictureWidth} * 3);
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < kPictureWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const auto n = static_cast<int>((noise >> 24) & 7u);
            row[3 * x] = static_cast<std::uint8_t>((x / 16 + y / 24 + n) & 0xFF);
            row[3 * x + 1] = static_cast<std::uint8_t>((128 + 100 * std::sin(x * 0.002 + y * 0.003) + n));
            row[3 * x + 2] = static_cast<std::uint8_t>((y / 12 + n) & 0xFF);
        }
        const int code = spng_encode_row(ctx, row.data(), row.size());
        check(code == 0 || code == SPNG_EOI, "picture row");
    }
    spng_ctx_free(ctx);
    std::fclose(out);
}

// Tones with a little noise, stereo, 16 bits, encoded block by block.
void writeSound(const std::string& path, std::uint32_t seconds)
{
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, 2);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, kSampleRate);
    FLAC__stream_encoder_set_compression_level(encoder, kFlacCompressionLevel);
    FLAC__stream_encoder_set_blocksize(encoder, kFlacBlock);
    check(FLAC__stream_encoder_init_file(encoder, path.c_str(), nullptr, nullptr) ==
              FLAC__STREAM_ENCODER_INIT_STATUS_OK,
          "sound encoder");
    std::vector<FLAC__int32> left(kFlacBlock), right(kFlacBlock);
    const FLAC__int32* channels[] = {left.data(), right.data()};
    std::uint32_t noise = 999;
    const std::uint64_t total = std::uint64_t{seconds} * kSampleRate;
    for (std::uint64_t done = 0; done < total; done += kFlacBlock) {
        const auto n = static_cast<unsigned>(std::min<std::uint64_t>(kFlacBlock, total - done));
        for (unsigned k = 0; k < n; ++k) {
            const double t = static_cast<double>(done + k) / kSampleRate;
            noise = noise * 1103515245u + 12345u;
            const int jitter = static_cast<int>((noise >> 20) & 63u) - 32;
            left[k] =
                static_cast<FLAC__int32>(9000 * std::sin(2 * M_PI * 220 * t) + 3000 * std::sin(2 * M_PI * 1375 * t)) +
                jitter;
            right[k] = static_cast<FLAC__int32>(8000 * std::sin(2 * M_PI * 330 * t + 1)) + jitter / 2;
        }
        check(FLAC__stream_encoder_process(encoder, channels, n), "sound block");
    }
    check(FLAC__stream_encoder_finish(encoder), "sound finish");
    FLAC__stream_encoder_delete(encoder);
}

// The floor for a picture: decode every row and encode it again with the settings the hide
// job uses.
void pictureFloor(const std::string& in, const std::string& out)
{
    std::FILE* src = std::fopen(in.c_str(), "rb");
    std::FILE* dst = std::fopen(out.c_str(), "wb");
    spng_ctx* dec = spng_ctx_new(0);
    spng_ctx* enc = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_png_file(dec, src);
    spng_set_png_file(enc, dst);
    spng_set_option(enc, SPNG_IMG_COMPRESSION_LEVEL, kPngCompressionLevel);
    spng_set_option(enc, SPNG_IMG_COMPRESSION_STRATEGY, kPngCompressionStrategy);
    spng_ihdr ihdr{};
    spng_get_ihdr(dec, &ihdr);
    spng_set_ihdr(enc, &ihdr);
    std::size_t size = 0;
    spng_decoded_image_size(dec, SPNG_FMT_RAW, &size);
    std::vector<std::uint8_t> row(size / ihdr.height);
    check(spng_decode_image(dec, nullptr, 0, SPNG_FMT_RAW, SPNG_DECODE_PROGRESSIVE) == 0, "floor decoder");
    check(spng_encode_image(enc, nullptr, 0, SPNG_FMT_RAW, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) == 0,
          "floor encoder");
    for (std::uint32_t y = 0; y < ihdr.height; ++y) {
        const int d = spng_decode_row(dec, row.data(), row.size());
        const int e = spng_encode_row(enc, row.data(), row.size());
        check((d == 0 || d == SPNG_EOI) && (e == 0 || e == SPNG_EOI), "floor row");
    }
    spng_ctx_free(dec);
    spng_ctx_free(enc);
    std::fclose(src);
    std::fclose(dst);
}

// The floor for a sound: decode every block and encode it again with the settings the
// hide job uses (verify mode included).
struct SoundCopy {
    FLAC__StreamEncoder* encoder = nullptr;
    bool started = false;
    std::string out;
};

FLAC__StreamDecoderWriteStatus copyBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* user)
{
    auto& copy = *static_cast<SoundCopy*>(user);
    return FLAC__stream_encoder_process(copy.encoder, buffer, frame->header.blocksize)
               ? FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE
               : FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
}

void copyInfo(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* user)
{
    auto& copy = *static_cast<SoundCopy*>(user);
    if (block->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    const auto& info = block->data.stream_info;
    FLAC__stream_encoder_set_verify(copy.encoder, true);
    FLAC__stream_encoder_set_compression_level(copy.encoder, kFlacCompressionLevel);
    FLAC__stream_encoder_set_channels(copy.encoder, info.channels);
    FLAC__stream_encoder_set_bits_per_sample(copy.encoder, info.bits_per_sample);
    FLAC__stream_encoder_set_sample_rate(copy.encoder, info.sample_rate);
    FLAC__stream_encoder_set_blocksize(copy.encoder, info.max_blocksize);
    FLAC__stream_encoder_set_total_samples_estimate(copy.encoder, info.total_samples);
    copy.started = FLAC__stream_encoder_init_file(copy.encoder, copy.out.c_str(), nullptr, nullptr) ==
                   FLAC__STREAM_ENCODER_INIT_STATUS_OK;
}

void ignoreError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

void soundFloor(const std::string& in, const std::string& out)
{
    SoundCopy copy;
    copy.encoder = FLAC__stream_encoder_new();
    copy.out = out;
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    FLAC__stream_decoder_set_md5_checking(decoder, true);
    check(FLAC__stream_decoder_init_file(decoder, in.c_str(), copyBlock, copyInfo, ignoreError, &copy) ==
              FLAC__STREAM_DECODER_INIT_STATUS_OK,
          "floor decoder");
    check(FLAC__stream_decoder_process_until_end_of_stream(decoder) && copy.started, "floor copy");
    check(FLAC__stream_decoder_finish(decoder) && FLAC__stream_encoder_finish(copy.encoder), "floor finish");
    FLAC__stream_decoder_delete(decoder);
    FLAC__stream_encoder_delete(copy.encoder);
}

// The state of a hide of `data` in the PNG or FLAC `carrier`, as identification leaves it;
// false when the carrier is refused.
bool hideState(const std::string& data, const std::string& carrier, JobState& state)
{
    CarrierDescriptor d;
    if (analyzeCarrierFile(carrier, d) != CarrierVerdict::Accepted)
        return false;
    state.doHide = true;
    state.doEncrypt = true;
    state.carrierKind = d.kind;
    state.carrierBits = d.bitsPerSample;
    state.carrierSize = d.size;
    state.carrierPath = carrier;
    state.dataPath = data;
    state.dataFileName = fileNameOf(data);
    state.originalSize = static_cast<std::int64_t>(fs::file_size(data));
    state.password = "bench-password";
    return true;
}

bool hide(const std::string& data, const std::string& carrier)
{
    JobState state;
    if (!hideState(data, carrier, state))
        return false;
    bench::QuietServices ui;
    return hideInBinaryCarrier(hideRequestFor(state), state.cipher, ui) == JobResult::Done;
}

// The fastest of several runs by wall clock and, separately, by processor time (user and
// system) of this process: on a machine shared with other work the wall clock mostly
// measures the others, while the processor time still measures the job's own work.
struct Times {
    double wall = 1e30;
    double cpu = 1e30;

    template <typename Work> void add(Work work)
    {
        const double cpuStart = processorSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - wallStart;
        wall = std::min(wall, took.count());
        cpu = std::min(cpu, processorSeconds() - cpuStart);
    }

    static double processorSeconds()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
};

struct Comparison {
    Times job;
    Times copy;
};

// Runs the job and its floor in turn, `runs` times each, so that both see the same load and
// the same warm cache; `prepare` gives the job a fresh copy of the carrier before each run.
template <typename Prepare, typename Job, typename Floor>
Comparison compare(int runs, Prepare prepare, Job job, Floor floor)
{
    Comparison c;
    for (int k = 0; k < runs; ++k) {
        prepare();
        c.job.add(job);
        c.copy.add(floor);
    }
    return c;
}

double megabytes(const std::string& path)
{
    return static_cast<double>(fs::file_size(path)) / 1e6;
}

// The times and, as the new file's size depends on the settings, the sizes of the carrier
// before, after the hide and after the floor's plain copy.
bool report(const char* what, const Comparison& c, const std::string& original, const std::string& hidden,
            const std::string& copied)
{
    const double wall = c.job.wall / c.copy.wall, cpu = c.job.cpu / c.copy.cpu;
    std::printf("%-44s job %8.1f ms   floor %8.1f ms   ratio %.2f%s\n", what, c.job.wall * 1e3, c.copy.wall * 1e3, wall,
                wall > kTargetRatio ? "  (above 1.3)" : "");
    std::printf("%-44s job %8.1f ms   floor %8.1f ms   ratio %.2f%s\n", "  processor time", c.job.cpu * 1e3,
                c.copy.cpu * 1e3, cpu, cpu > kTargetRatio ? "  (above 1.3)" : "");
    std::printf("%-44s original %6.2f MB   hidden %6.2f MB   floor's copy %6.2f MB\n", "  file size",
                megabytes(original), megabytes(hidden), megabytes(copied));
    return wall <= kTargetRatio;
}

// Format 2's hide job in the PNG or FLAC carrier.
bool hideFormat2(const std::string& data, const std::string& carrier)
{
    JobState state;
    if (!hideState(data, carrier, state))
        return false;
    bench::QuietServices ui;
    return format2::hideInSamples(hideRequestFor(state), nullptr, ui) == JobResult::Done;
}

// Format 2 against format 1.1 in one carrier, in turn, `runs` times each; format 2's time
// less its key derivation, timed inside each hide.
void compareFormats(const char* what, int runs, const std::string& payload, const std::string& original,
                    const std::string& carrier)
{
    Times old;
    double strongWall = 1e30, strongCpu = 1e30, keyWall = 0, keyCpu = 0;
    const auto fresh = [&] { fs::copy_file(original, carrier, fs::copy_options::overwrite_existing); };
    for (int k = 0; k < runs; ++k) {
        fresh();
        old.add([&] { check(hide(payload, carrier), "format 1.1 hide"); });
        fresh();
        Times strong;
        bench::keyClock().reset();
        strong.add([&] { check(hideFormat2(payload, carrier), "format 2 hide"); });
        const bench::KeyClock key = bench::keyClock();
        if (strong.wall - key.wall < strongWall) {
            strongWall = strong.wall - key.wall;
            keyWall = key.wall;
        }
        if (strong.cpu - key.cpu < strongCpu) {
            strongCpu = strong.cpu - key.cpu;
            keyCpu = key.cpu;
        }
    }
    std::printf("%s, wall: format 1.1 %.3f s, format 2 %.3f s less its key %.3f s  ratio %.2f\n", what, old.wall,
                strongWall, keyWall, strongWall / old.wall);
    std::printf("%s, cpu:  format 1.1 %.3f s, format 2 %.3f s less its key %.3f s  ratio %.2f\n", what, old.cpu,
                strongCpu, keyCpu, strongCpu / old.cpu);
}

} // namespace

// Hiding 1 MB in the picture and the sound of the encoded-carrier benchmark, in format 2
// and in format 1.1, as ratios.
void compareEncodedFormat2(bool quick)
{
    const int runs = quick ? 3 : 5;
    const bench::Scratch s;
    const std::string payload = s.file("payload.bin");
    bench::writeMixedFile(payload, 1 << 20, 1);
    const std::string original = s.file("original.png"), picture = s.file("picture.png");
    writePicture(original, kPictureHeight);
    compareFormats("hide 1 MB in a 12-megapixel RGB PNG", runs, payload, original, picture);
    const std::string originalSound = s.file("original.flac"), sound = s.file("sound.flac");
    writeSound(originalSound, 300);
    compareFormats("hide 1 MB in a 5-minute stereo 16-bit FLAC", runs, payload, originalSound, sound);
}

// Runs one hide in this fresh process: `png HEIGHT` or `flac SECONDS`, and prints the peak
// resident memory in KB.
int measureEncodedCarrier(int argc, char** argv)
{
    if (argc < 4)
        return 1;
    const bench::Scratch s;
    const std::string data = s.file("data.bin");
    bench::writeMixedFile(data, 1 << 20, 4);
    const std::string kind = argv[2];
    const auto amount = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const std::string carrier = s.file(kind == "png" ? "picture.png" : "sound.flac");
    if (kind == "png")
        writePicture(carrier, amount);
    else
        writeSound(carrier, amount);
    return bench::printPeakMemory(hide(data, carrier));
}

bool runEncodedCarrierBenchmarks(bool quick)
{
    const int runs = quick ? 1 : 5;
    const bench::Scratch s;
    bool within = true;
    const std::string payload = s.file("payload.bin");
    bench::writeMixedFile(payload, 1 << 20, 1);

    const std::string original = s.file("original.png"), picture = s.file("picture.png"),
                      pictureCopy = s.file("floor.png");
    writePicture(original, kPictureHeight);
    const Comparison pictureTimes = compare(
        runs, [&] { fs::copy_file(original, picture, fs::copy_options::overwrite_existing); },
        [&] { check(hide(payload, picture), "PNG hide"); }, [&] { pictureFloor(original, pictureCopy); });
    within = report("hide 1 MB in a 12-megapixel RGB PNG", pictureTimes, original, picture, pictureCopy) && within;

    const std::string originalSound = s.file("original.flac"), sound = s.file("sound.flac"),
                      soundCopy = s.file("floor.flac");
    writeSound(originalSound, 300);
    const Comparison soundTimes = compare(
        runs, [&] { fs::copy_file(originalSound, sound, fs::copy_options::overwrite_existing); },
        [&] { check(hide(payload, sound), "FLAC hide"); }, [&] { soundFloor(originalSound, soundCopy); });
    within =
        report("hide 1 MB in a 5-minute stereo 16-bit FLAC", soundTimes, originalSound, sound, soundCopy) && within;

    std::printf("\npeak memory of the PNG and FLAC hide, one process per size (limit: within 2 MB of each other)\n");
    struct Pair {
        const char* what;
        const char* small;
        const char* large;
    };
    const Pair pairs[] = {
        {"hide 1 MB in a 4000x1000 / 4000x4000 PNG", "--measure-encoded png 1000", "--measure-encoded png 4000"},
        {"hide 1 MB in a 2 / 8 minute FLAC", "--measure-encoded flac 120", "--measure-encoded flac 480"},
    };
    for (const Pair& p : pairs) {
        const long a = bench::peakMemoryOf(p.small), b = bench::peakMemoryOf(p.large);
        const bool close = a > 0 && b > 0 && std::labs(b - a) <= 2048;
        within = within && close;
        std::printf("%-44s %7ld KB   %7ld KB   %s\n", p.what, a, b, close ? "ok" : "NOT WITHIN 2 MB");
    }
    return within;
}
