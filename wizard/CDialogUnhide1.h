#pragma once

#include "CPropertyPage.h"
#include "PageArt.h"

namespace velmoran {

// The first page of the unhide route, where a file named on the command line arrives.
// Its controls and checks come with the unhide route; until then it holds its place in
// the sheet, offers no Next and leads Back to the start page.
class CDialogUnhide1 : public CPropertyPage {
public:
    static constexpr int kTemplate = 166;
    explicit CDialogUnhide1(CWizardApp& app) : CPropertyPage(app, kTemplate, bitmap::kUnhideFile, "welcome") {}

    bool onSetActive() override;
    int onWizardBack() override;
};

} // namespace velmoran
