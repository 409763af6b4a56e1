#pragma once

#include "CPropertyPage.h"
#include "PageArt.h"

namespace velmoran {

// The unsupported-carrier page of the unhide route. The page comes with the unhide route; until then it only holds its
// place (index and dialog template) in the sheet, so that the page table and the jumps by template number stay whole.
class CDialogUnhide4 : public CPropertyPage {
public:
    static constexpr int kTemplate = 234;
    explicit CDialogUnhide4(CWizardApp& app) : CPropertyPage(app, kTemplate, bitmap::kUnsupported, "welcome") {}
};

} // namespace velmoran
