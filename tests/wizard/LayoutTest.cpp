// Proves that the wizard fits on the screen whatever it shows: a summary that quotes file names
// of 200 characters without a space wraps them inside the page, the sheet stays within the
// screen with its buttons on it, going back and forth, and no text is cut.
#include "UnhideHarness.h"

#include "WrapAnywhereLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace velmoran::test {
namespace {

const std::string kLongName = std::string(200, 'n') + ".doc";

class LayoutTest : public UnhideTest {
protected:
    // The sheet lies within the screen's free area, every button of its row is shown whole
    // inside it, and every label of the page is at least as tall as its text needs.
    void expectFits(const char* where)
    {
        SCOPED_TRACE(where);
        QCoreApplication::processEvents();
        const QRect screen = sheet().screen()->availableGeometry();
        EXPECT_LE(sheet().frameGeometry().width(), screen.width());
        EXPECT_LE(sheet().frameGeometry().height(), screen.height());
        for (QPushButton* b :
             {sheet().backButton(), sheet().nextButton(), sheet().cancelButton(), sheet().helpButton()}) {
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
            const QRect inSheet(b->mapTo(&sheet(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(sheet().rect().contains(inSheet)) << b->text().toStdString();
            EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
        }
        for (QLabel* label : page()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->objectName().toStdString();
            }
        }
    }
};

TEST_F(LayoutTest, AHideSummaryWithLongNamesFitsOnTheScreen)
{
    const std::string longData = dir.file(kLongName);
    writeFile(longData, mixedData(3000));
    const std::string carrier = dir.file(std::string(200, 'c') + ".bmp");
    writeFile(carrier, bmp24(200, 200));
    toDataFile();
    expectFits("data page");
    fillDataFile(longData, true, false);
    next();
    fillCarrier(carrier);
    next();
    ASSERT_EQ(active(), page::kHideSummary);
    auto* summary = control<WrapAnywhereLabel>("summaryLabel");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().contains(QString::fromStdString(kLongName)));
    expectFits("summary");
    back();
    expectFits("carrier page after Back");
    next();
    expectFits("summary again");
}

TEST_F(LayoutTest, AnUnhideSummaryWithLongNamesFitsOnTheScreen)
{
    const std::string source = hiddenIn(std::string(200, 's') + ".bmp", bmp24(200, 200), "pw");
    toRestoreName(source, "pw");
    type("restoreFileEdit", dir.file(kLongName));
    next();
    ASSERT_EQ(active(), page::kUnhideSummary);
    expectFits("summary");
    back();
    expectFits("restore name page after Back");
}

TEST_F(LayoutTest, EveryPageOfAHideRunShowsItsTextsWhole)
{
    const std::string raw = dir.file("blob.raw");
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    writeFile(raw, bytes);
    start();
    expectFits("start page");
    next();
    expectFits("data page");
    fillDataFile(dataPath, true, true);
    next();
    expectFits("password page");
    fillPassword("violet ladder 7", "violet ladder 7");
    next();
    expectFits("carrier page");
    fillCarrier(raw);
    modal().answers = {Answer::Yes};
    next();
    ASSERT_EQ(active(), page::kCarrierGeometry);
    expectFits("unsupported carrier page");
    type("headerSizeEdit", "44");
    next();
    expectFits("summary");
    next();
    ASSERT_EQ(active(), page::kHideProgress);
    expectFits("progress page");
    next();
    ASSERT_EQ(active(), page::kHideFinish);
    QCoreApplication::processEvents();
    const QRect screen = sheet().screen()->availableGeometry();
    EXPECT_LE(sheet().frameGeometry().width(), screen.width());
    EXPECT_TRUE(sheet().finishButton()->isVisible());
}

} // namespace
} // namespace velmoran::test
