#pragma once

#include "CPropertyPage.h"

#include <memory>

class QCheckBox;

namespace Ui {
class CDialogHide2;
}

namespace velmoran {

// The password page of the hide side: the password twice, and the choice of format 2,
// which needs a password and is offered only once one is typed.
class CDialogHide2 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 170;

    explicit CDialogHide2(CWizardApp& app);
    ~CDialogHide2() override;

    bool onSetActive() override;
    PageMove onWizardNext() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    std::unique_ptr<Ui::CDialogHide2> form_;
    QString prompt_;
    QString password_;
    QString confirmation_;
    QCheckBox* strongBox_ = nullptr;
    bool strong_ = false;
};

} // namespace velmoran
