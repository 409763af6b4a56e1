#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogHide1;
}

namespace velmoran {

// The data-file page: the file to hide or encrypt, what to do with it, and the wipe.
class CDialogHide1 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 164;

    explicit CDialogHide1(CWizardApp& app);
    ~CDialogHide1() override;

    bool onSetActive() override;
    PageMove onWizardNext() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    void browse();
    void choiceClicked();
    void setButtons();

    std::unique_ptr<Ui::CDialogHide1> form_;
    QString dataFile_;
    int hide_ = 1;
    int encrypt_ = 1;
    int wipe_ = 0;
};

} // namespace velmoran
