#pragma once

#include <QIcon>
#include <QImage>
#include <QLabel>

#include <initializer_list>

class QWidget;

namespace velmoran {

// Every page picture is this size, drawn in the page's left column.
inline constexpr int kPageBitmapWidth = 116;
inline constexpr int kPageBitmapHeight = 226;
// Room between the picture and the page's controls.
inline constexpr int kPictureGap = 12;

// The picture numbers of the pages and the about box.
namespace bitmap {
inline constexpr int kDataFile = 192;
inline constexpr int kSummary = 224;
inline constexpr int kPassword = 225;
inline constexpr int kCarrier = 229;
inline constexpr int kWelcome = 232;
inline constexpr int kUnhideFile = 242;
inline constexpr int kRestoreName = 243;
inline constexpr int kUnsupported = 246;
inline constexpr int kProgress = 247;
inline constexpr int kEncryptedName = 248;
inline constexpr int kAbout = 326;
} // namespace bitmap

// The icon numbers.
namespace icon {
inline constexpr int kApplication = 128;
inline constexpr int kExplore = 250;
inline constexpr int kMail = 251;
inline constexpr int kArrow = 256;
inline constexpr int kView = 278;
} // namespace icon

// The picture resource `bitmapId` with its own colour table; a null image when there is none.
QImage loadPageBitmap(int bitmapId);

// Draws picture `bitmapId` at its full size at (x, y) of `window`, from its paint event.
// The picture is scaled only by whole factors, pixel for pixel, so that it stays sharp on
// a high-density screen. A missing picture draws nothing.
void drawPageBitmap(int bitmapId, QWidget* window, int x, int y);

// Icon resource `iconId`; a null icon when there is none.
QIcon loadIcon(int iconId);

// Sets up the step arrows of a progress page: the arrow picture, hidden, keeping their
// place so that the lines do not move when an arrow appears; and keeps the place of the
// "Finished." line the same way.
void prepareStepArrows(std::initializer_list<QLabel*> arrows, QLabel* finished);

} // namespace velmoran
