// Proves that a frame cut short anywhere - in the ".vef" header, the check value, the
// name, the size, a block length or block data, of the first or the second block - is
// refused by the header reader or by the unhide job with exactly one message, for a
// ".vef", a text carrier and a sample carrier alike.
#include "FrameBuilder.h"
#include "HeaderReader.h"
#include "HostileFiles.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "TempDir.h"
#include "UnhideJobs.h"
#include "VefFormat.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmoran;
using namespace velmoran::test;

namespace {

const std::string kPassword = "pw123";

// Two blocks (a full chunk and a short one) that compress to a few bytes each, so that
// the frame is short enough to be cut at every one of its bytes.
Bytes twoChunks()
{
    Bytes data(10000, 'a');
    for (const char c : std::string("tail!"))
        data.push_back(static_cast<std::uint8_t>(c));
    return data;
}

Bytes frame(bool vefHeader)
{
    const Bytes data = twoChunks();
    FrameBuilder f(kPassword, vefHeader);
    f.name("data.bin").size(static_cast<std::uint32_t>(data.size()));
    f.block(Bytes(data.begin(), data.begin() + 10000)).block(Bytes(data.begin() + 10000, data.end()));
    return f.bytes();
}

// Reads `source` the way the unhide pages and driver do; the outcome as the one message that
// says why nothing or not everything was restored (msg::kNone when everything was). Anything
// else than such a message, or a restore that says nothing, fails the test here.
MessageId unhide(JobState& state, const std::string& out)
{
    if (state.carrierKind == CarrierKind::EncryptedFile &&
        checkVefHeader(state.carrierPath).status != VefHeaderStatus::Valid)
        return msg::kNotAVefFile;
    state.doEncrypt = true;
    switch (readHiddenHeader(state, kPassword)) {
    case HiddenHeaderOutcome::Done:
        break;
    case HiddenHeaderOutcome::Damaged:
        return msg::kDamagedOrWrongPassword;
    case HiddenHeaderOutcome::WrongPassword:
        return msg::kWrongPassword;
    default:
        ADD_FAILURE() << "the head of the frame could not be read at all";
        return msg::kNone;
    }
    state.dataPath = out;
    RecordingServices ui;
    JobResult job = JobResult::Failed;
    if (state.carrierKind == CarrierKind::EncryptedFile)
        job = decryptFromFile(state, ui);
    else if (state.carrierKind == CarrierKind::Text)
        job = unhideFromTextCarrier(state, ui);
    else
        job = unhideFromBinaryCarrier(state, ui);
    // What a failed restore kept goes, so that the next cut starts clean.
    const bool keptWhatItSaid = state.incompletePath.empty() || std::filesystem::remove(state.incompletePath);
    if (job == JobResult::Done) {
        EXPECT_TRUE(ui.messages.empty()) << "a restore that ran to its end showed " << ui.messages[0].id;
        return msg::kNone;
    }
    // A failure says why; when something was restored, it then says where that is kept.
    const std::size_t expected = state.incompletePath.empty() ? 1 : 2;
    EXPECT_TRUE(keptWhatItSaid) << "the part said to be kept is not at " << state.incompletePath;
    EXPECT_EQ(ui.messages.size(), expected);
    if (ui.messages.empty())
        return msg::kNone;
    if (expected == 2 && ui.messages.size() == 2) {
        EXPECT_EQ(ui.messages[1].id, msg::kRestoreKeptIncomplete);
    }
    return ui.messages[0].id;
}

JobState stateFor(CarrierKind kind, const std::string& path)
{
    JobState state;
    state.carrierKind = kind;
    state.carrierPath = path;
    state.isEncryptedFile = kind == CarrierKind::EncryptedFile;
    state.carrierBits = kind == CarrierKind::Unsupported ? 8 : 0;
    return state;
}

void expectRefused(MessageId outcome, const std::string& where)
{
    EXPECT_TRUE(outcome == msg::kDamagedOrWrongPassword || outcome == msg::kNotAVefFile)
        << where << ": outcome " << outcome;
}

TEST(CutFrames, VefCutAtEveryByte)
{
    TempDir dir;
    const Bytes whole = frame(true);
    JobState full = stateFor(CarrierKind::EncryptedFile, dir.file("whole.vef"));
    writeFile(full.carrierPath, whole);
    ASSERT_EQ(unhide(full, dir.file("out")), msg::kNone);
    ASSERT_EQ(readFile(dir.file("out")), twoChunks());
    for (std::size_t n = 0; n < whole.size(); ++n) {
        JobState state = stateFor(CarrierKind::EncryptedFile, dir.file("cut.vef"));
        writeFile(state.carrierPath, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        const MessageId outcome = unhide(state, dir.file("out"));
        expectRefused(outcome, "cut at " + std::to_string(n));
        EXPECT_EQ(outcome == msg::kNotAVefFile, n < 24) << n;
    }
}

TEST(CutFrames, TextCarrierCutAfterEveryLine)
{
    TempDir dir;
    const Bytes bare = frame(false);
    const std::string whole = textCarrier(bare, 0);
    JobState full = stateFor(CarrierKind::Text, dir.file("whole.txt"));
    writeFile(full.carrierPath, whole);
    ASSERT_EQ(unhide(full, dir.file("out")), msg::kNone);
    ASSERT_EQ(readFile(dir.file("out")), twoChunks());
    std::size_t end = 0;
    for (std::size_t line = 0; line + 1 < bare.size(); ++line) {
        end = whole.find("\r\n", end) + 2;
        JobState state = stateFor(CarrierKind::Text, dir.file("cut.txt"));
        writeFile(state.carrierPath, whole.substr(0, end));
        expectRefused(unhide(state, dir.file("out")), "after line " + std::to_string(line));
    }
}

TEST(CutFrames, SampleCarrierCutAtEveryByte)
{
    TempDir dir;
    const Bytes bare = frame(false);
    const Bytes whole = sampleCarrier(bare, 0, 0);
    JobState full = stateFor(CarrierKind::Unsupported, dir.file("whole.dat"));
    writeFile(full.carrierPath, whole);
    ASSERT_EQ(unhide(full, dir.file("out")), msg::kNone);
    ASSERT_EQ(readFile(dir.file("out")), twoChunks());
    for (std::size_t n = 0; n < whole.size(); ++n) {
        JobState state = stateFor(CarrierKind::Unsupported, dir.file("cut.dat"));
        writeFile(state.carrierPath, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        expectRefused(unhide(state, dir.file("out")), "cut at " + std::to_string(n));
    }
}

} // namespace
