// Proves that the "Please wait" box shows its caption and text over the wizard, that the sheet takes no input while it
// is up (also when boxes nest), and that the sheet is enabled again and the box gone afterwards.
#include "WizardHarness.h"

#include "PleaseWaitBox.h"
#include "QtServices.h"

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

} // namespace
} // namespace velmoran::test
