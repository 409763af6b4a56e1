#pragma once

namespace velmoran::page {

// The position of each page in the sheet, in the order start-up adds them, named for the
// page's role whatever its class is called (wizard/README.md maps one to the other).
inline constexpr int kWelcome = 0;
inline constexpr int kDataFile = 1;
inline constexpr int kNewPassword = 2;
inline constexpr int kCarrier = 3;
inline constexpr int kCarrierGeometry = 4;
inline constexpr int kHideSummary = 5;
inline constexpr int kHideProgress = 6;
inline constexpr int kHideFinish = 7;
inline constexpr int kUnhideFile = 8;
inline constexpr int kUnhidePassword = 9;
inline constexpr int kRestoreName = 10;
inline constexpr int kUnhideGeometry = 11;
inline constexpr int kUnhideSummary = 12;
inline constexpr int kUnhideProgress = 13;
inline constexpr int kUnhideFinish = 14;
inline constexpr int kEncryptedName = 15;
inline constexpr int kCount = 16;

} // namespace velmoran::page
