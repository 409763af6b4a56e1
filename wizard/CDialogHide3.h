#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogHide3;
}

namespace velmoran {

// The carrier page: the carrier file, keeping its date and time, and its backup. Next
// identifies the carrier and checks that it can hold the data.
class CDialogHide3 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 171;

    explicit CDialogHide3(CWizardApp& app);
    ~CDialogHide3() override;

    PageMove onWizardNext() override;
    PageMove onWizardBack() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    void browse();

    std::unique_ptr<Ui::CDialogHide3> form_;
    QString carrierFile_;
    int backup_ = 0;
    int keepTimes_ = 1;
};

} // namespace velmoran
