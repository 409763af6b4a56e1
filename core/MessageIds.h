#pragma once

// Numbers of the string-table entries that code refers to by name.
// 1..999: the system's own numbered texts. 1000..1099: its texts that carry no
// number of their own. 1100 and up: messages for failures the system now reports
// (1100 engine, 1200 carrier analysis and file maintenance, 1300 workflow and
// command line, 1400 wizard, 1500 detectability check).
namespace velmoran::msg {

inline constexpr int kAppTitle = 105;                      // "Velmoran for Windows 95/98/NT"
inline constexpr int kAskConvert4BitBitmap = 110;          // "This BMP/DIB file has too few colors. It must be in a..."
inline constexpr int kAskConvert8BitBitmap = 112;          // "This BMP/DIB file is in 8 bit format (256 colors). It..."
// "The chosen file to unhide/decrypt is in VEF format version %i.%i. This version of Velmoran is able to decrypt th..."
inline constexpr int kVefVersionUnsupported = 121;         // %i major, %i minor found; %i major, %i minor supported
inline constexpr int kNotAVefFile = 122;                   // "This file is not a Velmoran Encrypted File."
inline constexpr int kCarrierOpenFailed = 124;             // "Carrier file can not be opened."
// "Velmoran for Windows 95/98/NT\nVersion %i.%i%s"
inline constexpr int kAboutVersion = 125;                  // %i major, %i minor, %s suffix
// ", built on %s @ %s "
inline constexpr int kAboutBuiltOn = 128;                  // %s build date, %s build time
inline constexpr int kCannotDisplayFile = 129;             // "It is not possible to display this file. Probably the..."
inline constexpr int kEncryptedNameEmpty = 130;            // "You did not enter a filename for the encrypted file.\..."
inline constexpr int kEncryptedNameIsDataFile = 131;       // "The file to encrypt and the filename of the Velmoran ..."
inline constexpr int kAskOverwriteFile = 132;              // "The file you entered already exists.\nOverwrite?"
inline constexpr int kCompressingData = 133;               // "Compressing data..."
inline constexpr int kSelectEncryptedFileTitle = 135;      // "Select a filename for the encrypted file"
inline constexpr int kOpenDataFileTitle = 137;             // "Open file to hide and/or encrypt"
inline constexpr int kDataFileUnreadable = 138;            // "The file to hide/encrypt can not be opened.\nTry usin..."
inline constexpr int kDataFileEmpty = 139;                 // "This file contains no data (0 byte)."
inline constexpr int kDataFileNameEmpty = 140;             // "You did not enter a file to hide/encrypt.\nTry using ..."
inline constexpr int kPromptPasswordToHide = 141;          // "Choose a password to encrypt the hidden information."
inline constexpr int kPromptPasswordToEncrypt = 142;       // "Choose a password for encryption. Data will not be hi..."
inline constexpr int kPasswordTooShort = 143;              // "The password you chose is shorter than 5 characters.\..."
inline constexpr int kPasswordsDiffer = 144;               // "The passwords are not identical.\nRemember: The passw..."
inline constexpr int kOpenCarrierFileTitle = 146;          // "Open carrier file"
inline constexpr int kCarrierNotWritable = 147;            // "This carrier file can not be opened for writing.\nTry..."
inline constexpr int kCarrierIsDataFile = 148;             // "The carrier file and the file to hide are identical.\..."
inline constexpr int kCarrierTooSmall = 149;               // "The carrier file is to small to hide the file you sel..."
// "This file could not be identified as a supported carrier file (BMP, DIB, WAV, VOC, text, or HTML). If you go on ..."
inline constexpr int kAskHideInUnsupported = 150;          // %s carrier path
inline constexpr int kCarrierNameEmpty = 151;              // "You did not enter a carrier filename.\nTry using the ..."
inline constexpr int kExplorerFailed = 173;                // "Could not run Explorer."
inline constexpr int kCloseButton = 174;                   // "Close"
inline constexpr int kCarrierWipeFailed = 177;             // "Carrier file could not be wiped."
inline constexpr int kCompressionError = 180;              // "Error (compression)"
inline constexpr int kSummaryClosing = 187;                // "\nClick 'Next' to start the process or 'Cancel' to ab..."
inline constexpr int kHeaderSizeInvalid = 189;             // "The size of the file header you entered is not valid...."
inline constexpr int kRestoreNameEmpty = 190;              // "You did not enter a filename for unhidden data.\nTry ..."
inline constexpr int kRestoreFileCreateFailed = 191;       // "This file could not be created."
inline constexpr int kSelectRestoreFileTitle = 194;        // "Select a filename for the file being restored"
inline constexpr int kRestoreIsEncryptedFile = 195;        // "The Velmoran Encrypted File and the file to restore t..."
inline constexpr int kRestoreIsCarrierFile = 196;          // "The carrier file and the file to restore the data to ..."
inline constexpr int kCannotCancel = 201;                  // "It is not possible to cancel this process at this time."
inline constexpr int kMailFailed = 202;                    // "Could not send mail."
inline constexpr int kSummaryVocCarrier = 203;             // "VOC file (Creative Voice File, "
inline constexpr int kSummaryBits = 204;                   // " Bits)"
inline constexpr int kSummaryWavCarrier = 205;             // "WAV file (Wave, "
inline constexpr int kSummaryBitmapCarrier = 206;          // "BMP/DIB file (Bitmap, "
inline constexpr int kSummaryTextCarrier = 207;            // "ASCII text file"
inline constexpr int kSummaryUnsupportedCarrier = 208;     // "file of an unsupported format ("
inline constexpr int kSummaryHeaderBytes = 209;            // " Bytes of header)"
inline constexpr int kWarnTextDetectable = 210;            // "- Hidden data inside ASCII text files can be detected.\n"
inline constexpr int kWarnNoEncryption = 211;              // "- You don't use the encryption feature. If the file y..."
inline constexpr int kWarnDataNotWiped = 212;              // "- The file you want to hide will NOT be wiped from yo..."
inline constexpr int kWarnNoBackup = 213;                  // "- The carrier file will NOT be backed up.\n"
inline constexpr int kWarnBackup = 214;                    // "- The carrier file will be backed up. This can be ins..."
inline constexpr int kStepCompressEncrypt = 215;           // "Compressing and encrypting data..."
inline constexpr int kStepCompressHideEncrypt = 216;       // "Compressing, hiding, and encrypting data..."
inline constexpr int kStepCompressHide = 217;              // "Compressing and hiding data..."
inline constexpr int kBackupPrefix = 218;                  // "Copy of "
inline constexpr int kAskOverwriteBackup = 219;            // "A backup file already exists. Should it be overwritte..."
inline constexpr int kBackupFailed = 220;                  // "Backup file could not be created."
inline constexpr int kNoBackupCreated = 221;               // "No backup file will be created."
inline constexpr int kDataWipeFailed = 222;                // "File to hide could not be wiped."
inline constexpr int kEncryptSourceOpenFailed = 223;       // "The file to encrypt could not be opened."
inline constexpr int kVefCreateFailed = 224;               // "The Velmoran Encrypted File could not be created."
inline constexpr int kDataOpenFailed = 225;                // "The data file could not be opened."
inline constexpr int kCarrierReadOpenFailed = 226;         // "The carrier file could not be opened for reading."
inline constexpr int kCarrierWriteOpenFailed = 227;        // "The carrier file could not be opened for writing."
inline constexpr int kTempFileOpenFailed = 228;            // "Tempfile could not be opened"
inline constexpr int kHideDataOpenFailed = 229;            // "File to hide could not be opened"
// "Velmoran will hide the file '%s' (size of %i bytes, could not be compressed) inside the "
inline constexpr int kSummaryHideUncompressed = 230;       // %s data name, %i original size
// "Velmoran will hide the file '%s' (original size of %i bytes, now %i bytes, compressed by %i%%) inside the "
inline constexpr int kSummaryHideCompressed = 231;         // %s data name, %i original, %i compressed, %i pct
// "Velmoran will encrypt the file '%s' (size of %i bytes, could not be compressed) to the file '%s'\n\n"
inline constexpr int kSummaryEncryptUncompressed = 232;    // %s data name, %i original size, %s target name
// "Velmoran will encrypt the file '%s' (original size of %i bytes, now %i bytes, compressed by %i%%) to the file '%..."
inline constexpr int kSummaryEncryptCompressed = 233;      // %s data, %i original, %i compressed, %i pct, %s target
inline constexpr int kHeaderSizeEmpty = 234;               // "You did not enter a value for the size of the file he..."
inline constexpr int kCheckingCarrierSize = 235;           // "Checking if carrier file is large enough to hide data..."
inline constexpr int kUnsupportedCarrierTooSmall = 236;    // "The carrier file is to small to hide the file you sel..."
inline constexpr int kFinishBottomLine = 240;              // "" (the finish pages keep their bottom line blank)

// Unhide jobs (their decompression failures now show kDamagedOrWrongPassword)
inline constexpr int kDecompressionError = 1001;           // "Decompression error"
inline constexpr int kRestoreOpenFailed = 1002;            // "File to restore can not be opened"
// Carrier identification and picture conversion
inline constexpr int kTextLineTooLong = 1003;              // "At least one line in this text carrier file is too lo..."
inline constexpr int kInvalidVocFile = 1004;               // "The file you selected was not recognized as a valid V..."
inline constexpr int kInvalidWavFile = 1005;               // "The file you selected was not recognized as a valid W..."
inline constexpr int kInvalidBitmapFile = 1006;            // "The file you selected was not recognized as a valid B..."
inline constexpr int kCompressedBitmap = 1007;             // "The BMP/DIB file must be uncompressed (RGB encoded). ..."
inline constexpr int kBitmapTooFewBits = 1008;             // "The BMP/DIB file must be in at least 4 bit format (16..."
inline constexpr int kIdentifyFailed = 1009;               // "Error in IdentifyAndHandleCarrierFile"
inline constexpr int kAnalyzingCarrier = 1010;             // "Ananlyzing and identifying carrier file..."
inline constexpr int kConvertingBitmap = 1011;             // "Converting BMP/DIB file to 24 bit format..."
inline constexpr int kBitmapConversionFailed = 1012;       // "Error while converting BMP/DIB file."
inline constexpr int kPleaseWaitCaption = 1013;            // "Please wait"
// Start page and data-file page
inline constexpr int kWelcomeTitle = 1014;                 // "Welcome to Velmoran\nfor Windows 95/98/NT"
inline constexpr int kWelcomeIntro = 1015;                 // "The Velmoran wizard will guide you through the stegan..."
inline constexpr int kAskDirection = 1016;                 // "What do you want to do?"
inline constexpr int kChoiceHide = 1017;                   // "&Hide and/or encrypt data"
inline constexpr int kChoiceUnhide = 1018;                 // "&Unhide and/or decrypt data"
inline constexpr int kAboutButton = 1019;                  // "&About..."
inline constexpr int kAskDataFile = 1020;                  // "Which file do you want to hide/encrypt?"
inline constexpr int kDataFileLabel = 1021;                // "Data file:"
inline constexpr int kBrowseButton = 1022;                 // "&Browse..."
inline constexpr int kAskDataFileAction = 1023;            // "What do you want to do with this file?"
inline constexpr int kHideFileCheck = 1024;                // "&Hide file"
inline constexpr int kEncryptFileCheck = 1025;             // "&Encrypt file"
inline constexpr int kAskWipeDataFile = 1026;              // "Should this file be wiped from your hard disk after b..."
inline constexpr int kWipeDataFileCheck = 1027;            // "&Wipe data file after hiding/encrypting"
inline constexpr int kAllFilesFilter = 1028;               // "All files (*.*)"
// Password page and encrypted-file name page
inline constexpr int kEnterPasswordLabel = 1029;           // "Enter a password:"
inline constexpr int kReenterPasswordLabel = 1030;         // "Re-enter the password:"
inline constexpr int kPasswordRules = 1031;                // "The password needs to have at least 5 characters.\nFo..."
inline constexpr int kAskEncryptedFileName = 1032;         // "How should the Velmoran Encrypted File be named?"
inline constexpr int kEncryptedFileLabel = 1033;           // "Velmoran Encrypted File:"
inline constexpr int kEncryptedFilesFilter = 1034;         // "Velmoran Encrypted Files (*.vef)"
// Carrier pages and restore-name page
inline constexpr int kAskCarrierFile = 1035;               // "What's the carrier file you want to use to hide data ..."
inline constexpr int kCarrierFileLabel = 1036;             // "Carrier file:"
inline constexpr int kKeepTimesAdvice = 1037;              // "To not cast suspicion on this carrier file the file d..."
inline constexpr int kKeepTimesCheck = 1038;               // "&Don't change carrier file date and time"
inline constexpr int kAskBackup = 1039;                    // "The data carrier file will be modified by hiding data..."
inline constexpr int kBackupCheck = 1040;                  // "&Backup carrier file"
inline constexpr int kUnsupportedHideWarning = 1041;       // "WARNING\n\nThe data carrier you provided is not direc..."
inline constexpr int kAskBitDepth = 1042;                  // "What's the Bit depth of the data carrier file?"
inline constexpr int kBitDepth8 = 1043;                    // "&8 Bit"
inline constexpr int kBitDepth16 = 1044;                   // "&16 Bit"
inline constexpr int kBitDepth24 = 1045;                   // "&24 Bit"
inline constexpr int kBitDepth32 = 1046;                   // "&32 Bit"
inline constexpr int kAskHeaderSize = 1047;                // "How long is the header of the data carrier file?"
inline constexpr int kBytesLabel = 1048;                   // "Bytes"
inline constexpr int kAskRestoreName = 1049;               // "How should the file being restored from the\ncarrier ..."
inline constexpr int kRestoreNameLabel = 1050;             // "Save file to restore as:"
inline constexpr int kCarrierFilesFilter = 1051;           // "Carrier files (*.bmp,*.dib,*.png,*.voc,*.wav,*.flac,*.txt,*.html)"
// Hide summary and progress
inline constexpr int kWhatWillHappen = 1052;               // "What will happen now?"
inline constexpr int kStepBackup = 1053;                   // "Creating backup..."
inline constexpr int kStepWiping = 1054;                   // "Wiping..."
inline constexpr int kStepFinished = 1055;                 // "Finished."
inline constexpr int kSummaryNameOpen = 1056;              // " '"
inline constexpr int kSummaryNameClose = 1057;             // "'.\n\n"
// Unhide input pages
inline constexpr int kUnhideFileNameEmpty = 1058;          // "You did not enter a file to unhide/decrypt.\nTry usin..."
inline constexpr int kUnhideFileUnreadable = 1059;         // "The file to unhide/decrypt can not be opened.\nTry us..."
// "This file could neither be identified as a Velmoran Encrypted File (VEF) nor as a supported carrier file.\nIf yo..."
inline constexpr int kAskUnhideFromUnsupported = 1060;     // %s carrier path
inline constexpr int kUnhideHeaderSizeEmpty = 1061;        // "You did not enter the size of the file header.\nSee h..."
inline constexpr int kPasswordEmpty = 1062;                // "Please enter a password."
inline constexpr int kUnhideSourceOpenFailed = 1063;       // "The file to unhide/dencrypt can not be opened.\nTry u..."
inline constexpr int kWrongPassword = 1064;                // "This password is wrong or the carrier file does not c..."
inline constexpr int kPromptUnhidePassword = 1065;         // "Enter password to unhide/decrypt the file."
inline constexpr int kPromptNotEncrypted = 1066;           // "File is not encrypted. Press 'Next' to go on."
inline constexpr int kOpenUnhideFileTitle = 1067;          // "Open carrier file or Velmoran Encrypted File"
inline constexpr int kUnhideFilesFilter = 1068;            // "Carrier files, Velmoran Encrypted Files"
inline constexpr int kAllFilesFilterUnhide = 1069;         // "All Files (*.*)"
inline constexpr int kAskUnhideFile = 1070;                // "What is the name of the data carrier file or Velmoran..."
inline constexpr int kUnhideFileLabel = 1071;              // "Data carrier file or Velmoran Encrypted File:"
inline constexpr int kAskWipeCarrier = 1072;               // "Should the carrier file be wiped after data has been ..."
inline constexpr int kWipeCarrierCheck = 1073;             // "Wipe carrier file/VEF document after successful resto..."
inline constexpr int kPasswordLabel = 1074;                // "Password:"
inline constexpr int kUnsupportedUnhideNotice = 1075;      // "The data carrier you provided is not directly support..."
// Unhide summary and progress
// "Velmoran will decrypt data from '%s' to '%s'.\n\n"
inline constexpr int kSummaryDecrypt = 1076;               // %s encrypted file name, %s restored file name
inline constexpr int kSummaryVefWiped = 1077;              // "- The Velmoran Encrypted File will be wiped from your..."
inline constexpr int kSummaryVefNotWiped = 1078;           // "- The Velmoran Encrypted File will NOT be wiped from ..."
// "Velmoran will unhide data from inside the carrier file '%s' to '%s'\n\n"
inline constexpr int kSummaryUnhide = 1079;                // %s carrier file name, %s restored file name
inline constexpr int kSummaryCarrierWiped = 1080;          // "- The carrier file will be wiped from your hard disk.\n"
inline constexpr int kSummaryCarrierNotWiped = 1081;       // "- The carrier file will NOT be wiped from your hard d..."
inline constexpr int kStepDecompressDecrypt = 1082;        // "Decompressing and decrypting data..."
inline constexpr int kStepDecompressDecryptUnhide = 1083;  // "Decompressing, decrypting and unhiding data..."
// Finish pages
inline constexpr int kExploreLabel = 1084;                 // "Explore target directory"
inline constexpr int kReviewLabel = 1085;                  // "Review carrier file (for validation)"
inline constexpr int kMailLabel = 1086;                    // "Mail carrier file/encrypted file"
inline constexpr int kHideFinished = 1087;                 // "Velmoran has successfully finished hiding/encrypting...."
inline constexpr int kExploreButton = 1088;                // "&Explore"
inline constexpr int kUnhideFinished = 1089;               // "Velmoran has successfully finished unhiding/decryptin..."
inline constexpr int kViewLabel = 1090;                    // "View unhidden/decrypted file"
// About box
inline constexpr int kAboutCaption = 1091;                 // "About Velmoran for Windows 95/98/NT"
inline constexpr int kOkButton = 1092;                     // "OK"
inline constexpr int kOnlineButton = 1093;                 // "Velmoran online"

inline constexpr int kCarrierEndsBeforeFrame = 1100;
inline constexpr int kWriteFailed = 1101;             // %s path, %s reason
inline constexpr int kDataFileTooLarge = 1102;
inline constexpr int kDataFileChanged = 1103;
inline constexpr int kVefOpenFailed = 1104;
// A first block that does not decompress, or any later damage: the two cannot be told apart.
inline constexpr int kDamagedOrWrongPassword = 1105;
inline constexpr int kReadFailed = 1106;              // %s path, %s reason
inline constexpr int kCarrierReplaceFailed = 1107;    // %s reason
inline constexpr int kSampleWidthUnsupported = 1108;  // %i bits
inline constexpr int kCarrierUnusable = 1109;         // %s path, %s reason; a PNG or FLAC carrier that fails to decode
inline constexpr int kCarrierSamplesNotFound = 1110;
inline constexpr int kNoRoomForCarrierCopy = 1111;    // %s folder, %s bytes
inline constexpr int kCreateFailed = 1112;            // %s path, %s reason
inline constexpr int kRestoreKeptIncomplete = 1113;   // %s where what was restored is kept
inline constexpr int kTextLinesEndAt = 1114;          // %s the line number

inline constexpr int kWipeWriteFailed = 1200;         // %s path, %s reason
inline constexpr int kWipeDeleteFailed = 1201;        // %s path, %s reason
inline constexpr int kCarrierTimesNotRestored = 1202; // %s path
inline constexpr int kInvalidPngFile = 1203;          // %s reason
inline constexpr int kInvalidFlacFile = 1204;         // %s reason
inline constexpr int kAskConvertPng = 1205;
inline constexpr int kConvertingPng = 1206;
inline constexpr int kPngConversionFailed = 1207;     // %s reason
inline constexpr int kPngCannotCarry = 1208;
inline constexpr int kSummaryPngCarrier = 1209;       // "PNG file (Portable Network Graphics, "
inline constexpr int kSummaryFlacCarrier = 1210;      // "FLAC file (Free Lossless Audio Codec, "

// Command-line tool: what a script must give in place of a question or a prompt.
inline constexpr int kCliPasswordNeeded = 1300;
inline constexpr int kCliPasswordUnreadable = 1301;    // %s where it was read from
inline constexpr int kCliPasswordTooLong = 1302;       // %i longest line in bytes
inline constexpr int kCliAnswerConvert = 1303;
inline constexpr int kCliAnswerGeometry = 1304;
inline constexpr int kCliAnswerOverwrite = 1305;       // %s path
inline constexpr int kCli4BitNotConverted = 1306;
inline constexpr int kCliPngNotConverted = 1307;
inline constexpr int kCliInterrupted = 1308;
inline constexpr int kCliCannotOpen = 1309;            // %s path, %s reason
inline constexpr int kCliCannotCreate = 1310;          // %s path, %s reason
inline constexpr int kCliHeaderSizeNotANumber = 1330; // %s the text given
inline constexpr int kCliHeaderSizeBeyondCarrier = 1331; // %s largest size, %s carrier path, %s carrier length

// The wizard
inline constexpr int kDocumentationAddress = 1400;  // the documentation page, below the installation folder
inline constexpr int kHideNotFinished = 1401;       // the hide finish page after a job that failed
inline constexpr int kUnhideNotFinished = 1402;     // %s the restored file; the unhide finish page after a failed job
inline constexpr int kUnhideNothingRestored = 1403; // the unhide finish page after a failed job that kept nothing
inline constexpr int kMailUnavailable = 1420;       // the mail button's tooltip when xdg-email is missing

// The detectability check.
inline constexpr int kDetectNoSign = 1500;
inline constexpr int kDetectSuspicious = 1501;
inline constexpr int kDetectFlagged = 1502;
inline constexpr int kDetectLine = 1503;           // %s verdict
inline constexpr int kDetectLineWithDetail = 1504; // %s verdict, %s what moved
inline constexpr int kDetectNotMeasured = 1505;
inline constexpr int kDetectRateChange = 1506;     // %s measure, %s before, %s after, %s channel
inline constexpr int kDetectRate = 1507;           // %s measure, %s value, %s channel
inline constexpr int kDetectTextChange = 1508;     // %s share before, %s share after
inline constexpr int kDetectTextShare = 1509;      // %s share
inline constexpr int kDetectReadFailed = 1510;     // %s path
inline constexpr int kDetectDialogTitle = 1511;
inline constexpr int kDetectDetailsButton = 1512;
inline constexpr int kDetectPictureBefore = 1513;  // %s channel
inline constexpr int kDetectPictureAfter = 1514;   // %s channel
inline constexpr int kDetectPictureHelp = 1515;
inline constexpr int kDetectTableHeader = 1516;    // the numbers' column heads, separated by tabs

// Format 2
inline constexpr int kStrongFormatUnavailable = 1600;
inline constexpr int kStrongFormatNeedsPassword = 1601;
inline constexpr int kStrongFormatLabel = 1602;
inline constexpr int kStrongFormatHelp = 1603;
inline constexpr int kStrongFormatCarrierUnsupported = 1604;
inline constexpr int kStrongFormatLargeShare = 1605;

} // namespace velmoran::msg
