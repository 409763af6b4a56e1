#pragma once

// Numbers of the string-table entries that code refers to by name.
// 1..999: the system's own numbered texts. 1000..1099: its texts that carry no
// number of their own. 1100 and up: messages for failures the system now reports
// (1100 engine, 1200 carrier analysis and file maintenance, 1300 workflow and
// command line, 1400 wizard).
namespace velmoran::msg {

inline constexpr int kCarrierOpenFailed = 124;        // "Carrier file can not be opened."
inline constexpr int kCompressionError = 180;         // "Error (compression)"
inline constexpr int kEncryptSourceOpenFailed = 223;  // "The file to encrypt could not be opened."
inline constexpr int kVefCreateFailed = 224;          // "The Velmoran Encrypted File could not be created."
inline constexpr int kDataOpenFailed = 225;           // "The data file could not be opened."
inline constexpr int kCarrierReadOpenFailed = 226;    // "The carrier file could not be opened for reading."
inline constexpr int kCarrierWriteOpenFailed = 227;   // "The carrier file could not be opened for writing."
inline constexpr int kTempFileOpenFailed = 228;       // "Tempfile could not be opened"
inline constexpr int kHideDataOpenFailed = 229;       // "File to hide could not be opened"

inline constexpr int kDecompressionError = 1001;      // "Decompression error"
inline constexpr int kRestoreOpenFailed = 1002;       // "File to restore can not be opened"

inline constexpr int kCarrierEndsBeforeFrame = 1100;
inline constexpr int kWriteFailed = 1101;             // %s path, %s reason
inline constexpr int kDataFileTooLarge = 1102;
inline constexpr int kDataFileChanged = 1103;
inline constexpr int kVefOpenFailed = 1104;
inline constexpr int kHiddenDataDamaged = 1105;
inline constexpr int kReadFailed = 1106;              // %s path, %s reason
inline constexpr int kCarrierReplaceFailed = 1107;    // %s reason

} // namespace velmoran::msg
