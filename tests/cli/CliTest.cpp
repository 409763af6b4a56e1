// Proves what velmoran-cli refuses and how it ends: one file under two names, FIFOs, wrong passwords, small
// carriers, wipes only after success, usage errors with status 2, and the JSON that info prints.

#include "CarrierFiles.h"
#include "CliFolder.h"
#include "MessageIds.h"
#include "Messages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

// A folder with a 24-bit picture that already holds the data file, and an encrypted copy.
struct HiddenFolder : CliFolder {
    std::string carrier = file("photo.bmp");
    std::string vef = file("secret.doc.vef");

    // Hides the data file in the picture and encrypts it to "secret.doc.vef", both with the
    // password file. It throws if either command fails, so no test runs on a half-built fixture.
    HiddenFolder()
    {
        writeFile(carrier, bmpFile(200, 200, 24));
        if (run({"hide", "secret.doc", "photo.bmp", "--password-file", "password"}).exitStatus != 0 ||
            run({"encrypt", "secret.doc", "--password-file", "password"}).exitStatus != 0)
            throw std::runtime_error("fixture: hiding failed");
    }
};

TEST(Cli, OneFileUnderTwoNamesIsRefused)
{
    HiddenFolder f;
    // Each link names an existing file under another spelling, so the CLI must compare the files
    // the names lead to, not the names.
    fs::create_symlink(f.data, f.file("data-link"));
    fs::create_symlink(f.carrier, f.file("carrier-link"));
    fs::create_symlink(f.vef, f.file("vef-link"));
    const auto carrierBytes = readFile(f.carrier);
    const auto vefBytes = readFile(f.vef);
    struct Case {
        std::vector<std::string> args;
        MessageId message;
    };
    // Every case carries --wipe or --force, so a refusal the CLI missed would overwrite or delete
    // one of the three files. The comparisons after the loop catch that.
    const Case cases[] = {
        {{"hide", "secret.doc", "secret.doc", "--wipe", "--no-password"}, msg::kCarrierIsDataFile},
        {{"hide", "secret.doc", "./secret.doc", "--wipe", "--no-password"}, msg::kCarrierIsDataFile},
        {{"hide", "secret.doc", "./data-link", "--wipe", "--no-password"}, msg::kCarrierIsDataFile},
        {{"encrypt", "secret.doc", "-o", "secret.doc", "--force", "--wipe"}, msg::kEncryptedNameIsDataFile},
        {{"encrypt", "secret.doc", "-o", "data-link", "--force", "--wipe"}, msg::kEncryptedNameIsDataFile},
        {{"unhide", "secret.doc.vef", "-o", "secret.doc.vef", "--force", "--password-file", "password"},
         msg::kRestoreIsEncryptedFile},
        {{"unhide", "secret.doc.vef", "-o", "vef-link", "--force", "--password-file", "password"},
         msg::kRestoreIsEncryptedFile},
        {{"unhide", "photo.bmp", "-o", "photo.bmp", "--force", "--wipe", "--password-file", "password"},
         msg::kRestoreIsCarrierFile},
        {{"unhide", "photo.bmp", "-o", "carrier-link", "--force", "--wipe", "--password-file", "password"},
         msg::kRestoreIsCarrierFile},
    };
    for (const Case& c : cases) {
        const CliResult result = f.run(c.args);
        EXPECT_EQ(result.exitStatus, 1) << c.args[0] << " " << c.args.back() << result.err;
        EXPECT_TRUE(saidMessage(result, c.message)) << result.err;
    }
    EXPECT_EQ(readFile(f.data), f.dataBytes);
    EXPECT_EQ(readFile(f.carrier), carrierBytes);
    EXPECT_EQ(readFile(f.vef), vefBytes);
}

