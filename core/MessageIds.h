#pragma once

#include "MessageId.h"

// Numbers of the string-table entries that code refers to by name.
// 1..999: the system's own numbered texts. 1000..1099: its texts that carry no
// number of their own. 1100 and up: messages for failures the system now reports
// (1100 engine, 1200 carrier analysis and file maintenance, 1300 workflow and
// command line, 1400 wizard, 1500 detectability check).
namespace velmoran::msg {

inline constexpr MessageId kAppTitle{105};                 // "Velmoran for Windows 95/98/NT"
inline constexpr MessageId kAskConvert4BitBitmap{110};     // "This BMP/DIB file has too few colors. It must be in a..."
inline constexpr MessageId kAskConvert8BitBitmap{112};     // "This BMP/DIB file is in 8 bit format (256 colors). It..."
// "The chosen file to unhide/decrypt is in VEF format version %i.%i. This version of Velmoran is able to decrypt th..."
inline constexpr MessageId kVefVersionUnsupported{121};    // %i major, %i minor found; %i major, %i minor supported
inline constexpr MessageId kNotAVefFile{122};              // "This file is not a Velmoran Encrypted File."
inline constexpr MessageId kCarrierOpenFailed{124};        // "Carrier file can not be opened."
// "Velmoran for Windows 95/98/NT\nVersion %i.%i%s"
inline constexpr MessageId kAboutVersion{125};             // %i major, %i minor, %s suffix
// ", built on %s @ %s "
inline constexpr MessageId kAboutBuiltOn{128};             // %s build date, %s build time
inline constexpr MessageId kCannotDisplayFile{129};        // "It is not possible to display this file. Probably the..."
inline constexpr MessageId kEncryptedNameEmpty{130};       // "You did not enter a filename for the encrypted file.\..."
inline constexpr MessageId kEncryptedNameIsDataFile{131};  // "The file to encrypt and the filename of the Velmoran ..."
inline constexpr MessageId kAskOverwriteFile{132};         // "The file you entered already exists.\nOverwrite?"
inline constexpr MessageId kCompressingData{133};          // "Compressing data..."
inline constexpr MessageId kSelectEncryptedFileTitle{135}; // "Select a filename for the encrypted file"
inline constexpr MessageId kOpenDataFileTitle{137};        // "Open file to hide and/or encrypt"
inline constexpr MessageId kDataFileUnreadable{138};       // "The file to hide/encrypt can not be opened.\nTry usin..."
inline constexpr MessageId kDataFileEmpty{139};            // "This file contains no data (0 byte)."
inline constexpr MessageId kDataFileNameEmpty{140};        // "You did not enter a file to hide/encrypt.\nTry using ..."
inline constexpr MessageId kPromptPasswordToHide{141};     // "Choose a password to encrypt the hidden information."
inline constexpr MessageId kPromptPasswordToEncrypt{142};  // "Choose a password for encryption. Data will not be hi..."
inline constexpr MessageId kPasswordTooShort{143};         // "The password you chose is shorter than 5 characters.\..."
inline constexpr MessageId kPasswordsDiffer{144};          // "The passwords are not identical.\nRemember: The passw..."
inline constexpr MessageId kOpenCarrierFileTitle{146};     // "Open carrier file"
inline constexpr MessageId kCarrierNotWritable{147};       // "This carrier file can not be opened for writing.\nTry..."
inline constexpr MessageId kCarrierIsDataFile{148};        // "The carrier file and the file to hide are identical.\..."
inline constexpr MessageId kCarrierTooSmall{149};          // "The carrier file is to small to hide the file you sel..."
// "This file could not be identified as a supported carrier file (BMP, DIB, WAV, VOC, text, or HTML). If you go on ..."
inline constexpr MessageId kAskHideInUnsupported{150};     // %s carrier path
inline constexpr MessageId kCarrierNameEmpty{151};         // "You did not enter a carrier filename.\nTry using the ..."
inline constexpr MessageId kExplorerFailed{173};           // "Could not run Explorer."
inline constexpr MessageId kCloseButton{174};              // "Close"
inline constexpr MessageId kCarrierWipeFailed{177};        // "Carrier file could not be wiped."
inline constexpr MessageId kCompressionError{180};         // "Error (compression)"
inline constexpr MessageId kSummaryClosing{187};           // "\nClick 'Next' to start the process or 'Cancel' to ab..."
inline constexpr MessageId kHeaderSizeInvalid{189};        // "The size of the file header you entered is not valid...."
inline constexpr MessageId kRestoreNameEmpty{190};         // "You did not enter a filename for unhidden data.\nTry ..."
inline constexpr MessageId kRestoreFileCreateFailed{191};  // "This file could not be created."
inline constexpr MessageId kSelectRestoreFileTitle{194};   // "Select a filename for the file being restored"
inline constexpr MessageId kRestoreIsEncryptedFile{195};   // "The Velmoran Encrypted File and the file to restore t..."
inline constexpr MessageId kRestoreIsCarrierFile{196};     // "The carrier file and the file to restore the data to ..."
inline constexpr MessageId kCannotCancel{201};             // "It is not possible to cancel this process at this time."
inline constexpr MessageId kMailFailed{202};               // "Could not send mail."
inline constexpr MessageId kSummaryVocCarrier{203};        // "VOC file (Creative Voice File, "
inline constexpr MessageId kSummaryBits{204};              // " Bits)"
inline constexpr MessageId kSummaryWavCarrier{205};        // "WAV file (Wave, "
inline constexpr MessageId kSummaryBitmapCarrier{206};     // "BMP/DIB file (Bitmap, "
inline constexpr MessageId kSummaryTextCarrier{207};       // "ASCII text file"
inline constexpr MessageId kSummaryUnsupportedCarrier{208}; // "file of an unsupported format ("
inline constexpr MessageId kSummaryHeaderBytes{209};       // " Bytes of header)"
inline constexpr MessageId kWarnTextDetectable{210};       // "- Hidden data inside ASCII text files can be detected.\n"
inline constexpr MessageId kWarnNoEncryption{211};         // "- You don't use the encryption feature. If the file y..."
inline constexpr MessageId kWarnDataNotWiped{212};         // "- The file you want to hide will NOT be wiped from yo..."
inline constexpr MessageId kWarnNoBackup{213};             // "- The carrier file will NOT be backed up.\n"
inline constexpr MessageId kWarnBackup{214};               // "- The carrier file will be backed up. This can be ins..."
inline constexpr MessageId kStepCompressEncrypt{215};      // "Compressing and encrypting data..."
inline constexpr MessageId kStepCompressHideEncrypt{216};  // "Compressing, hiding, and encrypting data..."
inline constexpr MessageId kStepCompressHide{217};         // "Compressing and hiding data..."
inline constexpr MessageId kBackupPrefix{218};             // "Copy of "
inline constexpr MessageId kAskOverwriteBackup{219};       // "A backup file already exists. Should it be overwritte..."
inline constexpr MessageId kBackupFailed{220};             // "Backup file could not be created."
inline constexpr MessageId kNoBackupCreated{221};          // "No backup file will be created."
inline constexpr MessageId kDataWipeFailed{222};           // "File to hide could not be wiped."
inline constexpr MessageId kEncryptSourceOpenFailed{223};  // "The file to encrypt could not be opened."
inline constexpr MessageId kVefCreateFailed{224};          // "The Velmoran Encrypted File could not be created."
inline constexpr MessageId kDataOpenFailed{225};           // "The data file could not be opened."
inline constexpr MessageId kCarrierReadOpenFailed{226};    // "The carrier file could not be opened for reading."
inline constexpr MessageId kCarrierWriteOpenFailed{227};   // "The carrier file could not be opened for writing."
inline constexpr MessageId kTempFileOpenFailed{228};       // "Tempfile could not be opened"
inline constexpr MessageId kHideDataOpenFailed{229};       // "File to hide could not be opened"
// "Velmoran will hide the file '%s' (size of %i bytes, could not be compressed) inside the "
inline constexpr MessageId kSummaryHideUncompressed{230};  // %s data name, %i original size
// "Velmoran will hide the file '%s' (original size of %i bytes, now %i bytes, compressed by %i%%) inside the "
inline constexpr MessageId kSummaryHideCompressed{231};    // %s data name, %i original, %i compressed, %i pct
// "Velmoran will encrypt the file '%s' (size of %i bytes, could not be compressed) to the file '%s'\n\n"
inline constexpr MessageId kSummaryEncryptUncompressed{232}; // %s data name, %i original size, %s target name
// "Velmoran will encrypt the file '%s' (original size of %i bytes, now %i bytes, compressed by %i%%) to the file '%..."
inline constexpr MessageId kSummaryEncryptCompressed{233}; // %s data, %i original, %i compressed, %i pct, %s target
inline constexpr MessageId kHeaderSizeEmpty{234};          // "You did not enter a value for the size of the file he..."
inline constexpr MessageId kCheckingCarrierSize{235};      // "Checking if carrier file is large enough to hide data..."
inline constexpr MessageId kUnsupportedCarrierTooSmall{236}; // "The carrier file is to small to hide the file you s..."
inline constexpr MessageId kFinishBottomLine{240};         // "" (the finish pages keep their bottom line blank)

// Unhide jobs (their decompression failures now show kDamagedOrWrongPassword)
inline constexpr MessageId kDecompressionError{1001};      // "Decompression error"
inline constexpr MessageId kRestoreOpenFailed{1002};       // "File to restore can not be opened"
// Carrier identification and picture conversion
inline constexpr MessageId kTextLineTooLong{1003};         // "At least one line in this text carrier file is too lo..."
inline constexpr MessageId kInvalidVocFile{1004};          // "The file you selected was not recognized as a valid V..."
inline constexpr MessageId kInvalidWavFile{1005};          // "The file you selected was not recognized as a valid W..."
inline constexpr MessageId kInvalidBitmapFile{1006};       // "The file you selected was not recognized as a valid B..."
inline constexpr MessageId kCompressedBitmap{1007};        // "The BMP/DIB file must be uncompressed (RGB encoded). ..."
inline constexpr MessageId kBitmapTooFewBits{1008};        // "The BMP/DIB file must be in at least 4 bit format (16..."
inline constexpr MessageId kIdentifyFailed{1009};          // "Error in IdentifyAndHandleCarrierFile"
inline constexpr MessageId kAnalyzingCarrier{1010};        // "Ananlyzing and identifying carrier file..."
inline constexpr MessageId kConvertingBitmap{1011};        // "Converting BMP/DIB file to 24 bit format..."
inline constexpr MessageId kBitmapConversionFailed{1012};  // "Error while converting BMP/DIB file."
inline constexpr MessageId kPleaseWaitCaption{1013};       // "Please wait"
// Start page and data-file page
inline constexpr MessageId kWelcomeTitle{1014};            // "Welcome to Velmoran\nfor Windows 95/98/NT"
inline constexpr MessageId kWelcomeIntro{1015};            // "The Velmoran wizard will guide you through the stegan..."
inline constexpr MessageId kAskDirection{1016};            // "What do you want to do?"
inline constexpr MessageId kChoiceHide{1017};              // "&Hide and/or encrypt data"
inline constexpr MessageId kChoiceUnhide{1018};            // "&Unhide and/or decrypt data"
inline constexpr MessageId kAboutButton{1019};             // "&About..."
inline constexpr MessageId kAskDataFile{1020};             // "Which file do you want to hide/encrypt?"
inline constexpr MessageId kDataFileLabel{1021};           // "Data file:"
inline constexpr MessageId kBrowseButton{1022};            // "&Browse..."
inline constexpr MessageId kAskDataFileAction{1023};       // "What do you want to do with this file?"
inline constexpr MessageId kHideFileCheck{1024};           // "&Hide file"
inline constexpr MessageId kEncryptFileCheck{1025};        // "&Encrypt file"
inline constexpr MessageId kAskWipeDataFile{1026};         // "Should this file be wiped from your hard disk after b..."
inline constexpr MessageId kWipeDataFileCheck{1027};       // "&Wipe data file after hiding/encrypting"
inline constexpr MessageId kAllFilesFilter{1028};          // "All files (*.*)"
// Password page and encrypted-file name page
inline constexpr MessageId kEnterPasswordLabel{1029};      // "Enter a password:"
inline constexpr MessageId kReenterPasswordLabel{1030};    // "Re-enter the password:"
inline constexpr MessageId kPasswordRules{1031};           // "The password needs to have at least 5 characters.\nFo..."
inline constexpr MessageId kAskEncryptedFileName{1032};    // "How should the Velmoran Encrypted File be named?"
inline constexpr MessageId kEncryptedFileLabel{1033};      // "Velmoran Encrypted File:"
inline constexpr MessageId kEncryptedFilesFilter{1034};    // "Velmoran Encrypted Files (*.vef)"
// Carrier pages and restore-name page
inline constexpr MessageId kAskCarrierFile{1035};          // "What's the carrier file you want to use to hide data ..."
inline constexpr MessageId kCarrierFileLabel{1036};        // "Carrier file:"
inline constexpr MessageId kKeepTimesAdvice{1037};         // "To not cast suspicion on this carrier file the file d..."
inline constexpr MessageId kKeepTimesCheck{1038};          // "&Don't change carrier file date and time"
inline constexpr MessageId kAskBackup{1039};               // "The data carrier file will be modified by hiding data..."
inline constexpr MessageId kBackupCheck{1040};             // "&Backup carrier file"
inline constexpr MessageId kUnsupportedHideWarning{1041};  // "WARNING\n\nThe data carrier you provided is not direc..."
inline constexpr MessageId kAskBitDepth{1042};             // "What's the Bit depth of the data carrier file?"
inline constexpr MessageId kBitDepth8{1043};               // "&8 Bit"
inline constexpr MessageId kBitDepth16{1044};              // "&16 Bit"
inline constexpr MessageId kBitDepth24{1045};              // "&24 Bit"
inline constexpr MessageId kBitDepth32{1046};              // "&32 Bit"
inline constexpr MessageId kAskHeaderSize{1047};           // "How long is the header of the data carrier file?"
inline constexpr MessageId kBytesLabel{1048};              // "Bytes"
inline constexpr MessageId kAskRestoreName{1049};          // "How should the file being restored from the\ncarrier ..."
inline constexpr MessageId kRestoreNameLabel{1050};        // "Save file to restore as:"
inline constexpr MessageId kCarrierFilesFilter{1051};      // "Carrier files (*.bmp,*.dib,*.png,*.voc,*.wav,*.flac,*.txt,*.html)"
// Hide summary and progress
inline constexpr MessageId kWhatWillHappen{1052};          // "What will happen now?"
inline constexpr MessageId kStepBackup{1053};              // "Creating backup..."
inline constexpr MessageId kStepWiping{1054};              // "Wiping..."
inline constexpr MessageId kStepFinished{1055};            // "Finished."
inline constexpr MessageId kSummaryNameOpen{1056};         // " '"
inline constexpr MessageId kSummaryNameClose{1057};        // "'.\n\n"
// Unhide input pages
inline constexpr MessageId kUnhideFileNameEmpty{1058};     // "You did not enter a file to unhide/decrypt.\nTry usin..."
inline constexpr MessageId kUnhideFileUnreadable{1059};    // "The file to unhide/decrypt can not be opened.\nTry us..."
// "This file could neither be identified as a Velmoran Encrypted File (VEF) nor as a supported carrier file.\nIf yo..."
inline constexpr MessageId kAskUnhideFromUnsupported{1060}; // %s carrier path
inline constexpr MessageId kUnhideHeaderSizeEmpty{1061};   // "You did not enter the size of the file header.\nSee h..."
inline constexpr MessageId kPasswordEmpty{1062};           // "Please enter a password."
inline constexpr MessageId kUnhideSourceOpenFailed{1063};  // "The file to unhide/dencrypt can not be opened.\nTry u..."
inline constexpr MessageId kWrongPassword{1064};           // "This password is wrong or the carrier file does not c..."
inline constexpr MessageId kPromptUnhidePassword{1065};    // "Enter password to unhide/decrypt the file."
inline constexpr MessageId kPromptNotEncrypted{1066};      // "File is not encrypted. Press 'Next' to go on."
inline constexpr MessageId kOpenUnhideFileTitle{1067};     // "Open carrier file or Velmoran Encrypted File"
inline constexpr MessageId kUnhideFilesFilter{1068};       // "Carrier files, Velmoran Encrypted Files"
inline constexpr MessageId kAllFilesFilterUnhide{1069};    // "All Files (*.*)"
inline constexpr MessageId kAskUnhideFile{1070};           // "What is the name of the data carrier file or Velmoran..."
inline constexpr MessageId kUnhideFileLabel{1071};         // "Data carrier file or Velmoran Encrypted File:"
inline constexpr MessageId kAskWipeCarrier{1072};          // "Should the carrier file be wiped after data has been ..."
inline constexpr MessageId kWipeCarrierCheck{1073};        // "Wipe carrier file/VEF document after successful resto..."
inline constexpr MessageId kPasswordLabel{1074};           // "Password:"
inline constexpr MessageId kUnsupportedUnhideNotice{1075}; // "The data carrier you provided is not directly support..."
// Unhide summary and progress
// "Velmoran will decrypt data from '%s' to '%s'.\n\n"
inline constexpr MessageId kSummaryDecrypt{1076};          // %s encrypted file name, %s restored file name
inline constexpr MessageId kSummaryVefWiped{1077};         // "- The Velmoran Encrypted File will be wiped from your..."
inline constexpr MessageId kSummaryVefNotWiped{1078};      // "- The Velmoran Encrypted File will NOT be wiped from ..."
// "Velmoran will unhide data from inside the carrier file '%s' to '%s'\n\n"
inline constexpr MessageId kSummaryUnhide{1079};           // %s carrier file name, %s restored file name
inline constexpr MessageId kSummaryCarrierWiped{1080};     // "- The carrier file will be wiped from your hard disk.\n"
inline constexpr MessageId kSummaryCarrierNotWiped{1081};  // "- The carrier file will NOT be wiped from your hard d..."
inline constexpr MessageId kStepDecompressDecrypt{1082};   // "Decompressing and decrypting data..."
inline constexpr MessageId kStepDecompressDecryptUnhide{1083}; // "Decompressing, decrypting and unhiding data..."
// Finish pages
inline constexpr MessageId kExploreLabel{1084};            // "Explore target directory"
inline constexpr MessageId kReviewLabel{1085};             // "Review carrier file (for validation)"
inline constexpr MessageId kMailLabel{1086};               // "Mail carrier file/encrypted file"
inline constexpr MessageId kHideFinished{1087};            // "Velmoran has successfully finished hiding/encrypting...."
inline constexpr MessageId kExploreButton{1088};           // "&Explore"
inline constexpr MessageId kUnhideFinished{1089};          // "Velmoran has successfully finished unhiding/decryptin..."
inline constexpr MessageId kViewLabel{1090};               // "View unhidden/decrypted file"
// About box
inline constexpr MessageId kAboutCaption{1091};            // "About Velmoran for Windows 95/98/NT"
inline constexpr MessageId kOkButton{1092};                // "OK"
inline constexpr MessageId kOnlineButton{1093};            // "Velmoran online"

inline constexpr MessageId kCarrierEndsBeforeFrame{1100};
inline constexpr MessageId kWriteFailed{1101};            // %s path, %s reason
inline constexpr MessageId kDataFileTooLarge{1102};
inline constexpr MessageId kDataFileChanged{1103};
inline constexpr MessageId kVefOpenFailed{1104};
// A first block that does not decompress, or any later damage: the two cannot be told apart.
inline constexpr MessageId kDamagedOrWrongPassword{1105};
inline constexpr MessageId kReadFailed{1106};             // %s path, %s reason
inline constexpr MessageId kCarrierReplaceFailed{1107};   // %s reason
inline constexpr MessageId kSampleWidthUnsupported{1108}; // %i bits
inline constexpr MessageId kCarrierUnusable{1109};        // %s path, %s reason; a PNG or FLAC that fails to decode
inline constexpr MessageId kCarrierSamplesNotFound{1110};
inline constexpr MessageId kNoRoomForCarrierCopy{1111};   // %s folder, %s bytes
inline constexpr MessageId kCreateFailed{1112};           // %s path, %s reason
inline constexpr MessageId kRestoreKeptIncomplete{1113};  // %s where what was restored is kept
inline constexpr MessageId kTextLinesEndAt{1114};         // %s the line number

inline constexpr MessageId kWipeWriteFailed{1200};         // %s path, %s reason
inline constexpr MessageId kWipeDeleteFailed{1201};        // %s path, %s reason
inline constexpr MessageId kCarrierTimesNotRestored{1202}; // %s path
inline constexpr MessageId kInvalidPngFile{1203};          // %s reason
inline constexpr MessageId kInvalidFlacFile{1204};         // %s reason
inline constexpr MessageId kAskConvertPng{1205};
inline constexpr MessageId kConvertingPng{1206};
inline constexpr MessageId kPngConversionFailed{1207};     // %s reason
inline constexpr MessageId kPngCannotCarry{1208};
inline constexpr MessageId kSummaryPngCarrier{1209};       // "PNG file (Portable Network Graphics, "
inline constexpr MessageId kSummaryFlacCarrier{1210};      // "FLAC file (Free Lossless Audio Codec, "

// Command-line tool: what a script must give in place of a question or a prompt.
inline constexpr MessageId kCliPasswordNeeded{1300};
inline constexpr MessageId kCliPasswordUnreadable{1301};      // %s where it was read from
inline constexpr MessageId kCliPasswordTooLong{1302};         // %i longest line in bytes
inline constexpr MessageId kCliAnswerConvert{1303};
inline constexpr MessageId kCliAnswerGeometry{1304};
inline constexpr MessageId kCliAnswerOverwrite{1305};         // %s path
inline constexpr MessageId kCli4BitNotConverted{1306};
inline constexpr MessageId kCliPngNotConverted{1307};
inline constexpr MessageId kCliInterrupted{1308};
inline constexpr MessageId kCliCannotOpen{1309};              // %s path, %s reason
inline constexpr MessageId kCliCannotCreate{1310};            // %s path, %s reason
inline constexpr MessageId kCliHeaderSizeNotANumber{1330};    // %s the text given
inline constexpr MessageId kCliHeaderSizeBeyondCarrier{1331}; // %s largest size, %s carrier path, %s carrier length

// The wizard
inline constexpr MessageId kDocumentationAddress{1400};  // the documentation page, below the installation folder
inline constexpr MessageId kHideNotFinished{1401};       // the hide finish page after a job that failed
inline constexpr MessageId kUnhideNotFinished{1402};     // %s restored file; the unhide finish page after a failed job
inline constexpr MessageId kUnhideNothingRestored{1403}; // the unhide finish page after a failed job that kept nothing
inline constexpr MessageId kMailUnavailable{1420};       // the mail button's tooltip when xdg-email is missing

// The detectability check.
inline constexpr MessageId kDetectNoSign{1500};
inline constexpr MessageId kDetectSuspicious{1501};
inline constexpr MessageId kDetectFlagged{1502};
inline constexpr MessageId kDetectLine{1503};           // %s verdict
inline constexpr MessageId kDetectLineWithDetail{1504}; // %s verdict, %s what moved
inline constexpr MessageId kDetectNotMeasured{1505};
inline constexpr MessageId kDetectRateChange{1506};     // %s measure, %s before, %s after, %s channel
inline constexpr MessageId kDetectRate{1507};           // %s measure, %s value, %s channel
inline constexpr MessageId kDetectTextChange{1508};     // %s share before, %s share after
inline constexpr MessageId kDetectTextShare{1509};      // %s share
inline constexpr MessageId kDetectReadFailed{1510};     // %s path
inline constexpr MessageId kDetectDialogTitle{1511};
inline constexpr MessageId kDetectDetailsButton{1512};
inline constexpr MessageId kDetectPictureBefore{1513};  // %s channel
inline constexpr MessageId kDetectPictureAfter{1514};   // %s channel
inline constexpr MessageId kDetectPictureHelp{1515};
inline constexpr MessageId kDetectTableHeader{1516};    // the numbers' column heads, separated by tabs

// Format 2
inline constexpr MessageId kStrongFormatUnavailable{1600};
inline constexpr MessageId kStrongFormatNeedsPassword{1601};
inline constexpr MessageId kStrongFormatLabel{1602};
inline constexpr MessageId kStrongFormatHelp{1603};
inline constexpr MessageId kStrongFormatCarrierUnsupported{1604};
inline constexpr MessageId kStrongFormatLargeShare{1605};

} // namespace velmoran::msg
