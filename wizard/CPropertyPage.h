#pragma once

#include "ModalSeam.h"
#include "PageMove.h"
#include "Services.h"
#include "JobState.h"

#include <QString>
#include <QWidget>

#include <string>

class QLineEdit;

namespace velmoran {

class CMyPropertySheet;
class CWizardApp;

// A page of the wizard: its controls come from a Designer form set up on body(),
// right of the page picture that the page paints in its left column. The handlers
// follow the property-sheet protocol; updateData moves values between the page's
// fields and its controls (save: controls to fields).
class CPropertyPage : public QWidget {
    Q_OBJECT

public:
    CPropertyPage(CWizardApp& app, int templateId, int pictureId, const char* helpTopic);

    int templateId() const { return templateId_; }
    int pictureId() const { return pictureId_; }
    QString helpTopic() const { return QString::fromLatin1(helpTopic_); }

    // Activation shows the fields in the controls; deactivation reads them back.
    virtual bool onSetActive();
    virtual bool onKillActive();
    // Where Next and Back lead; a page that shows why it stays returns PageMove::stay().
    virtual PageMove onWizardNext() { return PageMove::neighbour(); }
    virtual PageMove onWizardBack() { return PageMove::neighbour(); }
    virtual bool onWizardFinish() { return true; }
    // False refuses a Cancel (and Escape and the close button).
    virtual bool onQueryCancel() { return true; }

    virtual void updateData(bool save);

    // A new route through `side` begins (its file page was passed): a page forgets what it
    // kept for the earlier file, such as a proposed name or a typed password.
    virtual void onRouteStart(JobSide side) { static_cast<void>(side); }

    // The control that takes the keyboard when the page opens: the first control in the tab
    // order that takes input (a text field, or the chosen one of a group of choices); null
    // when the page asks for nothing.
    QWidget* firstInput() const;

    // Overwrites every text the page keeps of paths and passwords, in its fields and in
    // its line edits, before the wizard ends.
    virtual void clearSecrets();

protected:
    CWizardApp& app() const { return app_; }
    CMyPropertySheet& sheet() const;
    JobState& state() const;
    Services& ui() const;
    QWidget* body() const { return body_; }

    // Shows the page's validation box for `id` (the wizard's title, an exclamation
    // icon) and stays on the page, so that a Next handler can `return pageMessage(id);`.
    PageMove pageMessage(MessageId id);
    // A file dialog opened in the application's current folder. A confirmed choice moves
    // the current folder to the chosen file's folder.
    QString browse(FileDialogKind kind, MessageId titleId, const QVector<FileFilter>& filters,
                   const QString& defaultSuffix = {});
    // Gives `label` the bold title font of the given pixel height in a sans family.
    static void setTitleFont(QWidget* label, int pixelHeight);

    void paintEvent(QPaintEvent* event) override;

private:
    CWizardApp& app_;
    int templateId_;
    int pictureId_;
    const char* helpTopic_;
    QWidget* body_;
};

// A page's text as the byte string the libraries take (UTF-8, paths as the file system names them).
std::string toStd(const QString& text);
QString fromStd(const std::string& text);

// The UTF-8 bytes of a password; the conversion's temporary copy is overwritten.
std::string secretToStd(const QString& text);
// Replaces `target` with `value`, overwriting the old text first (it may be a path or a password).
void replaceWiping(std::string& target, const std::string& value);

// Overwrites a string's characters in place, then empties it.
void wipeQString(QString& text);
// Overwrites the text a line edit holds with zero characters, then empties it.
void wipeLineEdit(QLineEdit* edit);

} // namespace velmoran
