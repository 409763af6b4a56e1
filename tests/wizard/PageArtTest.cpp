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

TEST(PageArtTest, EveryPagePictureIs116By226With256Colours)
{
    for (const int id : {192, 224, 225, 229, 232, 242, 243, 246, 247, 248}) {
        const QImage picture = loadPageBitmap(id);
        ASSERT_FALSE(picture.isNull()) << id;
        EXPECT_EQ(picture.size(), QSize(kPageBitmapWidth, kPageBitmapHeight)) << id;
        EXPECT_EQ(picture.format(), QImage::Format_Indexed8) << id;
        EXPECT_EQ(picture.colorCount(), 256) << id;
    }
    const QImage about = loadPageBitmap(bitmap::kAbout);
    EXPECT_EQ(about.size(), QSize(391, 390));
    EXPECT_EQ(about.format(), QImage::Format_Indexed8);
}

TEST_F(WizardTest, IconsExist)
{
    for (const int id : {128, 250, 251, 256, 278})
        EXPECT_FALSE(loadIcon(id).isNull()) << id;
    EXPECT_TRUE(loadIcon(999).isNull());
}

TEST_F(WizardTest, PagesDrawTheirPictureAndAMissingOneDrawsNothing)
{
    start();
    QWidget blank;
    blank.resize(kPageBitmapWidth, kPageBitmapHeight);
    blank.setAutoFillBackground(true);
    const QImage before = blank.grab().toImage();
    EXPECT_TRUE(loadPageBitmap(1).isNull());
    // Drawing is only allowed from a paint event, so a page's own picture is checked in its grab.
    const QImage page = sheet().page(page::kMain)->grab(QRect(0, 0, kPageBitmapWidth, kPageBitmapHeight)).toImage();
    const QImage expected = loadPageBitmap(bitmap::kWelcome).convertToFormat(page.format());
    EXPECT_EQ(page.pixel(58, 100), expected.pixel(58, 100));
    EXPECT_EQ(page.pixel(5, 220), expected.pixel(5, 220));
    EXPECT_EQ(blank.grab().toImage(), before);
}

// Pages that play the same role on both sides share a picture; the start page and both finish pages show one.
TEST_F(WizardTest, EachPageHasItsPicture)
{
    start();
    const int pictures[page::kCount] = {232, 192, 225, 229, 246, 224, 247, 232, 242, 225, 243, 246, 224, 247, 232, 248};
    for (int i = 0; i < page::kCount; ++i)
        EXPECT_EQ(sheet().page(i)->pictureId(), pictures[i]) << "page " << i;
}

// The texts of the forms must stay the system's own words, as the string table holds them.
TEST_F(WizardTest, PagesShowTheSystemsTexts)
{
    start();
    const struct {
        int page;
        const char* control;
        int id;
    } texts[] = {
        {page::kMain, "titleLabel", msg::kWelcomeTitle},
        {page::kMain, "introLabel", msg::kWelcomeIntro},
        {page::kMain, "hideRadio", msg::kChoiceHide},
        {page::kMain, "unhideRadio", msg::kChoiceUnhide},
        {page::kMain, "aboutButton", msg::kAboutButton},
        {page::kHide1, "askLabel", msg::kAskDataFile},
        {page::kHide1, "browseButton", msg::kBrowseButton},
        {page::kHide1, "wipeQuestionLabel", msg::kAskWipeDataFile},
        {page::kHide1, "wipeCheck", msg::kWipeDataFileCheck},
        {page::kHide2, "passwordLabel", msg::kEnterPasswordLabel},
        {page::kHide2, "confirmLabel", msg::kReenterPasswordLabel},
        {page::kHide2, "rulesLabel", msg::kPasswordRules},
        {page::kEncrypt3, "askLabel", msg::kAskEncryptedFileName},
        {page::kEncrypt3, "encryptedFileLabel", msg::kEncryptedFileLabel},
        {page::kHide3, "askLabel", msg::kAskCarrierFile},
        {page::kHide3, "keepTimesAdviceLabel", msg::kKeepTimesAdvice},
        {page::kHide3, "keepTimesCheck", msg::kKeepTimesCheck},
        {page::kHide3, "backupQuestionLabel", msg::kAskBackup},
        {page::kHide3, "backupCheck", msg::kBackupCheck},
        {page::kHide4, "warningLabel", msg::kUnsupportedHideWarning},
        {page::kHide4, "bitDepthLabel", msg::kAskBitDepth},
        {page::kHide4, "bits32Radio", msg::kBitDepth32},
        {page::kHide4, "headerSizeLabel", msg::kAskHeaderSize},
        {page::kHide4, "bytesLabel", msg::kBytesLabel},
        {page::kHide5, "titleLabel", msg::kWhatWillHappen},
        {page::kHideDoing, "backupLabel", msg::kStepBackup},
        {page::kHideDoing, "wipeLabel", msg::kStepWiping},
        {page::kHideDoing, "finishedLabel", msg::kStepFinished},
        {page::kHide6, "exploreLabel", msg::kExploreLabel},
        {page::kHide6, "reviewLabel", msg::kReviewLabel},
        {page::kHide6, "mailLabel", msg::kMailLabel},
        {page::kHide6, "messageLabel", msg::kHideFinished},
        {page::kUnhide1, "askLabel", msg::kAskUnhideFile},
        {page::kUnhide1, "unhideFileLabel", msg::kUnhideFileLabel},
        {page::kUnhide1, "browseButton", msg::kBrowseButton},
        {page::kUnhide1, "wipeQuestionLabel", msg::kAskWipeCarrier},
        {page::kUnhide1, "wipeCheck", msg::kWipeCarrierCheck},
        {page::kUnhide2, "passwordLabel", msg::kPasswordLabel},
        {page::kUnhide3, "askLabel", msg::kAskRestoreName},
        {page::kUnhide3, "restoreFileLabel", msg::kRestoreNameLabel},
        {page::kUnhide3, "browseButton", msg::kBrowseButton},
        {page::kUnhide4, "noticeLabel", msg::kUnsupportedUnhideNotice},
        {page::kUnhide4, "bitDepthLabel", msg::kAskBitDepth},
        {page::kUnhide4, "bits8Radio", msg::kBitDepth8},
        {page::kUnhide4, "bits16Radio", msg::kBitDepth16},
        {page::kUnhide4, "bits24Radio", msg::kBitDepth24},
        {page::kUnhide4, "bits32Radio", msg::kBitDepth32},
        {page::kUnhide4, "headerSizeLabel", msg::kAskHeaderSize},
        {page::kUnhide4, "bytesLabel", msg::kBytesLabel},
        {page::kUnhide5, "titleLabel", msg::kWhatWillHappen},
        {page::kUnhideDoing, "wipeLabel", msg::kStepWiping},
        {page::kUnhideDoing, "finishedLabel", msg::kStepFinished},
        {page::kUnhide6, "exploreLabel", msg::kExploreLabel},
        {page::kUnhide6, "viewLabel", msg::kViewLabel},
        {page::kUnhide6, "messageLabel", msg::kUnhideFinished},
    };
    for (const auto& t : texts) {
        QWidget* w = sheet().page(t.page)->findChild<QWidget*>(QString::fromLatin1(t.control));
        ASSERT_NE(w, nullptr) << t.control;
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(w))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown = button->text();
        EXPECT_EQ(shown.toStdString(), loadString(t.id)) << "page " << t.page << " " << t.control;
    }
}

} // namespace
} // namespace velmoran::test
