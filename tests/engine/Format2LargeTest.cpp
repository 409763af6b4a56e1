// Proves that a data file above 4 GiB passes through a format-2 ".vef" and comes back
// whole: a sparse file of 5 GiB is encrypted, and restored into /dev/null. It takes
// minutes of compression, so it runs only on request (label large).

#include "Format2Jobs.h"
#include "RecordingServices.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>

namespace velmoran::format2 {
namespace {

namespace fs = std::filesystem;

TEST(Format2Large, FiveGiBVefRoundTrip)
{
    test::TempDir dir;
    const std::string data = dir.file("huge.bin");
    const std::string vef = dir.file("huge.vef");
    constexpr std::uint64_t kSize = std::uint64_t{5} << 30;
    test::writeFile(data, std::string("start"));
    fs::resize_file(data, kSize); // sparse: no disk space

    HideRequest request;
    request.targetPath = vef;
    request.dataPath = data;
    request.dataFileName = "huge.bin";
    request.password = "correct horse";
    request.encrypt = true;
    request.dataSize = static_cast<std::int64_t>(kSize);
    request.carrierKind = CarrierKind::EncryptedFile;
    test::RecordingServices ui;
    ASSERT_EQ(encryptToFile(request, ui), JobResult::Done) << testing::PrintToString(ui.ids());
    EXPECT_LT(fs::file_size(vef), kSize / 100);

    JobState unhide;
    unhide.carrierPath = vef;
    unhide.carrierKind = CarrierKind::EncryptedFile;
    unhide.isEncryptedFile = true;
    ASSERT_EQ(readHead(unhide, "correct horse", nullptr), HeadOutcome::Done);
    EXPECT_EQ(static_cast<std::uint64_t>(unhide.originalSize), kSize);
    File sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(sink.isOpen());
    test::RecordingServices restoreUi;
    EXPECT_EQ(restoreInto(unhide, restoreUi, nullptr, sink), JobResult::Done)
        << testing::PrintToString(restoreUi.ids());
    EXPECT_EQ(restoreUi.lastBytesDone, kSize);
}

} // namespace
} // namespace velmoran::format2
