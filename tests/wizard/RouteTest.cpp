// Proves that the wizard moves between its pages as its map says, on every route of both
// sides: one table of routes, each walked forward with Next from the start page and then
// back with Back to it, the page and the wizard buttons checked at every step.
#include "UnhideHarness.h"

#include "../cli/CarrierFiles.h"
#include "MessageIds.h"

#include <functional>

namespace velmoran::test {
namespace {

constexpr int kBackNext = CMyPropertySheet::Back | CMyPropertySheet::Next;
constexpr const char* kPassword = "violet ladder";

class RouteTest : public UnhideTest {
public:
    // What the table's steps do on a page.
    using UnhideTest::dataPath;
    using WizardTest::click;
    using WizardTest::control;
    using WizardTest::fillCarrier;
    using WizardTest::fillDataFile;
    using WizardTest::fillPassword;
    using WizardTest::fillUnhideFile;
    using WizardTest::modal;
    using WizardTest::type;

protected:
    void SetUp() override
    {
        UnhideTest::SetUp();
        bitmapPath = dir.file("photo.bmp");
        writeFile(bitmapPath, bmp24(200, 200));
        rawCarrierPath = dir.file("empty.raw");
        writeFile(rawCarrierPath, rawFile(60000));
        vefPath = encryptedAs("report.doc.VEF", kPassword);
        rawHiddenPath = hiddenIn("blob.dat", rawFile(120000), Carrier{CarrierKind::Unsupported, 16, 100}, kPassword);
    }

public:
    std::string bitmapPath;
    std::string rawCarrierPath;
    std::string vefPath;
    std::string rawHiddenPath;
};

// One page of a route: where the wizard must be, and what the user does there before Next.
struct Stop {
    int page;
    std::function<void(RouteTest&)> fill;
};

struct Route {
    const char* name;
    std::vector<Stop> forward; // from the start page to the summary
    std::vector<int> back;     // the pages Back leads through from the summary
};

void chooseUnhide(RouteTest& t)
{
    t.click("unhideRadio");
}

const Route kRoutes[] = {
    {"HideOnly",
     {{page::kWelcome, {}},
      {page::kDataFile, [](RouteTest& t) { t.fillDataFile(t.dataPath, true, false); }},
      {page::kCarrier, [](RouteTest& t) { t.fillCarrier(t.bitmapPath); }},
      {page::kHideSummary, {}}},
     {page::kCarrier, page::kDataFile, page::kWelcome}},
    {"EncryptOnly",
     {{page::kWelcome, {}},
      {page::kDataFile, [](RouteTest& t) { t.fillDataFile(t.dataPath, false, true); }},
      {page::kNewPassword, [](RouteTest& t) { t.fillPassword("secret", "secret"); }},
      {page::kEncryptedName, {}},
      {page::kHideSummary, {}}},
     {page::kEncryptedName, page::kNewPassword, page::kDataFile, page::kWelcome}},
    {"HideAndEncrypt",
     {{page::kWelcome, {}},
      {page::kDataFile, [](RouteTest& t) { t.fillDataFile(t.dataPath, true, true); }},
      {page::kNewPassword, [](RouteTest& t) { t.fillPassword("secret", "secret"); }},
      {page::kCarrier, [](RouteTest& t) { t.fillCarrier(t.bitmapPath); }},
      {page::kHideSummary, {}}},
     {page::kCarrier, page::kNewPassword, page::kDataFile, page::kWelcome}},
    {"UnsupportedCarrier",
     {{page::kWelcome, {}},
      {page::kDataFile, [](RouteTest& t) { t.fillDataFile(t.dataPath, true, false); }},
      {page::kCarrier,
       [](RouteTest& t) {
           t.fillCarrier(t.rawCarrierPath);
           t.modal().answers = {Answer::Yes}; // hide in a file of unsupported format
       }},
      {page::kCarrierGeometry,
       [](RouteTest& t) {
           EXPECT_TRUE(t.control<QRadioButton>("bits8Radio")->isChecked()) << "8 bits until another is chosen";
           t.type("headerSizeEdit", "0");
       }},
      {page::kHideSummary, {}}},
     {page::kCarrierGeometry, page::kCarrier, page::kDataFile, page::kWelcome}},
    {"UnhideVef",
     {{page::kWelcome, chooseUnhide},
      {page::kUnhideFile, [](RouteTest& t) { t.fillUnhideFile(t.vefPath); }},
      {page::kUnhidePassword, [](RouteTest& t) { t.type("passwordEdit", kPassword); }},
      {page::kRestoreName, {}},
      {page::kUnhideSummary, {}}},
     {page::kRestoreName, page::kUnhidePassword, page::kUnhideFile, page::kWelcome}},
    {"UnhideUnsupportedFile",
     {{page::kWelcome, chooseUnhide},
      {page::kUnhideFile,
       [](RouteTest& t) {
           t.fillUnhideFile(t.rawHiddenPath);
           t.modal().answers = {Answer::Yes}; // open a file of unsupported format
       }},
      {page::kUnhideGeometry,
       [](RouteTest& t) {
           EXPECT_TRUE(t.control<QRadioButton>("bits8Radio")->isChecked()) << "8 bits until another is chosen";
           t.click("bits16Radio");
           t.type("headerSizeEdit", "100");
       }},
      {page::kUnhidePassword, [](RouteTest& t) { t.type("passwordEdit", kPassword); }},
      {page::kRestoreName, {}},
      {page::kUnhideSummary, {}}},
     // Back from the password page returns to the geometry page, not to the file page.
     {page::kRestoreName, page::kUnhidePassword, page::kUnhideGeometry, page::kUnhideFile, page::kWelcome}},
};

class Routes : public RouteTest, public testing::WithParamInterface<Route> {};

TEST_P(Routes, ForwardToTheSummaryAndBackToTheStart)
{
    const Route& route = GetParam();
    start();
    for (std::size_t k = 0; k < route.forward.size(); ++k) {
        const Stop& stop = route.forward[k];
        ASSERT_EQ(active(), stop.page) << "forward, step " << k;
        if (stop.page != page::kWelcome) {
            EXPECT_EQ(sheet().wizardButtons(), kBackNext) << "forward, step " << k;
        }
        if (stop.fill)
            stop.fill(*this);
        if (k + 1 < route.forward.size())
            next();
    }
    for (std::size_t k = 0; k < route.back.size(); ++k) {
        back();
        ASSERT_EQ(active(), route.back[k]) << "back, step " << k;
    }
    // Only the questions the routes answer were asked: no page refused its input.
    for (const MessageId id : messageIds())
        EXPECT_TRUE(id == msg::kAskHideInUnsupported || id == msg::kAskUnhideFromUnsupported) << id;
}

INSTANTIATE_TEST_SUITE_P(Wizard, Routes, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<Route>& param) { return param.param.name; });

} // namespace
} // namespace velmoran::test
