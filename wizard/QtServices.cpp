/*
 * Implements the Services calls on Qt through a CWizardApp. Message calls build a MessageRequest
 * and pass it to the app's modal seam, parented to the active window or the sheet. Please-wait
 * calls nest through a depth counter, and a job sequence runs setStepLabel, beginJobSteps,
 * setStepState for each step, then finishJobSteps.
 */
#include "QtServices.h"

#include "CMyPropertySheet.h"
#include "CPropertyPage.h"
#include "CWizardApp.h"
#include "JobStepsView.h"
#include "MessageIds.h"
#include "PleaseWaitBox.h"
#include "StringTable.h"

#include <QApplication>
#include <QCursor>

namespace velmoran {
namespace {

QString captionOf(MessageStyle style)
{
    // The Title style takes the string-table title; any other style uses the application name.
    if (style.caption == MessageCaption::Title)
        return fromStd(loadString(msg::kAppTitle));
    return QApplication::applicationName();
}

MessageRequest request(MessageId id, const std::string& text, MessageStyle style, MessageButtons buttons)
{
    MessageRequest r;
    r.id = id;
    r.caption = captionOf(style);
    r.text = QString::fromStdString(text);
    r.icon = style.icon;
    r.buttons = buttons;
    return r;
}

} // namespace

QtServices::QtServices(CWizardApp& app) : app_(app) {}

QtServices::~QtServices() = default;

void QtServices::showMessage(MessageId id, const std::string& text, MessageStyle style)
{
    app_.modal().messageBox(app_.activeWindowOrSheet(), request(id, text, style, MessageButtons::Ok));
}

bool QtServices::askYesNo(MessageId id, const std::string& text, MessageStyle style)
{
    return app_.modal().messageBox(app_.activeWindowOrSheet(), request(id, text, style, MessageButtons::YesNo)) ==
           Answer::Yes;
}

Answer QtServices::askYesNoCancel(MessageId id, const std::string& text, MessageStyle style)
{
    return app_.modal().messageBox(app_.activeWindowOrSheet(), request(id, text, style, MessageButtons::YesNoCancel));
}

void QtServices::setProgress(int percent, std::uint64_t)
{
    // The byte count is ignored, and progress reported while no view is set is dropped.
    if (steps_)
        steps_->setProgress(percent);
}

void QtServices::pumpMessages()
{
    QCoreApplication::processEvents();
}

void QtServices::setWaitCursor(bool on)
{
    // Qt's override cursors stack, so each call with on must be matched by one with off.
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

void QtServices::showPleaseWait(const std::string& text)
{
    // Only the outermost call creates the box and records focus and activation; nested calls just
    // replace its text.
    if (pleaseWaitDepth_++ == 0) {
        box_ = std::make_unique<PleaseWaitBox>(&app_.sheet());
        focusBeforeWait_ = app_.sheet().focusWidget();
        sheetActiveBeforeWait_ = app_.sheet().isActiveWindow();
        app_.sheet().setEnabled(false);
    }
    box_->show(QString::fromStdString(text));
    // Events are processed so the box is painted before the long step holds up the event loop.
    QCoreApplication::processEvents();
}

void QtServices::hidePleaseWait()
{
    // A hide with no matching show is ignored, so the depth never goes below zero; only the
    // outermost hide restores the sheet.
    if (pleaseWaitDepth_ == 0 || --pleaseWaitDepth_ > 0)
        return;
    app_.sheet().setEnabled(true);
    box_.reset();
    if (sheetActiveBeforeWait_)
        app_.sheet().activateWindow();
    // A refused Next leaves the user on the page, typing where they were.
    if (focusBeforeWait_ && focusBeforeWait_->isVisible() && focusBeforeWait_->isEnabled())
        focusBeforeWait_->setFocus(Qt::OtherFocusReason);
    // Cleared so the next wait records its own focus. The QPointer would also have become null if
    // the widget was deleted during the wait, which the check above relies on.
    focusBeforeWait_.clear();
}

void QtServices::setStepLabel(MessageId messageId)
{
    // The label arrives before the sequence names its page; the page gets it in beginJobSteps.
    pendingLabel_ = fromStd(loadString(messageId));
}

void QtServices::beginJobSteps(JobSide side)
{
    steps_ = app_.progressView(side);
    if (steps_)
        steps_->setJobLabel(pendingLabel_);
    CMyPropertySheet& sheet = app_.sheet();
    sheet.setActivePage(app_.progressPageIndex(side));
    // The wizard button flags are cleared for the run; finishJobSteps sets Next again.
    sheet.setWizardButtons(0);
    sheet.cancelToClose();
    // Events are processed so the progress page appears before the first step's work starts.
    QCoreApplication::processEvents();
}

void QtServices::setStepState(JobStep step, StepState state)
{
    if (steps_)
        steps_->setStepState(step, state);
    // The marker must be seen before the step's work starts.
    QCoreApplication::processEvents();
}

void QtServices::finishJobSteps()
{
    if (steps_)
        steps_->showFinished();
    CMyPropertySheet& sheet = app_.sheet();
    sheet.cancelToClose();
    sheet.setWizardButtons(CMyPropertySheet::Next);
    // Once cleared, calls to setProgress or setStepState after the sequence reach no view.
    steps_ = nullptr;
}

} // namespace velmoran
