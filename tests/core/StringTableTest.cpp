// Proves that the string table stays sorted with unique numbers, holds the system's texts exactly, answers an
// unknown number with an empty text, and that every printf-style entry formats with the arguments its name documents.
#include "StringTable.h"
#include "MessageIds.h"
#include "Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace velmoran;

namespace {

// The number of %s and %i conversions in `text`; -1 for a '%' that starts neither of them nor "%%".
int conversionCount(const std::string& text)
{
    int count = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%')
            continue;
        // A '%' as the very last character has nothing after it to read, so the text is refused
        // with -1 instead of being read past its end; "50%" gives -1.
        if (k + 1 == text.size())
            return -1;
        // The pre-increment steps over the letter after '%', so in "%%s" the second '%' is taken
        // as the escape and the 's' is then read as an ordinary character: the count stays 0.
        const char conversion = text[++k];
        if (conversion == '%')
            continue;
        // Any other character after '%' returns -1 at once, whether a letter such as the 'd' of
        // "%d" or a width such as the '5' of "%5i".
        if (conversion != 's' && conversion != 'i')
            return -1;
        // Example: "now %i bytes, compressed by %i%%" counts 2, one for each %i, while the closing
        // "%%" adds nothing.
        ++count;
    }
    return count;
}

TEST(StringTable, NumbersAreSortedAndUnique)
{
    const std::vector<MessageId> ids = stringTableIds();
    // Stopping on an empty table matters, because an empty list would pass the loop below without
    // a single check.
    ASSERT_FALSE(ids.empty());
    // Strict less-than between each pair of neighbours catches both a swap and a repeated number:
    // two entries numbered 105 fail, since 105 < 105 is false.
    for (std::size_t k = 1; k < ids.size(); ++k)
        EXPECT_LT(messageNumber(ids[k - 1]), messageNumber(ids[k]))
            << "entry " << ids[k] << " follows entry " << ids[k - 1];
}

TEST(StringTable, EveryEntryIsFoundByItsNumber)
{
    for (const MessageId id : stringTableIds()) {
        // kFinishBottomLine is the one entry allowed an empty text; every other entry must load
        // something, which tells a found entry apart from the empty answer an unknown number gets.
        if (id == msg::kFinishBottomLine)
            EXPECT_EQ(loadString(id), "") << "the finish pages' bottom line is meant to stay blank";
        else
            EXPECT_NE(loadString(id), "") << "entry " << id;
    }
}

