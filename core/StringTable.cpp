/*
 * Keeps every text the program shows in one constant table keyed by string-table number, and looks
 * entries up by that number. The texts range from wizard labels and file-dialog filters to job
 * messages and command-line errors. Many are printf-style templates (%s, %i, %%) that loadString
 * returns exactly as written; formatMessage fills them in, so an entry's directives must fit the
 * arguments its callers pass. loadString bisects the table, which the compile-time order check
 * guards, and stringTableIds lists every number in table order. Nothing here changes after
 * compilation.
 */
#include "StringTable.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace velmoran {
namespace {

// One table row: the number a MessageId stands for, and its text. Both members are literal types,
// so the whole table is a constexpr array laid down by the compiler, with no start-up work and no
// heap use. That is also what lets std::is_sorted check the row order inside a static_assert. The
// string_view members point at string literals, which live for the whole run of the program, so a
// view taken from the table never dangles. A view also carries its length, so copying it out needs
// no scan for a terminating zero.
struct Entry {
    // The table's key, compared as a plain int in both the order check and lookups. The check uses
    // a strict less-than, so it lets two equal numbers stand side by side. lower_bound would then
    // find only the first of them, and the second could be seen only through stringTableIds.
    // Numbers need not be consecutive: the gaps between groups, such as between 240 and 1001 or
    // between 1093 and 1100, simply hold no entry.
    int id;
    std::string_view text;
};

// Sorted by number.
constexpr Entry kTable[] = {
    {105, "Velmoran for Windows 95/98/NT"},
    {110, "This BMP/DIB file has too few colors. It must be in at least 8 bit format (256 colors), the 24 bit format "
          "(16.7 M colors) is recommended.\nRemember that if you selected the option \"Backup carrier file\" the "
          "backup will be created after the conversion has been done.\nShould the file be converted to 24 bit?"},
    {112, "This BMP/DIB file is in 8 bit format (256 colors). It is possible to hide data in such a file, though it "
          "is not recommended. It is strongly recommended to convert this BMP/DIB file to 24 bit format (16.7 M "
          "colors).\nRemember that if you selected the option \"Backup carrier file\" the backup will be created "
          "after the conversion has been done.\nShould the file be converted to 24 bit?"},
    {121, "The chosen file to unhide/decrypt is in VEF format version %i.%i. This version of Velmoran is able to "
          "decrypt the VEF format version %i.%i. Please upgrade."},
    {122, "This file is not a Velmoran Encrypted File."},
    {124, "Carrier file can not be opened."},
    {125, "Velmoran for Windows 95/98/NT\nVersion %i.%i%s"},
    {128, ", built on %s @ %s "},
    {129, "It is not possible to display this file. Probably there is no application associated to the extension of "
          "the filename.\n"},
    {130, "You did not enter a filename for the encrypted file.\n"
          "Try using the 'Browse' button to choose a correct filename."},
    {131, "The file to encrypt and the filename of the Velmoran Encrypted File are identical.\n"
          "Try using the 'Browse' button to choose a correct filename."},
    {132, "The file you entered already exists.\nOverwrite?"},
    {133, "Compressing data..."},
    {135, "Select a filename for the encrypted file"},
    {137, "Open file to hide and/or encrypt"},
    {138, "The file to hide/encrypt can not be opened.\nTry using the 'Browse' button to choose a correct filename."},
    {139, "This file contains no data (0 byte)."},
    {140, "You did not enter a file to hide/encrypt.\nTry using the 'Browse' button to choose a correct filename."},
    {141, "Choose a password to encrypt the hidden information."},
    {142, "Choose a password for encryption. Data will not be hidden."},
    {143, "The password you chose is shorter than 5 characters.\nUse passwords with at least 5 characters."},
    {144, "The passwords are not identical.\nRemember: The password fields are case-sensitive."},
    {146, "Open carrier file"},
    {147, "This carrier file can not be opened for writing.\nTry using the 'Browse' button to choose a correct "
          "filename. Note that the file must not be write-protected."},
    {148, "The carrier file and the file to hide are identical.\n"
          "Try using the 'Browse' button to choose a correct filename. Note that the file must not be "
          "write-protected or already opened in another task."},
    {149, "The carrier file is to small to hide the file you selected inside.\n"
          "You have to choose a larger carrier file."},
    {150, "This file could not be identified as a supported carrier file (BMP, DIB, WAV, VOC, text, or HTML). If you "
          "go on Velmoran will try to hide data within this file but you'll need to enter some information on this "
          "file. This method is NOT recommended.\nReally hide data within %s?"},
    {151, "You did not enter a carrier filename.\nTry using the 'Browse' button to choose a correct filename."},
    {173, "Could not run Explorer."},
    {174, "Close"},
    {177, "Carrier file could not be wiped."},
    {180, "Error (compression)"},
    {187, "\nClick 'Next' to start the process or 'Cancel' to abort."},
    {189, "The size of the file header you entered is not valid.\n"
          "It must be at least 0 byte and not larger than the size of the carrier file."},
    {190, "You did not enter a filename for unhidden data.\nTry using the 'Browse' button to choose a correct "
          "filename."},
    {191, "This file could not be created."},
    {194, "Select a filename for the file being restored"},
    {195, "The Velmoran Encrypted File and the file to restore the data to are identical.\n"
          "Try using the 'Browse' button to choose a correct filename."},
    {196, "The carrier file and the file to restore the data to are identical.\n"
          "Try using the 'Browse' button to choose a correct filename."},
    {201, "It is not possible to cancel this process at this time."},
    {202, "Could not send mail."},
    {203, "VOC file (Creative Voice File, "},
    {204, " Bits)"},
    {205, "WAV file (Wave, "},
    {206, "BMP/DIB file (Bitmap, "},
    {207, "ASCII text file"},
    {208, "file of an unsupported format ("},
    {209, " Bytes of header)"},
    {210, "- Hidden data inside ASCII text files can be detected.\n"},
    {211, "- You don't use the encryption feature. If the file you want to hide is not already encrypted this is "
          "VERY insecure.\n"},
    {212, "- The file you want to hide will NOT be wiped from your hard disk.\n"},
    {213, "- The carrier file will NOT be backed up.\n"},
    {214, "- The carrier file will be backed up. This can be insecure.\n"},
    {215, "Compressing and encrypting data..."},
    {216, "Compressing, hiding, and encrypting data..."},
    {217, "Compressing and hiding data..."},
    {218, "Copy of "},
    {219, "A backup file already exists. Should it be overwritten?\nIf you choose 'No' no backup will be created."},
    {220, "Backup file could not be created."},
    {221, "No backup file will be created."},
    {222, "File to hide could not be wiped."},
    {223, "The file to encrypt could not be opened."},
    {224, "The Velmoran Encrypted File could not be created."},
    {225, "The data file could not be opened."},
    {226, "The carrier file could not be opened for reading."},
    {227, "The carrier file could not be opened for writing."},
    {228, "Tempfile could not be opened"},
    {229, "File to hide could not be opened"},
    {230, "Velmoran will hide the file '%s' (size of %i bytes, could not be compressed) inside the "},
    {231, "Velmoran will hide the file '%s' (original size of %i bytes, now %i bytes, compressed by %i%%) inside the "},
    {232, "Velmoran will encrypt the file '%s' (size of %i bytes, could not be compressed) to the file '%s'\n\n"},
    {233, "Velmoran will encrypt the file '%s' (original size of %i bytes, now %i bytes, compressed by %i%%) to the "
          "file '%s'\n\n"},
    {234, "You did not enter a value for the size of the file header.\nSee help for details."},
    {235, "Checking if carrier file is large enough to hide data inside..."},
    {236, "The carrier file is to small to hide the file you selected inside.\n"
          "Return to the previous page by pressing the 'Back' button and choose a larger carrier file."},
    {240, ""},

    {1001, "Decompression error"},
    {1002, "File to restore can not be opened"},
    {1003, "At least one line in this text carrier file is too long.\nClick 'OK' and choose another file."},
    {1004, "The file you selected was not recognized as a valid VOC file.\nClick 'OK' and choose another file."},
    {1005, "The file you selected was not recognized as a valid WAV file.\nClick 'OK' and choose another file."},
    {1006, "The file you selected was not recognized as a valid BMP/DIB file.\nClick 'OK' and choose another file."},
    {1007, "The BMP/DIB file must be uncompressed (RGB encoded). Do not use RLE encoded images.\n"
           "Click 'OK' and choose another file."},
    {1008, "The BMP/DIB file must be in at least 4 bit format (16 colors).\nClick 'OK' and choose another file."},
    {1009, "Error in IdentifyAndHandleCarrierFile"},
    {1010, "Ananlyzing and identifying carrier file..."},
    {1011, "Converting BMP/DIB file to 24 bit format..."},
    {1012, "Error while converting BMP/DIB file."},
    {1013, "Please wait"},
    {1014, "Welcome to Velmoran\nfor Windows 95/98/NT"},
    {1015, "The Velmoran wizard will guide you through the steganography/cryptography process."},
    {1016, "What do you want to do?"},
    {1017, "&Hide and/or encrypt data"},
    {1018, "&Unhide and/or decrypt data"},
    {1019, "&About..."},
    {1020, "Which file do you want to hide/encrypt?"},
    {1021, "Data file:"},
    {1022, "&Browse..."},
    {1023, "What do you want to do with this file?"},
    {1024, "&Hide file"},
    {1025, "&Encrypt file"},
    {1026, "Should this file be wiped from your hard disk after being successfully hidden/encrypted?"},
    {1027, "&Wipe data file after hiding/encrypting"},
    {1028, "All files (*.*)"},
    {1029, "Enter a password:"},
    {1030, "Re-enter the password:"},
    {1031, "The password needs to have at least 5 characters.\nFor tips on how to choose a secure password, press F1."},
    {1032, "How should the Velmoran Encrypted File be named?"},
    {1033, "Velmoran Encrypted File:"},
    {1034, "Velmoran Encrypted Files (*.vef)"},
    {1035, "What's the carrier file you want to use to hide data within?"},
    {1036, "Carrier file:"},
    {1037, "To not cast suspicion on this carrier file the file date and time should be kept unchanged."},
    {1038, "&Don't change carrier file date and time"},
    {1039, "The data carrier file will be modified by hiding data inside. Should it be backed up before continuing?"},
    {1040, "&Backup carrier file"},
    {1041, "WARNING\n\nThe data carrier you provided is not directly supported by Velmoran. However Velmoran can try "
           "to hide data in a file of an unsupported format.\nThis method is not recommended because the carrier "
           "file may be destroyed. Press F1 for details."},
    {1042, "What's the Bit depth of the data carrier file?"},
    {1043, "&8 Bit"},
    {1044, "&16 Bit"},
    {1045, "&24 Bit"},
    {1046, "&32 Bit"},
    {1047, "How long is the header of the data carrier file?"},
    {1048, "Bytes"},
    {1049, "How should the file being restored from the\ncarrier file/VEF document be named?"},
    {1050, "Save file to restore as:"},
    {1051, "Carrier files (*.bmp,*.dib,*.png,*.voc,*.wav,*.flac,*.txt,*.html)"},
    {1052, "What will happen now?"},
    {1053, "Creating backup..."},
    {1054, "Wiping..."},
    {1055, "Finished."},
    {1056, " '"},
    {1057, "'.\n\n"},
    {1058, "You did not enter a file to unhide/decrypt.\nTry using the 'Browse' button to choose a correct filename."},
    {1059, "The file to unhide/decrypt can not be opened.\nTry using the 'Browse' button to choose a correct "
           "filename."},
    {1060, "This file could neither be identified as a Velmoran Encrypted File (VEF) nor as a supported carrier "
           "file.\nIf you go on Velmoran will try to unhide data from within this file but you'll need to enter some "
           "information on this file.\nReally open %s?"},
    {1061, "You did not enter the size of the file header.\nSee help for details."},
    {1062, "Please enter a password."},
    {1063, "The file to unhide/dencrypt can not be opened.\nTry using the 'Browse' button to choose a correct "
           "filename."},
    {1064, "This password is wrong or the carrier file does not contain data.\n"
           "Remember: Passwords used in Velmoran are case-sensitive."},
    {1065, "Enter password to unhide/decrypt the file."},
    {1066, "File is not encrypted. Press 'Next' to go on."},
    {1067, "Open carrier file or Velmoran Encrypted File"},
    {1068, "Carrier files, Velmoran Encrypted Files"},
    {1069, "All Files (*.*)"},
    {1070, "What is the name of the data carrier file or Velmoran Encrypted File?"},
    {1071, "Data carrier file or Velmoran Encrypted File:"},
    {1072, "Should the carrier file be wiped after data has been restored?"},
    {1073, "Wipe carrier file/VEF document after successful restoration"},
    {1074, "Password:"},
    {1075, "The data carrier you provided is not directly supported by Velmoran.\n"
           "In order to make it possible for Velmoran to unhide data out of this carrier file you need to enter some "
           "information on the carrier file."},
    {1076, "Velmoran will decrypt data from '%s' to '%s'.\n\n"},
    {1077, "- The Velmoran Encrypted File will be wiped from your hard disk.\n"},
    {1078, "- The Velmoran Encrypted File will NOT be wiped from your hard disk.\n"},
    {1079, "Velmoran will unhide data from inside the carrier file '%s' to '%s'\n\n"},
    {1080, "- The carrier file will be wiped from your hard disk.\n"},
    {1081, "- The carrier file will NOT be wiped from your hard disk.\n"},
    {1082, "Decompressing and decrypting data..."},
    {1083, "Decompressing, decrypting and unhiding data..."},
    {1084, "Explore target directory"},
    {1085, "Review carrier file (for validation)"},
    {1086, "Mail carrier file/encrypted file"},
    {1087, "Velmoran has successfully finished hiding/encrypting. You may close Velmoran now."},
    {1088, "&Explore"},
    {1089, "Velmoran has successfully finished unhiding/decrypting. You may close Velmoran now."},
    {1090, "View unhidden/decrypted file"},
    {1091, "About Velmoran for Windows 95/98/NT"},
    {1092, "OK"},
    {1093, "Velmoran online"},

    {1100, "The carrier file ends before all of the data could be hidden in it. The data file was kept."},
    {1101, "Velmoran could not write to \"%s\" (%s)."},
    {1102, "The data file is 4 GB or larger. Velmoran can hide or encrypt files of at most 4294967295 bytes."},
    {1103, "The data file has changed since it was chosen. Please choose it again."},
    {1104, "The Velmoran Encrypted File can not be opened."},
    {1105, "The password is wrong, or the hidden data is damaged or incomplete."},
    {1106, "Velmoran could not read \"%s\" (%s)."},
    {1107, "The carrier file could not be replaced by the new text (%s). It was left as it was."},
    {1108, "Carrier files with %i bits per sample are not supported: use 8, 16, 24 or 32."},
    {1109, "The carrier file \"%s\" cannot be used: %s. It was left as it was."},
    {1110, "The samples of this picture or sound file can not be found: its headers point outside the file, "
           "or it holds no sample data. The file was not changed."},
    {1111, "There is not enough free space in \"%s\" for the new copy of the carrier file (%s bytes). The carrier "
           "file was not changed."},
    {1112, "Velmoran could not create \"%s\" (%s)."},
    {1113, "The restore did not complete. What was restored is kept in \"%s\"; no other file was changed."},
    {1114, "Only the lines before line %s of this text can carry data: that line is longer than 240 bytes (or "
           "holds a zero byte), and the lines after it are not counted."},

    {1200, "The file \"%s\" could not be overwritten (%s). It was not deleted."},
    {1201, "The file \"%s\" was overwritten but could not be deleted (%s)."},
    {1202, "The date and time of \"%s\" could not be set back."},
    {1203, "The file you selected was not recognized as a valid PNG file (%s).\nClick 'OK' and choose another file."},
    {1204, "The file you selected was not recognized as a FLAC file that can carry data (%s).\n"
           "Click 'OK' and choose another file."},
    {1205, "This PNG picture has a palette or fewer than 8 bits per sample, so its samples cannot carry data as "
           "they are. It can be converted to 24-bit RGB (8-bit grey for a grey picture, with an alpha channel where "
           "it has transparency); it will look exactly the same.\nRemember that if you selected the option \"Backup "
           "carrier file\" the backup will be created after the conversion has been done.\n"
           "Should the file be converted?"},
    {1206, "Converting PNG file..."},
    {1207, "Error while converting PNG file (%s). The file was left as it was."},
    {1208, "This PNG picture has a palette or fewer than 8 bits per sample, so it cannot hold hidden data.\n"
           "Click 'OK' and choose another file."},
    {1209, "PNG file (Portable Network Graphics, "},
    {1210, "FLAC file (Free Lossless Audio Codec, "},

    {1300, "A password is needed: give --password-file FILE or --password-stdin, or run velmoran-cli on a terminal."},
    {1301, "The password could not be read from \"%s\"."},
    {1302, "The first line of the password input is longer than %i bytes."},
    {1303, "This picture needs an answer to the question above: give --convert or --no-convert."},
    {1304, "This carrier is of an unsupported format: give its geometry with --bits N --header N."},
    {1305, "The file \"%s\" already exists: give --force to overwrite it."},
    {1306, "A picture with 16 colors can only carry hidden data after a conversion to 24 bits (--convert)."},
    {1307, "A PNG picture with a palette or fewer than 8 bits per sample can only carry hidden data after a "
           "conversion (--convert)."},
    {1308, "Interrupted: a job that had not finished was stopped, its temporary file removed, and the files it "
           "works on left as they were."},
    {1309, "cannot open %s: %s"},
    {1310, "cannot create %s: %s"},
    {1330, "The header size \"%s\" is not a number of bytes: give decimal digits only, for example --header 44."},
    {1331, "The header size must leave samples in the carrier: give a number from 0 to %s (the carrier \"%s\" is "
           "%s bytes long)."},

    {1400, "share/doc/velmoran/index.html"},
    {1401, "Velmoran could not finish hiding/encrypting: the operation did not complete, and the data file was kept."},
    {1402, "Velmoran could not finish unhiding/decrypting: the restore did not complete, and the file '%s' is "
           "incomplete."},
    {1403, "Velmoran could not finish unhiding/decrypting: nothing was restored, and no file was changed."},

    {1420, "No mail program can be started: the command xdg-email was not found. It comes with the package "
           "xdg-utils."},

    {1500, "no sign of hidden data"},
    {1501, "suspicious"},
    {1502, "would be flagged"},
    {1503, "Standard LSB tests: %s"},
    {1504, "Standard LSB tests: %s (%s)"},
    {1505, "Standard LSB tests: not measured (this carrier holds no samples the tests can read)"},
    {1506, "%s %s \u2192 %s in the %s channel"},
    {1507, "%s %s in the %s channel"},
    {1508, "lines ending in tabs or spaces %s \u2192 %s"},
    {1509, "%s of the lines end in tabs or spaces"},
    {1510, "The detectability check could not read \"%s\"."},
    {1511, "Detectability"},
    {1512, "&Details..."},
    {1513, "Before: lowest bits of the %s channel"},
    {1514, "After: lowest bits of the %s channel"},
    {1515, "Each dot is the lowest bit of one pixel in this channel: white for 1, black for 0. In an untouched "
           "photograph the shapes of the picture show through, at least in its flat or bright parts. Hidden data "
           "turns them into even noise, and that noise is what the tests measure."},
    {1516, "channel\tSPA before\tSPA after\tRS before\tRS after\tchi-square p before\tchi-square p after"},
    {1600, "Velmoran could not set up format 2's protection: it needs 128 MB of free memory for the password."},
    {1601, "Format 2 needs a password."},
    {1602, "Strong protection: Velmoran format 2"},
    {1603, "Format 2 makes every password guess cost a quarter of a second and hides the data where detectors do "
           "not find it. Only Velmoran 2 or later can restore such files."},
    {1604, "Format 2 does not hide in BMP pictures of fewer than 24 bits per pixel, in floating-point sound or in "
           "files of an unknown format."},
    {1605, "The data takes more than a tenth of the carrier's sample bytes that can carry it. It is hidden all the "
           "same, but the more samples change, the more easily a statistical test finds them: a larger carrier is "
           "safer."},
};

// Lookups bisect the table, so an entry out of order would silently vanish.
static_assert(std::is_sorted(std::begin(kTable), std::end(kTable),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }),
              "string table entries must stay in ascending order");

} // namespace

