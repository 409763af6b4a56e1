#pragma once

#include "CPropertyPage.h"

#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class CDialogHide6;
}

namespace velmoran {

// The hide finish page: explore the output's folder, review the output, mail it; how the
// hide moved the detectability measures, with their details.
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
    void showDetails();

    std::unique_ptr<Ui::CDialogHide6> form_;
    QString message_;
    QString bottomLine_;
    QLabel* detectLabel_ = nullptr;
    QPushButton* detailsButton_ = nullptr;
};

} // namespace velmoran
