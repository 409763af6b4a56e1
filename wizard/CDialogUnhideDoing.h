#pragma once

#include "CPropertyPage.h"
#include "JobStepsView.h"

#include <memory>

namespace Ui {
class CDialogUnhideDoing;
}

class QLabel;

namespace velmoran {

// The unhide progress page: the job and wipe lines, each with an arrow while it runs, the
// progress bar, and "Finished.". It cannot be cancelled.
class CDialogUnhideDoing : public CPropertyPage, public JobStepsView {
    Q_OBJECT

public:
    static constexpr int kTemplate = 260;

    explicit CDialogUnhideDoing(CWizardApp& app);
    ~CDialogUnhideDoing() override;

    bool onSetActive() override;
    bool onQueryCancel() override;
    void updateData(bool save) override;

    void setJobLabel(const QString& text) override;
    // The page has no backup line: a backup step is never shown here.
    void setStepState(JobStep step, StepState state) override;
    void setProgress(int percent) override;
    void showFinished() override;

private:
    std::unique_ptr<Ui::CDialogUnhideDoing> form_;
    QString jobLabel_;
};

} // namespace velmoran