// Returns a copy of the text stored under id's number, found by bisection in time logarithmic in
// the table size. A number without an entry gives an empty std::string rather than throwing. For
// example, number 1055 lands on {1055, "Finished."} and returns "Finished.". Number 1094, which
// falls between 1093 and 1100, lands on the 1100 row, fails the equality test and returns empty.
std::string loadString(MessageId id)
{
    // The int key the table is searched for. Only this number is compared, so the order in which
    // MessageId declares its values has no bearing on the lookup.
    const int number = messageNumber(id);
    // lower_bound needs the rows sorted by id, which the static_assert above guarantees at build
    // time. The comparator takes the element first and the searched number second. That is the
    // order lower_bound uses when the value's type differs from the elements', so no temporary
    // Entry has to be built. The result is the first row whose id is not below number: the match
    // itself, the next larger number, or the end. For 106, the search passes over 105 and stops at
    // the 110 row.
    const auto it = std::lower_bound(std::begin(kTable), std::end(kTable), number,
                                     [](const Entry& e, int wanted) { return e.id < wanted; });
    // There are two ways of missing. Either the number is larger than every id (above 1605 the
    // search runs off the end), or it falls in a gap and lands on the next row up. The end test
    // must come first, because reading it->id through the end iterator would be undefined
    // behaviour.
    if (it == std::end(kTable) || it->id != number)
        return {};
    // Builds an owning string from the view, one allocation per call. Callers can then keep,
    // append to or wipe the result without touching the table. Repeated lookups of the same number
    // each make a fresh copy.
    return std::string(it->text);
}

// Lists the number of every table row as a MessageId, in ascending table order, so that a caller
// can go through the whole table. The values come straight from the row ids, so they are exactly
// the keys loadString searches. If two rows shared a number, it would appear twice here.
std::vector<MessageId> stringTableIds()
{
    // Filled by the loop below and handed to the caller whole. The table itself is never exposed,
    // so its texts are reached only through loadString.
    std::vector<MessageId> ids;
    // std::size on the array is the row count, known at compile time. Reserving it up front means
    // the push_back loop never reallocates.
    ids.reserve(std::size(kTable));
    // Walks the rows in their stored order, so the result is ascending with one element per row.
    // MessageId{e.id} builds each value directly from the number.
    for (const Entry& e : kTable)
        ids.push_back(MessageId{e.id});
    // Returned by value: the local is moved or elided, not copied.
    return ids;
}

} // namespace velmoran
