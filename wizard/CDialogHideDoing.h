#pragma once

#include "CPropertyPage.h"
#include "JobStepsView.h"

#include <memory>

namespace Ui {
class CDialogHideDoing;
}

class QLabel;

namespace velmoran {

// The hide progress page: backup, job and wipe lines, each with an arrow while it runs,
// the progress bar, and "Finished.". It cannot be cancelled.
class CDialogHideDoing : public CPropertyPage, public JobStepsView {
    Q_OBJECT

public:
    static constexpr int kTemplate = 177;

    explicit CDialogHideDoing(CWizardApp& app);
    ~CDialogHideDoing() override;

    bool onSetActive() override;
    PageMove onWizardBack() override;
    bool onQueryCancel() override;
    void updateData(bool save) override;

    void setJobLabel(const QString& text) override;
    void setStepState(JobStep step, StepState state) override;
    void setProgress(int percent) override;
    void showFinished() override;

private:
    QLabel* labelOf(JobStep step) const;
    QLabel* arrowOf(JobStep step) const;

    std::unique_ptr<Ui::CDialogHideDoing> form_;
    QString jobLabel_;
};

} // namespace velmoran
