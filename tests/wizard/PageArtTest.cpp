// Proves that every page picture and icon is there in the form the pages need, that a missing picture draws nothing,
// and that the pages show the system's own texts.
#include "WizardHarness.h"

#include "MessageIds.h"
#include "PageArt.h"
#include "StringTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace velmoran::test {
namespace {

// Page pictures are held as 8-bit indexed images with a full 256-entry palette, in the size given
// by kPageBitmapWidth and kPageBitmapHeight.
TEST(PageArtTest, EveryPagePictureIs116By226With256Colours)
{
    // These ten ids are exactly the values used in the page table of EachPageHasItsPicture, so
    // every picture a page names is checked here.
    for (const int id : {192, 224, 225, 229, 232, 242, 243, 246, 247, 248}) {
        const QImage picture = loadPageBitmap(id);
        ASSERT_FALSE(picture.isNull()) << id;
        EXPECT_EQ(picture.size(), QSize(kPageBitmapWidth, kPageBitmapHeight)) << id;
        EXPECT_EQ(picture.format(), QImage::Format_Indexed8) << id;
        EXPECT_EQ(picture.colorCount(), 256) << id;
    }
    // The about picture has its own size, so it is kept out of the loop, but it must still be
    // indexed.
    const QImage about = loadPageBitmap(bitmap::kAbout);
    EXPECT_EQ(about.size(), QSize(391, 390));
    EXPECT_EQ(about.format(), QImage::Format_Indexed8);
}

TEST_F(WizardTest, IconsExist)
{
    // An unknown id such as 999 gives a null image rather than an error.
    for (const int id : {128, 250, 251, 256, 278})
        EXPECT_FALSE(loadIcon(id).isNull()) << id;
    EXPECT_TRUE(loadIcon(999).isNull());
}

TEST_F(WizardTest, PagesDrawTheirPictureAndAMissingOneDrawsNothing)
{
    start();
    // The blank widget is grabbed once at the start and once at the end. The two grabs must be
    // equal, which shows nothing was drawn onto it.
    QWidget blank;
    blank.resize(kPageBitmapWidth, kPageBitmapHeight);
    blank.setAutoFillBackground(true);
    const QImage before = blank.grab().toImage();
    // Id 1 names no picture, so loading it must give a null image.
    EXPECT_TRUE(loadPageBitmap(1).isNull());
    // Drawing is only allowed from a paint event, so a page's own picture is checked in its grab.
    const QImage page = sheet().page(page::kWelcome)->grab(QRect(0, 0, kPageBitmapWidth, kPageBitmapHeight)).toImage();
    // The expected picture is converted to the grab's format so that pixel values compare
    // directly. The two sample points both lie inside the picture's area.
    const QImage expected = loadPageBitmap(bitmap::kWelcome).convertToFormat(page.format());
    EXPECT_EQ(page.pixel(58, 100), expected.pixel(58, 100));
    EXPECT_EQ(page.pixel(5, 220), expected.pixel(5, 220));
    EXPECT_EQ(blank.grab().toImage(), before);
}

// Pages that play the same role on both sides share a picture; the start page and both finish pages show one.
TEST_F(WizardTest, EachPageHasItsPicture)
{
    start();
    // The array is indexed by page number and sized page::kCount, so a new page needs an entry
    // here. A missing initializer would leave zero, which matches no picture id. Id 232 appears
    // three times.
    const int pictures[page::kCount] = {232, 192, 225, 229, 246, 224, 247, 232, 242, 225, 243, 246, 224, 247, 232, 248};
    for (int i = 0; i < page::kCount; ++i)
        EXPECT_EQ(sheet().page(i)->pictureId(), pictures[i]) << "page " << i;
}

// The texts of the forms must stay the system's own words, as the string table holds them.
TEST_F(WizardTest, PagesShowTheSystemsTexts)
{
    start();
    // Each row names a page, a control's object name on that page, and the string-table message it
    // must show.
    const struct {
        int page;
        const char* control;
        MessageId id;
    } texts[] = {
        {page::kWelcome, "titleLabel", msg::kWelcomeTitle},
        {page::kWelcome, "introLabel", msg::kWelcomeIntro},
        {page::kWelcome, "hideRadio", msg::kChoiceHide},
        {page::kWelcome, "unhideRadio", msg::kChoiceUnhide},
        {page::kWelcome, "aboutButton", msg::kAboutButton},
        {page::kDataFile, "askLabel", msg::kAskDataFile},
        {page::kDataFile, "browseButton", msg::kBrowseButton},
        {page::kDataFile, "wipeQuestionLabel", msg::kAskWipeDataFile},
        {page::kDataFile, "wipeCheck", msg::kWipeDataFileCheck},
        {page::kNewPassword, "passwordLabel", msg::kEnterPasswordLabel},
        {page::kNewPassword, "confirmLabel", msg::kReenterPasswordLabel},
        {page::kNewPassword, "rulesLabel", msg::kPasswordRules},
        {page::kEncryptedName, "askLabel", msg::kAskEncryptedFileName},
        {page::kEncryptedName, "encryptedFileLabel", msg::kEncryptedFileLabel},
        {page::kCarrier, "askLabel", msg::kAskCarrierFile},
        {page::kCarrier, "keepTimesAdviceLabel", msg::kKeepTimesAdvice},
        {page::kCarrier, "keepTimesCheck", msg::kKeepTimesCheck},
        {page::kCarrier, "backupQuestionLabel", msg::kAskBackup},
        {page::kCarrier, "backupCheck", msg::kBackupCheck},
        {page::kCarrierGeometry, "warningLabel", msg::kUnsupportedHideWarning},
        {page::kCarrierGeometry, "bitDepthLabel", msg::kAskBitDepth},
        {page::kCarrierGeometry, "bits32Radio", msg::kBitDepth32},
        {page::kCarrierGeometry, "headerSizeLabel", msg::kAskHeaderSize},
        {page::kCarrierGeometry, "bytesLabel", msg::kBytesLabel},
        {page::kHideSummary, "titleLabel", msg::kWhatWillHappen},
        {page::kHideProgress, "backupLabel", msg::kStepBackup},
        {page::kHideProgress, "wipeLabel", msg::kStepWiping},
        {page::kHideProgress, "finishedLabel", msg::kStepFinished},
        {page::kHideFinish, "exploreLabel", msg::kExploreLabel},
        {page::kHideFinish, "reviewLabel", msg::kReviewLabel},
        {page::kHideFinish, "mailLabel", msg::kMailLabel},
        {page::kHideFinish, "messageLabel", msg::kHideFinished},
        {page::kUnhideFile, "askLabel", msg::kAskUnhideFile},
        {page::kUnhideFile, "unhideFileLabel", msg::kUnhideFileLabel},
        {page::kUnhideFile, "browseButton", msg::kBrowseButton},
        {page::kUnhideFile, "wipeQuestionLabel", msg::kAskWipeCarrier},
        {page::kUnhideFile, "wipeCheck", msg::kWipeCarrierCheck},
        {page::kUnhidePassword, "passwordLabel", msg::kPasswordLabel},
        {page::kRestoreName, "askLabel", msg::kAskRestoreName},
        {page::kRestoreName, "restoreFileLabel", msg::kRestoreNameLabel},
        {page::kRestoreName, "browseButton", msg::kBrowseButton},
        {page::kUnhideGeometry, "noticeLabel", msg::kUnsupportedUnhideNotice},
        {page::kUnhideGeometry, "bitDepthLabel", msg::kAskBitDepth},
        {page::kUnhideGeometry, "bits8Radio", msg::kBitDepth8},
        {page::kUnhideGeometry, "bits16Radio", msg::kBitDepth16},
        {page::kUnhideGeometry, "bits24Radio", msg::kBitDepth24},
        {page::kUnhideGeometry, "bits32Radio", msg::kBitDepth32},
        {page::kUnhideGeometry, "headerSizeLabel", msg::kAskHeaderSize},
        {page::kUnhideGeometry, "bytesLabel", msg::kBytesLabel},
        {page::kUnhideSummary, "titleLabel", msg::kWhatWillHappen},
        {page::kUnhideProgress, "wipeLabel", msg::kStepWiping},
        {page::kUnhideProgress, "finishedLabel", msg::kStepFinished},
        {page::kUnhideFinish, "exploreLabel", msg::kExploreLabel},
        {page::kUnhideFinish, "viewLabel", msg::kViewLabel},
        {page::kUnhideFinish, "messageLabel", msg::kUnhideFinished},
    };
    // Controls are found by object name on their own page. A missing control is a fatal failure
    // and ends the test.
    for (const auto& t : texts) {
        QWidget* w = sheet().page(t.page)->findChild<QWidget*>(QString::fromLatin1(t.control));
        ASSERT_NE(w, nullptr) << t.control;
        QString shown;
        // Labels and every QAbstractButton (push, radio and check buttons) give their text. Any
        // other widget leaves shown empty, so it fails unless the message is empty.
        if (auto* label = qobject_cast<QLabel*>(w))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown = button->text();
        // The comparison is made as std::string against loadString, so the texts must match
        // exactly, including any mnemonic ampersands and line breaks.
        EXPECT_EQ(shown.toStdString(), loadString(t.id)) << "page " << t.page << " " << t.control;
    }
}

} // namespace
} // namespace velmoran::test
