#pragma once

#include "CPropertyPage.h"
#include "PageArt.h"

namespace velmoran {

// The progress page of the unhide route. The page comes with the unhide route; until then it only holds its place
// (index and dialog template) in the sheet, so that the page table and the jumps by template number stay whole.
class CDialogUnhideDoing : public CPropertyPage {
public:
    static constexpr int kTemplate = 260;
    explicit CDialogUnhideDoing(CWizardApp& app) : CPropertyPage(app, kTemplate, bitmap::kProgress, "welcome") {}
};

} // namespace velmoran