TEST(StringTable, SpotEntriesHoldTheSystemsExactTexts)
{
    struct Spot {
        MessageId id;
        const char* text;
    };
    // Each text is compared whole, including its "\n" breaks; the doubled "%%" in
    // kSummaryHideCompressed stays doubled because loadString returns the raw text without
    // formatting it.
    const Spot spots[] = {
        {msg::kAppTitle, "Velmoran for Windows 95/98/NT"},
        {msg::kAskConvert4BitBitmap,
         "This BMP/DIB file has too few colors. It must be in at least 8 bit format (256 colors), the 24 bit format "
         "(16.7 M colors) is recommended.\nRemember that if you selected the option \"Backup carrier file\" the backup "
         "will be created after the conversion has been done.\nShould the file be converted to 24 bit?"},
        {msg::kCarrierOpenFailed, "Carrier file can not be opened."},
        {msg::kSummaryClosing, "\nClick 'Next' to start the process or 'Cancel' to abort."},
        {msg::kSummaryBits, " Bits)"},
        {msg::kBackupPrefix, "Copy of "},
        {msg::kAskOverwriteBackup,
         "A backup file already exists. Should it be overwritten?\nIf you choose 'No' no backup will be created."},
        {msg::kSummaryHideCompressed,
         "Velmoran will hide the file '%s' (original size of %i bytes, now %i bytes, compressed by %i%%) inside the "},
        {msg::kFinishBottomLine, ""},
        {msg::kDecompressionError, "Decompression error"},
        {msg::kAnalyzingCarrier, "Ananlyzing and identifying carrier file..."},
        {msg::kStepFinished, "Finished."},
        {msg::kSummaryNameClose, "'.\n\n"},
        {msg::kUnhideSourceOpenFailed,
         "The file to unhide/dencrypt can not be opened.\nTry using the 'Browse' button to choose a correct filename."},
        {msg::kOnlineButton, "Velmoran online"},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(loadString(spot.id), spot.text) << "entry " << spot.id;
}

TEST(StringTable, UnknownNumbersGiveAnEmptyText)
{
    const std::vector<MessageId> ids = stringTableIds();
    // Neighbours of real entries catch a lookup that settles on the nearest number.
    const int unknown[] = {
        INT_MIN, -1, 0, 104, 106, 239, 241, 999, 1000, messageNumber(ids.front()) - 1, messageNumber(ids.back()) + 1,
        INT_MAX};
    // MessageId{number} builds an id straight from a raw int, so numbers that have no named
    // constant can be looked up too.
    for (const int number : unknown)
        EXPECT_EQ(loadString(MessageId{number}), "") << "number " << number;
    EXPECT_EQ(loadString(msg::kNone), "") << "no message has no text";
}

// One printf-style entry to check: argumentCount must equal the conversions in its raw text,
// format yields the filled-in text, and expectedPart must appear inside that text.
struct FormatCase {
    MessageId id;
    int argumentCount;
    // A std::function lets cases with different argument types share one vector, and formatting
    // waits until the test calls it.
    std::function<std::string()> format;
    std::string expectedPart;
};

template <typename... Args> FormatCase formatCase(MessageId id, std::string expectedPart, Args... args)
{
    // sizeof...(Args) counts the arguments actually passed, so the expected count comes from the
    // call itself: formatCase(msg::kSampleWidthUnsupported, "...", 12) gets argumentCount 1. [=]
    // copies id and every argument into the lambda.
    return {id, static_cast<int>(sizeof...(Args)), [=] { return formatMessage(id, args...); }, std::move(expectedPart)};
}

// Every printf-style entry with the arguments named beside it in MessageIds.h.
std::vector<FormatCase> formatCases()
{
    // The sizes agree with each other: 400 bytes left of 1000 is a saving of 600, which is the 60
    // percent the compressed summaries must print.
    const std::int32_t originalSize = 1000;
    const std::int32_t compressedSize = 400;
    const std::int32_t percent = 60;
    // Each expectedPart is a piece of the filled-in text that shows where the arguments landed;
    // kAboutVersion given 1 and 5 must read "Version 1.5".
    return {
        formatCase(msg::kVefVersionUnsupported,
                   "version 1.1. This version of Velmoran is able to decrypt the VEF format version 1.0. Please", 1, 1,
                   1, 0),
        formatCase(msg::kAboutVersion, "Velmoran for Windows 95/98/NT\nVersion 1.5", 1, 5, ""),
        formatCase(msg::kAboutBuiltOn, ", built on Jul 29 1998 @ 10:50:17 ", "Jul 29 1998", "10:50:17"),
        formatCase(msg::kAskHideInUnsupported, "\nReally hide data within C:\\DATA\\RAW.DAT?", "C:\\DATA\\RAW.DAT"),
        formatCase(msg::kSummaryHideUncompressed,
                   "Velmoran will hide the file 'a.txt' (size of 1000 bytes, could not be compressed) inside the ",
                   "a.txt", originalSize),
        formatCase(msg::kSummaryHideCompressed,
                   "'report.doc' (original size of 1000 bytes, now 400 bytes, compressed by 60%) inside the ",
                   "report.doc", originalSize, compressedSize, percent),
        formatCase(msg::kSummaryEncryptUncompressed,
                   "'a.txt' (size of 1000 bytes, could not be compressed) to the file 'a.txt.VEF'\n\n", "a.txt",
                   originalSize, "a.txt.VEF"),
        formatCase(msg::kSummaryEncryptCompressed, "now 400 bytes, compressed by 60%) to the file 'report.doc.VEF'\n\n",
                   "report.doc", originalSize, compressedSize, percent, "report.doc.VEF"),
        formatCase(msg::kAskUnhideFromUnsupported, "\nReally open C:\\DATA\\RAW.DAT?", "C:\\DATA\\RAW.DAT"),
        formatCase(msg::kSummaryDecrypt, "Velmoran will decrypt data from 'x.vef' to 'report.doc'.\n\n", "x.vef",
                   "report.doc"),
        formatCase(msg::kSummaryUnhide,
                   "Velmoran will unhide data from inside the carrier file 'HOLIDAY.BMP' to 'report.doc'\n\n",
                   "HOLIDAY.BMP", "report.doc"),
        formatCase(msg::kWriteFailed, "/tmp/out.bin", "/tmp/out.bin", "No space left on device"),
        formatCase(msg::kReadFailed, "/tmp/in.bin", "/tmp/in.bin", "Input/output error"),
        formatCase(msg::kCarrierReplaceFailed, "Permission denied", "Permission denied"),
        formatCase(msg::kSampleWidthUnsupported, "with 12 bits per sample", 12),
        formatCase(msg::kCarrierUnusable, "\"/tmp/a.png\" cannot be used: bad CRC.", "/tmp/a.png", "bad CRC"),
        formatCase(msg::kNoRoomForCarrierCopy, "in \"/tmp\" for the new copy of the carrier file (4096 bytes)", "/tmp",
                   "4096"),
        formatCase(msg::kCreateFailed, "create \"/tmp/x/y.txt\" (No such file or directory)", "/tmp/x/y.txt",
                   "No such file or directory"),
        formatCase(msg::kRestoreKeptIncomplete, "kept in \"keep.txt.incomplete\";", "keep.txt.incomplete"),
        formatCase(msg::kTextLinesEndAt, "before line 12 of this text", "12"),
        formatCase(msg::kCliCannotOpen, "cannot open a.bmp: Permission denied", "a.bmp", "Permission denied"),
        formatCase(msg::kCliCannotCreate, "cannot create /x/y.txt: No such file or directory", "/x/y.txt",
                   "No such file or directory"),
        formatCase(msg::kWipeWriteFailed, "\"/tmp/a\" could not be overwritten (Input/output error)", "/tmp/a",
                   "Input/output error"),
        formatCase(msg::kWipeDeleteFailed, "\"/tmp/a\" was overwritten but could not be deleted (Busy)", "/tmp/a",
                   "Busy"),
        formatCase(msg::kCarrierTimesNotRestored, "of \"/tmp/a.bmp\" could not", "/tmp/a.bmp"),
        formatCase(msg::kInvalidPngFile, "valid PNG file (bad CRC)", "bad CRC"),
        formatCase(msg::kInvalidFlacFile, "carry data (8 channels)", "8 channels"),
        formatCase(msg::kPngConversionFailed, "converting PNG file (out of memory)", "out of memory"),
        formatCase(msg::kCliPasswordUnreadable, "read from \"pw.txt\".", "pw.txt"),
        formatCase(msg::kCliPasswordTooLong, "longer than 4096 bytes", 4096),
        formatCase(msg::kCliAnswerOverwrite, "\"out.bin\" already exists", "out.bin"),
        formatCase(msg::kCliHeaderSizeNotANumber, "\"0x2c\" is not a number", "0x2c"),
        formatCase(msg::kCliHeaderSizeBeyondCarrier, "from 0 to 999 (the carrier \"raw.dat\" is 1000 bytes long)",
                   "999", "raw.dat", "1000"),
        formatCase(msg::kUnhideNotFinished, "the file 'keep.txt' is incomplete", "keep.txt"),
        formatCase(msg::kDetectLine, "Standard LSB tests: would be flagged", "would be flagged"),
        formatCase(msg::kDetectLineWithDetail, "tests: suspicious (SPA 0.10)", "suspicious", "SPA 0.10"),
        formatCase(msg::kDetectRateChange, "SPA 0.10 \u2192 1.00 in the green channel", "SPA", "0.10", "1.00", "green"),
        formatCase(msg::kDetectRate, "SPA 0.10 in the green channel", "SPA", "0.10", "green"),
        formatCase(msg::kDetectTextChange, "tabs or spaces 0% \u2192 100%", "0%", "100%"),
        formatCase(msg::kDetectTextShare, "2% of the lines", "2%"),
        formatCase(msg::kDetectReadFailed, "could not read \"a.wav\".", "a.wav"),
        formatCase(msg::kDetectPictureBefore, "Before: lowest bits of the red channel", "red"),
        formatCase(msg::kDetectPictureAfter, "After: lowest bits of the red channel", "red"),
    };
}

TEST(StringTable, PrintfEntriesFormatWithTheirDocumentedArguments)
{
    for (const FormatCase& c : formatCases()) {
        // SCOPED_TRACE labels every failure inside this loop with the entry's number, since the
        // checks below do not name it themselves.
        SCOPED_TRACE("entry " + std::to_string(messageNumber(c.id)));
        // The raw text must hold exactly as many %s and %i as the call passes; kCreateFailed is
        // given two strings, so its text must hold two conversions.
        EXPECT_EQ(conversionCount(loadString(c.id)), c.argumentCount);
        std::string text;
        // Because formatting runs inside EXPECT_NO_THROW, a throw from formatMessage is recorded
        // as a failure and the loop goes on to the next case.
        EXPECT_NO_THROW(text = c.format());
        EXPECT_NE(text.find(c.expectedPart), std::string::npos) << text;
    }
}

// A text whose conversions do not match the arguments its callers pass throws at run time,
// inside whatever event handler shows it: every entry that takes arguments is formatted here.
TEST(StringTable, EveryTextWithConversionsHasAFormatCase)
{
    // The cases are built once outside the loop, because formatCases builds every one of them
    // afresh on each call.
    const std::vector<FormatCase> cases = formatCases();
    for (const MessageId id : stringTableIds()) {
        const int conversions = conversionCount(loadString(id));
        // A -1 fails here and, being nonzero, still goes on to the coverage check, so a malformed
        // entry that has no case is reported twice.
        EXPECT_GE(conversions, 0) << "entry " << id << " holds a '%' that is no %s, %i or %%";
        if (conversions == 0)
            continue;
        // Coverage is checked by id alone; whether a case's arguments fit its text is the job of
        // the previous test.
        const bool covered = std::any_of(cases.begin(), cases.end(), [id](const FormatCase& c) { return c.id == id; });
        EXPECT_TRUE(covered) << "entry " << id << " takes arguments but has no format case";
    }
}

} // namespace
