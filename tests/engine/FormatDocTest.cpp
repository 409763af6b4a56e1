// Proves that the worked example in docs/format.md is what the encrypt job writes.
#include "EngineHarness.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace velmoran;
using namespace velmoran::test;

namespace {

// The hex bytes of the code block that follows the marker line.
std::vector<std::uint8_t> documentedExample()
{
    std::ifstream doc(std::string(VELMORAN_DOCS_DIR) + "/format.md");
    std::string line;
    while (std::getline(doc, line) && line != "<!-- vef-example -->") {
    }
    std::getline(doc, line); // the opening fence
    std::vector<std::uint8_t> bytes;
    while (std::getline(doc, line) && line.rfind("```", 0) != 0) {
        std::istringstream hex(line.substr(0, 48)); // 16 columns of "xx "
        std::string pair;
        while (hex >> pair)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

TEST(FormatDocument, WorkedExampleMatchesTheEncryptJob)
{
    const auto documented = documentedExample();
    ASSERT_EQ(documented.size(), 46u);
    TempDir dir;
    writeFile(dir.file("a.txt"), std::string("A"));
    RecordingServices ui;
    ASSERT_EQ(runHide({CarrierKind::EncryptedFile, 0, 0}, dir.file("a.txt.vef"), dir.file("a.txt"), "Secret5", ui), JobResult::Done);
    EXPECT_EQ(readFile(dir.file("a.txt.vef")), documented);
}

} // namespace
