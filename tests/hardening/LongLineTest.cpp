// Proves that text lines longer than the reader's piece are read, measured for their
// frame byte and copied by the text hide job exactly, wherever a piece boundary falls
// (also between the CR and the LF of a line end).
#include "File.h"
#include "HeaderReader.h"
#include "HideJobs.h"
#include "RecordingServices.h"
#include "TempDir.h"
#include "TextLines.h"
#include "UnhideJobs.h"

#include <gtest/gtest.h>

using namespace velmoran;
using namespace velmoran::test;

namespace {

constexpr std::size_t kPiece = LineReader::kLinePiece;

// Lines around one, two and three pieces; each ends in 5 characters that mark it, so a
// tail taken from the wrong place shows.
std::vector<std::string> longLines()
{
    std::vector<std::string> lines;
    for (const std::size_t length : {kPiece - 2, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece, 3 * kPiece + 5})
        lines.push_back(std::string(length - 5, 'x') + "\t \t" + std::to_string(length % 100 + 10));
    return lines;
}

std::string crlfText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

TEST(LongLines, ComeInPiecesThatJoinToTheLineWithoutItsLineEnd)
{
    TempDir dir;
    const auto lines = longLines();
    writeFile(dir.file("t.txt"), crlfText(lines) + std::string(kPiece + 3, 'y') + "\r"); // a last line without LF
    File file = File::openForReading(dir.file("t.txt"));
    LineReader reader(file);
    for (const auto& expected : lines) {
        std::string line, piece;
        do {
            ASSERT_TRUE(reader.next(piece));
            EXPECT_LE(piece.size(), kPiece);
            line += piece;
        } while (!reader.lineEnded());
        EXPECT_EQ(line, expected);
    }
    std::string tail;
    ASSERT_TRUE(reader.nextTail(tail, 8));
    EXPECT_EQ(tail, "yyyyyyy\r") << "a CR without its LF is no line end";
    EXPECT_FALSE(reader.nextTail(tail, 8));
}

TEST(LongLines, TailIsTheLastCharactersOfEachLine)
{
    TempDir dir;
    const auto lines = longLines();
    writeFile(dir.file("t.txt"), crlfText(lines));
    File file = File::openForReading(dir.file("t.txt"));
    LineReader reader(file);
    for (const auto& expected : lines) {
        std::string tail;
        ASSERT_TRUE(reader.nextTail(tail, 8));
        EXPECT_EQ(tail, expected.substr(expected.size() - 8));
    }
}

TEST(LongLines, TextHideKeepsThemAndTheFrameReadsBack)
{
    TempDir dir;
    const auto lines = longLines();
    std::vector<std::string> carrierLines;
    for (int k = 0; k < 40; ++k) // the frame of a 2-byte file takes about 25 lines
        carrierLines.push_back(lines[static_cast<std::size_t>(k) % lines.size()]);
    writeFile(dir.file("carrier.txt"), crlfText(carrierLines));
    writeFile(dir.file("hi.txt"), std::string("hi"));

    JobState state;
    state.doHide = true;
    state.carrierKind = CarrierKind::Text;
    state.carrierSize = 39;
    state.dataPath = dir.file("hi.txt");
    state.dataFileName = "hi.txt";
    state.originalSize = 2;
    state.carrierPath = dir.file("carrier.txt");
    RecordingServices ui;
    ASSERT_EQ(hideInTextCarrier(hideRequestFor(state), state.cipher, ui), JobResult::Done) << ui.messages.size();

    // Each line is the old one, plus 8 tabs and spaces where it carries a frame byte.
    const auto hidden = readFile(dir.file("carrier.txt"));
    const std::string text(hidden.begin(), hidden.end());
    std::size_t start = 0;
    for (const auto& old : carrierLines) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        EXPECT_TRUE(line == old || (line.size() == old.size() + 8 && line.compare(0, old.size(), old) == 0));
        start = end + 2;
    }

    JobState back;
    back.carrierKind = CarrierKind::Text;
    back.carrierPath = dir.file("carrier.txt");
    ASSERT_EQ(probeCheckValue(back), 42);
    ASSERT_EQ(readHiddenHeader(back, ""), HiddenHeaderOutcome::Done);
    back.dataPath = dir.file("restored");
    ASSERT_EQ(unhideFromTextCarrier(back, ui), JobResult::Done);
    EXPECT_EQ(readFile(dir.file("restored")), std::vector<std::uint8_t>({'h', 'i'}));
}

} // namespace
