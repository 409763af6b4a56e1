#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogHide6;
}

namespace velmoran {

// The hide finish page: explore the output's folder, review the output, mail it.
class CDialogHide6 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 252;

    explicit CDialogHide6(CWizardApp& app);
    ~CDialogHide6() override;

    bool onSetActive() override;
    void updateData(bool save) override;

    // The mail program that takes a file as an attachment; empty when the system has none.
    static QString mailProgram();

private:
    void explore();
    void review();
    void mail();

    std::unique_ptr<Ui::CDialogHide6> form_;
    QString message_;
    QString bottomLine_;
};

} // namespace velmoran
