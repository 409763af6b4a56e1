#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogUnhide1;
}

namespace velmoran {

// The first page of the unhide route: the carrier or ".vef" to read, and whether to wipe it
// afterwards. Next tells a ".vef" from a carrier and learns whether a password is needed. A
// file named on the command line arrives here.
class CDialogUnhide1 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 166;

    explicit CDialogUnhide1(CWizardApp& app);
    ~CDialogUnhide1() override;

    bool onSetActive() override;
    PageMove onWizardNext() override;
    PageMove onWizardBack() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    void browse();
    // The checks and the reading that depend on the kind of file: a ".vef" or a carrier.
    PageMove identifySource();

    std::unique_ptr<Ui::CDialogUnhide1> form_;
    QString file_;
    int wipe_ = 0;
};

} // namespace velmoran
