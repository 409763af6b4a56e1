#include "CDialogUnhide1.h"

#include "CDialogMain.h"
#include "CMyPropertySheet.h"
#include "CWizardApp.h"

namespace velmoran {

bool CDialogUnhide1::onSetActive()
{
    sheet().setWizardButtons(CMyPropertySheet::Back);
    return CPropertyPage::onSetActive();
}

int CDialogUnhide1::onWizardBack()
{
    return CDialogMain::kTemplate;
}

} // namespace velmoran
