// Proves that the "Please wait" box shows its caption and text over the wizard, that the sheet takes no input while it
// is up (also when boxes nest), and that the sheet is enabled again and the box gone afterwards; and that the carrier
// page counts a strong-protection carrier's samples behind the box, which is gone before any warning is shown.
#include "WizardHarness.h"

#include "MessageIds.h"
#include "PleaseWaitBox.h"
#include "QtServices.h"
#include "StringTable.h"

#include <QTimer>

namespace velmoran::test {
namespace {

TEST_F(WizardTest, PleaseWaitBoxDisablesTheSheetWhileItIsUp)
{
    start();
    ASSERT_TRUE(sheet().isEnabled());
    EXPECT_EQ(app().services().pleaseWaitBox(), nullptr);
    {
        PleaseWait box(app().ui(), "Checking if carrier file is large enough to hide data inside...");
        const PleaseWaitBox* shown = app().services().pleaseWaitBox();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Please wait"));
        EXPECT_EQ(shown->text(), QStringLiteral("Checking if carrier file is large enough to hide data inside..."));
        EXPECT_EQ(shown->parentWidget(), &sheet());
        EXPECT_FALSE(sheet().isEnabled());
        sheet().pressNext();
        EXPECT_EQ(active(), page::kWelcome) << "no page changes while the box is up";
        {
            // A step inside a step: the inner box only changes the text.
            PleaseWait inner(app().ui(), "Compressing data...");
            EXPECT_EQ(app().services().pleaseWaitBox(), shown);
            EXPECT_EQ(shown->text(), QStringLiteral("Compressing data..."));
        }
        EXPECT_FALSE(sheet().isEnabled()) << "the outer step is still running";
        EXPECT_NE(app().services().pleaseWaitBox(), nullptr);
    }
    EXPECT_TRUE(sheet().isEnabled());
    EXPECT_EQ(app().services().pleaseWaitBox(), nullptr);
}

// A PNG keeps its samples compressed: the carrier page decodes all of them to count those that can carry, which takes
// seconds on a large picture.
TEST_F(WizardTest, TheCarrierPageChecksAStrongProtectionPictureBehindThePleaseWaitBox)
{
    const std::string carrier = dir.file("logo.png");
    writeFile(carrier, readFile(vectorPath("pngsuite/PngSuite.png")));
    // Data that does not compress fills more than a tenth of the picture's usable samples: a warning follows.
    const std::string data = dir.file("archive.bin");
    writeFile(data, noiseBytes(2000, 7));

    toDataFile();
    fillDataFile(data, true, true);
    next();
    fillPassword("correct horse", "correct horse");
    setChecked("strongBox", true);
    next();
    ASSERT_EQ(active(), page::kCarrier);
    fillCarrier(carrier);

    // Each time the event loop runs during Next: the text of the box that is up and visible.
    std::vector<std::string> seen;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const PleaseWaitBox* box = app().services().pleaseWaitBox();
        if (box && box->isVisible() && (seen.empty() || seen.back() != box->text().toStdString()))
            seen.push_back(box->text().toStdString());
    });
    bool boxUpAtMessage = false;
    modal().onMessage = [&](const ScriptedModal::Shown&) {
        boxUpAtMessage = boxUpAtMessage || app().services().pleaseWaitBox() != nullptr;
    };
    sampler.start();
    next();
    sampler.stop();

    EXPECT_EQ(seen, std::vector<std::string>{loadString(msg::kCheckingCarrierSize)});
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kStrongFormatLargeShare});
    EXPECT_FALSE(boxUpAtMessage) << "the warning comes after the check";
    EXPECT_EQ(active(), page::kHideSummary);
    EXPECT_EQ(app().services().pleaseWaitBox(), nullptr);
    EXPECT_TRUE(sheet().isEnabled());
}

} // namespace
} // namespace velmoran::test
