#pragma once

#include "CPropertyPage.h"
#include "PageArt.h"

namespace velmoran {

// The password page of the unhide route. The page comes with the unhide route; until then it only holds its place
// (index and dialog template) in the sheet, so that the page table and the jumps by template number stay whole.
class CDialogUnhide2 : public CPropertyPage {
public:
    static constexpr int kTemplate = 210;
    explicit CDialogUnhide2(CWizardApp& app) : CPropertyPage(app, kTemplate, bitmap::kPassword, "welcome") {}
};

} // namespace velmoran
