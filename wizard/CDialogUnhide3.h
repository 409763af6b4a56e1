#pragma once

#include "CPropertyPage.h"
#include "PageArt.h"

namespace velmoran {

// The restore-name page of the unhide route. The page comes with the unhide route; until then it only holds its place
// (index and dialog template) in the sheet, so that the page table and the jumps by template number stay whole.
class CDialogUnhide3 : public CPropertyPage {
public:
    static constexpr int kTemplate = 233;
    explicit CDialogUnhide3(CWizardApp& app) : CPropertyPage(app, kTemplate, bitmap::kRestoreName, "welcome") {}
};

} // namespace velmoran
