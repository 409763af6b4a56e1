#pragma once

#include "Services.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace velmoran {

class CWizardApp;
class JobStepsView;
class PleaseWaitBox;

// The user-interface services on Qt: message boxes through the application's modal seam,
// the "Please wait" box over the sheet, the event loop pumped between pieces of work,
// the wait cursor, and the progress pages.
class QtServices : public Services {
public:
    explicit QtServices(CWizardApp& app);
    ~QtServices() override;

    void showMessage(MessageId id, const std::string& text, MessageStyle style) override;
    bool askYesNo(MessageId id, const std::string& text, MessageStyle style) override;
    Answer askYesNoCancel(MessageId id, const std::string& text, MessageStyle style) override;
    void setProgress(int percent, std::uint64_t bytesDone) override;
    void pumpMessages() override;
    void setWaitCursor(bool on) override;
    void showPleaseWait(const std::string& text) override;
    void hidePleaseWait() override;
    void setStepLabel(MessageId messageId) override;
    void beginJobSteps(JobSide side) override;
    void setStepState(JobStep step, StepState state) override;
    void finishJobSteps() override;

    // The box shown now, for the tests; null when none is open.
    const PleaseWaitBox* pleaseWaitBox() const { return box_.get(); }

private:
    CWizardApp& app_;
    std::unique_ptr<PleaseWaitBox> box_;
    int pleaseWaitDepth_ = 0;
    // Disabling the sheet takes the keyboard from its field, and the box may take the
    // activation from the sheet; both are given back afterwards.
    QPointer<QWidget> focusBeforeWait_;
    bool sheetActiveBeforeWait_ = false;
    JobStepsView* steps_ = nullptr;
    QString pendingLabel_;
};

} // namespace velmoran
