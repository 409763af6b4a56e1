#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogUnhide6;
}

namespace velmoran {

// The unhide finish page: explore the restored file's folder, view the restored file.
class CDialogUnhide6 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 255;

    explicit CDialogUnhide6(CWizardApp& app);
    ~CDialogUnhide6() override;

    bool onSetActive() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    void explore();
    void view();

    std::unique_ptr<Ui::CDialogUnhide6> form_;
    QString message_;
    QString bottomLine_;
};

} // namespace velmoran
