/*
 * Prepares the inputs of the unhide tests outside the wizard and walks the wizard to the
 * restore-name page. SetUp writes a data file into an "orig" subfolder. The hiddenIn and
 * encryptedAs helpers turn that data file into a carrier or an encrypted file through runHide,
 * with a RecordingServices in place of the GUI, and fail the test when the job is not done.
 * identified reads back how a file is recognised as a carrier. toRestoreName assumes a started
 * wizard.
 */
#include "UnhideHarness.h"

#include "CarrierIdentification.h"

#include <filesystem>

namespace velmoran::test {
namespace {

// Index k holds the radio for 8 * (k + 1) bits: 8, 16, 24, 32.
constexpr const char* kBitsRadios[] = {"bits8Radio", "bits16Radio", "bits24Radio", "bits32Radio"};

} // namespace

void UnhideTest::SetUp()
{
    WizardTest::SetUp();
    // The original sits one folder down, so a restore to "report.doc" in the test folder itself
    // writes a new file rather than the original.
    std::filesystem::create_directory(dir.file("orig"));
    data = mixedData(3000);
    dataPath = dir.file("orig/report.doc");
    writeFile(dataPath, data);
}

// Runs identification on an empty JobState with only the path set, and returns the kind, bits and
// header size it stored; a false result fails the test.
Carrier UnhideTest::identified(const std::string& path)
{
    JobState s;
    s.carrierPath = path;
    RecordingServices ui;
    EXPECT_TRUE(identifyAndHandleCarrierFile(s, ui, true)) << path;
    return Carrier{s.carrierKind, s.carrierBits, s.carrierHeaderSize};
}

std::string UnhideTest::hiddenIn(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                 const Carrier& carrier, const std::string& password)
{
    const std::string path = dir.file(name);
    writeFile(path, bytes);
    RecordingServices ui;
    EXPECT_EQ(runHide(carrier, path, dataPath, password, ui), JobResult::Done) << name;
    return path;
}

// The bytes are written here first because identification reads the file; the other overload then
// writes the same bytes again before hiding.
std::string UnhideTest::hiddenIn(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                 const std::string& password)
{
    writeFile(dir.file(name), bytes);
    return hiddenIn(name, bytes, identified(dir.file(name)), password);
}

std::string UnhideTest::encryptedAs(const std::string& name, const std::string& password)
{
    const std::string path = dir.file(name);
    RecordingServices ui;
    // With the encrypted-file kind the path is where runHide writes its output; nothing is written
    // there beforehand.
    EXPECT_EQ(runHide(Carrier{CarrierKind::EncryptedFile, 0, 0}, path, dataPath, password, ui), JobResult::Done) << name;
    return path;
}

void UnhideTest::toRestoreName(const std::string& source, const std::string& password, bool wipe,
                               const Carrier* geometry)
{
    toUnhideFile();
    fillUnhideFile(source, wipe);
    // An unsupported file brings up a question before its geometry page, and an empty script
    // answers No, so the Yes is queued only when geometry is given.
    if (geometry)
        modal().answers = {Answer::Yes};
    next();
    if (geometry) {
        ASSERT_EQ(active(), page::kUnhideGeometry);
        for (int choice = 0; choice < 4; ++choice) {
            // For example, 16 bits matches choice 1 and clicks "bits16Radio"; any other value
            // clicks none, leaving the page's own choice.
            if (geometry->bits == 8 * (choice + 1))
                click(kBitsRadios[choice]);
        }
        type("headerSizeEdit", std::to_string(geometry->headerSize));
        next();
    }
    ASSERT_EQ(active(), page::kUnhidePassword);
    type("passwordEdit", password);
    next();
    ASSERT_EQ(active(), page::kRestoreName);
}

} // namespace velmoran::test