TEST(Cli, FifoIsRefusedAtOnce)
{
    CliFolder f;
    writeFile(f.file("photo.bmp"), bmpFile(200, 200, 24));
    // Opening a FIFO for reading blocks until a writer opens it, and nothing here ever writes.
    ASSERT_EQ(::mkfifo(f.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        MessageId message;
    };
    const Case cases[] = {
        {{"hide", "pipe", "photo.bmp", "--no-password"}, msg::kDataFileUnreadable},
        {{"encrypt", "pipe", "--password-file", "password"}, msg::kDataFileUnreadable},
        {{"hide", "secret.doc", "pipe", "--no-password"}, msg::kCarrierNotWritable},
        {{"unhide", "pipe"}, msg::kUnhideFileUnreadable},
        {{"info", "pipe"}, msg::kUnhideFileUnreadable},
    };
    for (const Case& c : cases) {
        // A writer never comes: an open that waited for one would run into the timeout.
        CliOptions options = f.in();
        // A limit of 20 seconds keeps a blocked open from holding the test long, and timedOut then
        // tells the hang apart from a refusal.
        options.timeoutSeconds = 20;
        const CliResult result = runCli(c.args, options);
        EXPECT_FALSE(result.timedOut) << c.args[0];
        EXPECT_EQ(result.exitStatus, 1) << c.args[0] << result.err;
        EXPECT_TRUE(saidMessage(result, c.message)) << result.err;
    }
}

TEST(Cli, WrongPasswordWritesNothing)
{
    HiddenFolder f;
    // With the data file gone, its reappearance would show that unhide restored something under
    // the recorded name.
    fs::remove(f.data);
    writeFile(f.file("wrong"), std::string("Correct horse\n"));
    for (const std::string source : {"photo.bmp", "secret.doc.vef"}) {
        const CliResult result = f.run({"unhide", source, "--password-file", "wrong", "--wipe"});
        EXPECT_EQ(result.exitStatus, 1) << result.err;
        EXPECT_TRUE(saidMessage(result, msg::kWrongPassword)) << result.err;
        EXPECT_FALSE(fs::exists(f.data)) << "nothing restored under the recorded name";
        EXPECT_TRUE(fs::exists(f.file(source))) << "no wipe after a failure";
    }
    // Four entries remain: password, photo.bmp, secret.doc.vef and wrong. So no partial or
    // temporary file was left behind by either failed unhide.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.path()), fs::directory_iterator()), 4);
}

TEST(Cli, RefusedCarrierStaysByteIdentical)
{
    CliFolder f;
    struct Case {
        const char* carrier;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> options;
        MessageId message;
    };
    // Room enough in its colour bytes, but nine in ten are pure black or white, which
    // carry nothing in format 2.
    auto dark = bmpFile(200, 200, 24);
    // From byte 54 on, every tenth byte keeps its value. The nine after it are all 0 or all 255,
    // switching every ten bytes: bytes 55 to 59 become 255, and bytes 61 to 69 become 0.
    for (std::size_t k = 54; k < dark.size(); ++k)
        if (k % 10 != 0)
            dark[k] = k / 10 % 2 == 0 ? 0 : 255;
    // The last case has no message. It is the control that shows format 2 accepts a 200 by 200
    // picture with ordinary colours.
    const Case cases[] = {
        {"small.bmp", bmpFile(20, 20, 24), {}, msg::kCarrierTooSmall},
        {"small.txt", textFile(40), {}, msg::kCarrierTooSmall},
        {"small.dat", rawFile(5000), {"--bits", "32", "--header", "0"}, msg::kUnsupportedCarrierTooSmall},
        {"strong.bmp", bmpFile(60, 60, 24), {"--format", "2"}, msg::kCarrierTooSmall},
        {"dark.bmp", dark, {"--format", "2"}, msg::kCarrierTooSmall},
        // Kinds format 2 does not take.
        {"palette.bmp", bmpFile(200, 200, 8), {"--format", "2", "--no-convert"}, msg::kStrongFormatCarrierUnsupported},
        {"blob.dat",
         rawFile(120000),
         {"--format", "2", "--bits", "16", "--header", "100"},
         msg::kStrongFormatCarrierUnsupported},
        {"roomy.bmp", bmpFile(200, 200, 24), {"--format", "2"}, msg::kNone},
    };
    for (const Case& c : cases) {
        writeFile(f.file(c.carrier), c.bytes);
        // With --wipe and --backup, a refusal that came too late would show up as a missing data
        // file or a "Copy of" file. Both are checked below.
        std::vector<std::string> args = {"hide",     "secret.doc",      c.carrier, "--wipe",
                                         "--backup", "--password-file", "password"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult result = f.run(args);
        // The last case shows that the dark picture's units would be enough.
        if (c.message == msg::kNone) {
            EXPECT_EQ(result.exitStatus, 0) << result.err;
            continue;
        }
        EXPECT_EQ(result.exitStatus, 1) << result.err;
        EXPECT_TRUE(saidMessage(result, c.message)) << result.err;
        // The carrier must match the bytes written before the run, byte for byte.
        EXPECT_EQ(readFile(f.file(c.carrier)), c.bytes);
        EXPECT_FALSE(fs::exists(f.file(std::string("Copy of ") + c.carrier))) << "refused before the backup";
        EXPECT_EQ(readFile(f.data), f.dataBytes);
    }
}

TEST(Cli, WipeOnlyAfterSuccess)
{
    HiddenFolder f;
    // Hiding: the data file goes only when the carrier took it.
    writeFile(f.file("other.bmp"), bmpFile(200, 200, 24));
    // The other picture takes the data, so --wipe removes secret.doc. The unhide below therefore
    // restores to back.doc.
    const CliResult hidden = f.run({"hide", "secret.doc", "other.bmp", "--wipe", "--password-file", "password"});
    EXPECT_EQ(hidden.exitStatus, 0) << hidden.err;
    EXPECT_FALSE(fs::exists(f.data));

    // Unhiding: the source goes only once everything was restored from it.
    const CliResult restored =
        f.run({"unhide", "photo.bmp", "-o", "back.doc", "--wipe", "--password-file", "password"});
    EXPECT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(f.file("back.doc")), f.dataBytes);
    EXPECT_FALSE(fs::exists(f.carrier));

    // A damaged ".vef" fails part way: the source stays.
    auto vefBytes = readFile(f.vef);
    // Cutting the ".vef" to half its length makes the unhide fail after it has started.
    vefBytes.resize(vefBytes.size() / 2);
    writeFile(f.vef, vefBytes);
    const CliResult damaged =
        f.run({"unhide", "secret.doc.vef", "-o", "half.doc", "--wipe", "--password-file", "password"});
    EXPECT_EQ(damaged.exitStatus, 1) << damaged.err;
    // The source keeps its truncated bytes, so --wipe did not remove it.
    EXPECT_EQ(readFile(f.vef), vefBytes);

    // Encrypting.
    const CliResult encrypted = f.run({"encrypt", "back.doc", "--wipe", "--password-file", "password"});
    EXPECT_EQ(encrypted.exitStatus, 0) << encrypted.err;
    EXPECT_FALSE(fs::exists(f.file("back.doc")));
    EXPECT_TRUE(fs::exists(f.file("back.doc.vef")));
}

// A header size that leaves no sample is refused with the range a size may take, before
// anything is written.
TEST(Cli, HeaderSizeBeyondTheCarrierNamesTheRange)
{
    CliFolder f;
    const auto blob = rawFile(60000);
    writeFile(f.file("blob.dat"), blob);
    // A 60000-byte blob with a header of 60000 leaves no sample. The largest header accepted is
    // 59999, which the message names.
    const CliResult result =
        f.run({"hide", "secret.doc", "blob.dat", "--bits", "8", "--header", "60000", "--no-password"});
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_NE(result.err.find("The header size must leave samples in the carrier: give a number from 0 to 59999"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(readFile(f.file("blob.dat")), blob);
}

TEST(Cli, UsageErrorsEndWithStatus2)
{
    CliFolder f;
    writeFile(f.file("palette.bmp"), bmpFile(200, 200, 8));
    writeFile(f.file("blob.dat"), rawFile(60000));
    writeFile(f.file("taken.vef"), std::string("older"));
    // The cases cover no arguments, an unknown command, a missing carrier, a bit count of 12, a
    // bit count without a header, a negative header, conflicting password options, both convert
    // options, an unknown option, headers written as text, hex, exponent or too many digits, and
    // format 3. Each must end with status 2 and a "velmoran-cli: " line.
    const std::vector<std::string> cases[] = {
        {},
        {"conceal", "secret.doc"},
        {"hide", "secret.doc"},
        {"hide", "secret.doc", "blob.dat", "--bits", "12", "--header", "0", "--no-password"},
        {"hide", "secret.doc", "blob.dat", "--bits", "8", "--no-password"},
        {"hide", "secret.doc", "blob.dat", "--header", "-1", "--bits", "8", "--no-password"},
        {"hide", "secret.doc", "palette.bmp", "--no-password", "--password-file", "password"},
        {"hide", "secret.doc", "palette.bmp", "--no-password", "--password-stdin"},
        {"hide", "secret.doc", "palette.bmp", "--convert", "--no-convert", "--no-password"},
        {"hide", "secret.doc", "palette.bmp", "--frobnicate"},
        {"encrypt", "secret.doc", "--password-file", "password", "--password-stdin"},
        {"info", "blob.dat", "--bits", "8", "--header", "x"},
        {"hide", "secret.doc", "blob.dat", "--bits", "8", "--header", "0x2c", "--no-password"},
        {"hide", "secret.doc", "blob.dat", "--bits", "8", "--header", "1e3", "--no-password"},
        {"hide", "secret.doc", "blob.dat", "--bits", "8", "--header", "99999999999999999999", "--no-password"},
        {"encrypt", "secret.doc", "--format", "3", "--password-file", "password"},
    };
    for (const auto& args : cases) {
        const CliResult result = f.run(args);
        // The failure names the last argument, or "no arguments" for the empty case.
        EXPECT_EQ(result.exitStatus, 2) << (args.empty() ? "no arguments" : args.back()) << result.err;
        EXPECT_NE(result.err.find("velmoran-cli: "), std::string::npos);
    }

    // Questions without a terminal to ask on, and without the option that answers them.
    struct Unanswered {
        std::vector<std::string> args;
        MessageId message;
    };
    // Standard input is a file, not a terminal, so each question the CLI would ask becomes a usage
    // error that names the option answering it.
    const Unanswered unanswered[] = {
        {{"hide", "secret.doc", "palette.bmp", "--no-password"}, msg::kCliAnswerConvert},
        {{"hide", "secret.doc", "blob.dat", "--no-password"}, msg::kCliAnswerGeometry},
        {{"hide", "secret.doc", "blob.dat", "--bits", "8", "--header", "0"}, msg::kCliPasswordNeeded},
        {{"unhide", "blob.dat"}, msg::kCliAnswerGeometry},
        // Format 2's only secret is the password.
        {{"hide", "secret.doc", "palette.bmp", "--format", "2", "--no-password"}, msg::kStrongFormatNeedsPassword},
    };
    // None of the five refused runs may change the palette picture.
    const auto pictureBefore = readFile(f.file("palette.bmp"));
    for (const Unanswered& u : unanswered) {
        const CliResult result = f.run(u.args);
        EXPECT_EQ(result.exitStatus, 2) << u.args[2] << result.err;
        EXPECT_TRUE(saidMessage(result, u.message)) << result.err;
    }
    EXPECT_EQ(readFile(f.file("palette.bmp")), pictureBefore);

    // taken.vef already exists and there is no --force, so the overwrite question goes unanswered.
    // The file keeps its five bytes.
    const CliResult taken = f.run({"encrypt", "secret.doc", "-o", "taken.vef", "--password-file", "password"});
    EXPECT_EQ(taken.exitStatus, 2);
    EXPECT_NE(taken.err.find(formatMessage(msg::kCliAnswerOverwrite, "taken.vef")), std::string::npos) << taken.err;
    EXPECT_EQ(readFile(f.file("taken.vef")), std::vector<std::uint8_t>({'o', 'l', 'd', 'e', 'r'}));
}

TEST(Cli, PasswordRulesAndSources)
{
    CliFolder f;
    writeFile(f.file("photo.bmp"), bmpFile(200, 200, 24));
    // "abcd" is four characters, and the CLI refuses it as too short.
    writeFile(f.file("short"), std::string("abcd\n"));
    const CliResult shortOne = f.run({"hide", "secret.doc", "photo.bmp", "--password-file", "short"});
    EXPECT_EQ(shortOne.exitStatus, 1);
    EXPECT_TRUE(saidMessage(shortOne, msg::kPasswordTooShort)) << shortOne.err;

    // A password file that cannot be read ends with status 1 before any ".vef" is written.
    const CliResult missing = f.run({"encrypt", "secret.doc", "--password-file", "no-such-file"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_FALSE(fs::exists(f.file("secret.doc.vef")));

    // The first line without its line break, CR LF included, is the password.
    writeFile(f.file("crlf"), std::string("correct horse\r\nsecond line\r\n"));
    ASSERT_EQ(f.run({"hide", "secret.doc", "photo.bmp", "--password-file", "crlf"}).exitStatus, 0);
    // The password arrives on standard input without a line break and still matches.
    const CliResult restored =
        runCli({"unhide", "photo.bmp", "-o", "back.doc", "--password-stdin"}, f.in("correct horse"));
    EXPECT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(f.file("back.doc")), f.dataBytes);

    // A lone line break gives an empty password, which the CLI reports as such rather than as a
    // wrong password.
    const CliResult empty = runCli({"unhide", "photo.bmp", "-o", "again.doc", "--password-stdin"}, f.in("\n"));
    EXPECT_EQ(empty.exitStatus, 1);
    EXPECT_TRUE(saidMessage(empty, msg::kPasswordEmpty)) << empty.err;
}

TEST(Cli, BackupIsKeptUnlessYes)
{
    CliFolder f;
    const auto picture = bmpFile(200, 200, 24);
    writeFile(f.file("photo.bmp"), picture);
    // "older backup" is 12 bytes, which the size check below relies on.
    writeFile(f.file("Copy of photo.bmp"), std::string("older backup"));

    const CliResult kept = f.run({"hide", "secret.doc", "photo.bmp", "--backup", "--no-password"});
    EXPECT_EQ(kept.exitStatus, 0) << kept.err;
    EXPECT_TRUE(saidMessage(kept, msg::kNoBackupCreated)) << kept.err;
    EXPECT_EQ(readFile(f.file("Copy of photo.bmp")).size(), 12u);

    // The first hide changed photo.bmp, so the original picture is written back before the backup
    // is taken again.
    writeFile(f.file("photo.bmp"), picture);
    const CliResult replaced = f.run({"hide", "secret.doc", "photo.bmp", "--backup", "--yes", "--no-password"});
    EXPECT_EQ(replaced.exitStatus, 0) << replaced.err;
    // With --yes the old copy is replaced by the picture as it was before hiding.
    EXPECT_EQ(readFile(f.file("Copy of photo.bmp")), picture);
}

TEST(Cli, TouchLetsTheDateChange)
{
    CliFolder f;
    writeFile(f.file("photo.bmp"), bmpFile(200, 200, 24));
    const auto oldTime = fs::last_write_time(f.file("photo.bmp")) - std::chrono::hours(24 * 100);
    fs::last_write_time(f.file("photo.bmp"), oldTime);
    // Without --touch the date is kept (as the round-trip tests show). Here it must move past the
    // old time.
    const CliResult result = f.run({"hide", "secret.doc", "photo.bmp", "--touch", "--no-password"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_GT(fs::last_write_time(f.file("photo.bmp")), oldTime);
}

TEST(Cli, InfoJson)
{
    HiddenFolder f;
    const auto carrierSize = static_cast<std::int64_t>(fs::file_size(f.carrier));
    const CliResult result =
        f.run({"info", "photo.bmp", "--json", "--data", "secret.doc", "--password-file", "password"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const auto info = nlohmann::json::parse(result.out);
    EXPECT_EQ(info["kind"], "bitmap");
    EXPECT_EQ(info["bitsPerSample"], 24);
    EXPECT_EQ(info["headerSize"], 64);
    EXPECT_EQ(info["carrierSize"], carrierSize);
    // For the 200 by 200, 24-bit picture, the capacity is the bytes after the 64-byte header
    // divided by 24.
    EXPECT_EQ(info["capacity"], (carrierSize - 64) / 24);
    EXPECT_EQ(info["passwordNeeded"], true);
    EXPECT_EQ(info["hidden"]["name"], "secret.doc");
    EXPECT_EQ(info["hidden"]["size"], 3000);
    // The frame: check value, the name and its 0, the size, one block of 2 + L bytes.
    const auto& data = info["data"];
    // Here the 11 is the ten letters of "secret.doc" and its 0.
    EXPECT_EQ(data["frameLength"].get<std::int64_t>(), 1 + 11 + 4 + 2 + data["compressedSize"].get<std::int64_t>());
    EXPECT_EQ(data["fits"], true);

    // A data file that cannot be measured is refused: no "data" member holds sizes nobody measured.
    const CliResult unmeasured = f.run({"info", "photo.bmp", "--json", "--data", "gone.doc"});
    EXPECT_EQ(unmeasured.exitStatus, 1) << unmeasured.err;
    // The JSON error object still goes to standard output, and the same refusal goes to standard
    // error.
    const auto refused = nlohmann::json::parse(unmeasured.out);
    EXPECT_TRUE(refused.contains("error"));
    EXPECT_FALSE(refused.contains("data"));
    EXPECT_TRUE(saidMessage(unmeasured, msg::kDataFileUnreadable)) << unmeasured.err;

    // A ".vef" without a password shows its kind but not what it holds.
    const auto vef = nlohmann::json::parse(f.run({"info", "secret.doc.vef", "--json"}).out);
    EXPECT_EQ(vef["kind"], "vef");
    EXPECT_EQ(vef["passwordNeeded"], true);
    EXPECT_FALSE(vef.contains("hidden")) << "no password given";

    writeFile(f.file("blob.dat"), rawFile(60000));
    const auto blob = nlohmann::json::parse(f.run({"info", "blob.dat", "--json"}).out);
    EXPECT_EQ(blob["kind"], "unsupported");
    // An unsupported kind has no capacity until a bit count and header size are given.
    EXPECT_TRUE(blob["capacity"].is_null());
    const auto measured =
        nlohmann::json::parse(f.run({"info", "blob.dat", "--json", "--bits", "16", "--header", "100"}).out);
    // (60000 - 100) / 16 gives 3743 in integer division.
    EXPECT_EQ(measured["capacity"], (60000 - 100) / 16);

    const CliResult wrong = runCli({"info", "photo.bmp", "--json", "--password-stdin"}, f.in("wrong password\n"));
    EXPECT_EQ(wrong.exitStatus, 1);
    // The JSON error holds the message text as loaded, while standard error carries the
    // command-line wording of it.
    EXPECT_EQ(nlohmann::json::parse(wrong.out)["error"], loadString(msg::kWrongPassword));
    EXPECT_TRUE(saidMessage(wrong, msg::kWrongPassword)) << wrong.err;
}

TEST(Cli, HelpDescribesEveryOption)
{
    const std::pair<const char*, std::vector<const char*>> commands[] = {
        {"hide",
         {"--no-password", "--wipe", "--backup", "--yes", "--touch", "--convert", "--no-convert", "--bits", "--header",
          "--password-file", "--password-stdin", "--quiet"}},
        {"encrypt", {"--output", "--wipe", "--force", "--password-file", "--password-stdin", "--quiet"}},
        {"unhide", {"--output", "--wipe", "--force", "--bits", "--header", "--password-file", "--password-stdin"}},
        {"info", {"--data", "--json", "--bits", "--header", "--password-file", "--password-stdin"}},
    };
    // run and in are const, so a const folder is enough.
    const CliFolder f;
    for (const auto& [command, options] : commands) {
        // Each command's help goes to standard output with status 0 and must mention every listed
        // option.
        const CliResult result = f.run({command, "--help"});
        EXPECT_EQ(result.exitStatus, 0);
        for (const char* option : options)
            EXPECT_NE(result.out.find(option), std::string::npos) << command << " " << option;
    }
    const CliResult top = f.run({"--help"});
    EXPECT_EQ(top.exitStatus, 0);
    for (const char* command : {"hide", "encrypt", "unhide", "info"})
        EXPECT_NE(top.out.find(command), std::string::npos);
}

} // namespace
// A PNG and a FLAC carrier: kind, width and capacity in samples, a round trip through the
// commands, and a palette picture that --no-convert leaves unusable.
TEST(Cli, PngAndFlacCarriers)
{
    CliFolder f;
    struct Case {
        const char* source;
        const char* name;
        const char* kind;
        int bits;
        std::int64_t samples;
    };
    // The PNG is 32 by 32 RGB at 8 bits, so 3072 samples and a capacity of 384. The FLAC's 24000
    // samples give a capacity of 3000.
    const Case cases[] = {
        {"pngsuite/basn2c08.png", "photo.png", "png", 8, 32 * 32 * 3},
        {"../flac/stereo-16bit.flac", "song.flac", "flac", 16, 24000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(vectorPath(c.source), f.file(c.name));
        const auto info = nlohmann::json::parse(f.run({"info", c.name, "--json"}).out);
        EXPECT_EQ(info["kind"], c.kind);
        EXPECT_EQ(info["bitsPerSample"], c.bits);
        EXPECT_EQ(info["carrierSize"], c.samples);
        EXPECT_EQ(info["carrierSizeUnit"], "samples");
        EXPECT_EQ(info["capacity"], c.samples / 8);

        // The 22-byte note fits both carriers.
        writeFile(f.file("note.txt"), std::string("a short note to carry\n"));
        const CliResult hidden = f.run({"hide", "note.txt", c.name, "--no-password"});
        ASSERT_EQ(hidden.exitStatus, 0) << hidden.err;
        // The note was hidden without a password, so unhide needs no password option.
        const CliResult restored = f.run({"unhide", c.name, "-o", "back.txt"});
        ASSERT_EQ(restored.exitStatus, 0) << restored.err;
        EXPECT_EQ(readFile(f.file("back.txt")), readFile(f.file("note.txt")));
        // Removing back.txt lets the next case write it again without -f. An existing output would
        // otherwise stop the run on the overwrite question.
        fs::remove(f.file("back.txt"));
    }

    fs::copy_file(vectorPath("pngsuite/basn3p08.png"), f.file("palette.png"));
    const auto before = readFile(f.file("palette.png"));
    // A palette PNG with --no-convert cannot be used: the run fails and names the reason.
    const CliResult kept = f.run({"hide", "secret.doc", "palette.png", "--no-password", "--no-convert"});
    EXPECT_NE(kept.exitStatus, 0);
    EXPECT_TRUE(saidMessage(kept, msg::kCliPngNotConverted)) << kept.err;
    // The refused picture stays byte for byte as it was.
    EXPECT_EQ(readFile(f.file("palette.png")), before);
}

} // namespace velmoran::test
