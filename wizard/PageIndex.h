#pragma once

namespace velmoran::page {

// The position of each page in the sheet, in the order start-up adds them.
inline constexpr int kMain = 0;
inline constexpr int kHide1 = 1;
inline constexpr int kHide2 = 2;
inline constexpr int kHide3 = 3;
inline constexpr int kHide4 = 4;
inline constexpr int kHide5 = 5;
inline constexpr int kHideDoing = 6;
inline constexpr int kHide6 = 7;
inline constexpr int kUnhide1 = 8;
inline constexpr int kUnhide2 = 9;
inline constexpr int kUnhide3 = 10;
inline constexpr int kUnhide4 = 11;
inline constexpr int kUnhide5 = 12;
inline constexpr int kUnhideDoing = 13;
inline constexpr int kUnhide6 = 14;
inline constexpr int kEncrypt3 = 15;
inline constexpr int kCount = 16;

} // namespace velmoran::page
