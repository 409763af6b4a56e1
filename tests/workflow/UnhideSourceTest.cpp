// Proves how the file to unhide from is told apart: the ".vef" type tag, or a file name ending
// in ".vef" in any letter case, makes it a ".vef" whose header must be of this version;
// anything else goes to carrier identification.
#include "FormatConstants.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "TempDir.h"
#include "UnhideSource.h"
#include "../cli/CarrierFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmoran {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes vefHeader(std::uint8_t major, std::uint8_t minor)
{
    Bytes bytes(kVefTypeTag.begin(), kVefTypeTag.end());
    bytes.push_back(major);
    bytes.push_back(minor);
    bytes.resize(bytes.size() + 64, 0x5A);
    return bytes;
}

TEST(UnhideSource, VefByNameAndHeaderAnythingElseByIdentification)
{
    struct Case {
        const char* name;
        Bytes content;
        UnhideSource expected;
        std::vector<MessageId> messages;
        bool encryptedFile;
    };
    const Case cases[] = {
        {"letter.VEF", vefHeader(kVefFormatMajor, kVefFormatMinor), UnhideSource::EncryptedFile, {}, true},
        // The type tag tells a ".vef" whatever its name.
        {"letter.vef.bak", vefHeader(kVefFormatMajor, kVefFormatMinor), UnhideSource::EncryptedFile, {}, true},
        {"letter.bin", vefHeader(kVefFormatMajor, kVefFormatMinor), UnhideSource::EncryptedFile, {}, true},
        {"newer.vef", vefHeader(1, 1), UnhideSource::Refused, {msg::kVefVersionUnsupported}, false},
        // A picture under a ".vef" name is not taken for a carrier.
        {"picture.vef", test::bmpFile(40, 40, 24), UnhideSource::Refused, {msg::kNotAVefFile}, false},
        // ".vef" inside a name that ends otherwise does not make a picture a ".vef".
        {"trip.vef.bmp", test::bmpFile(40, 40, 24), UnhideSource::Carrier, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.file(c.name);
        test::writeFile(path, c.content);
        JobState state;
        state.carrierPath = path;
        test::RecordingServices ui;

        EXPECT_EQ(identifyUnhideSource(state, ui), c.expected);
        EXPECT_EQ(ui.ids(), c.messages);
        EXPECT_EQ(state.isEncryptedFile, c.encryptedFile);
        if (c.encryptedFile) {
            EXPECT_EQ(state.carrierKind, CarrierKind::EncryptedFile);
            EXPECT_TRUE(state.doEncrypt);
        }
    }
}

} // namespace
} // namespace velmoran
