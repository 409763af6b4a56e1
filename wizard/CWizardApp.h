#pragma once

#include "Detectability.h"
#include "JobSequences.h"
#include "ModalSeam.h"
#include "JobState.h"

#include <QApplication>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace velmoran {

class CDialogHideDoing;
class CDialogMain;
class CDialogUnhideDoing;
class CMyPropertySheet;
class CPropertyPage;
class HelpWindow;
class JobStepsView;
class QtServices;

// The application: it owns the one shared wizard state, the sheet and its sixteen
// pages, the user-interface services and the modal seam, and runs start-up and the
// clearing of secrets at the end.
class CWizardApp : public QApplication {
    Q_OBJECT

public:
    CWizardApp(int& argc, char** argv);
    ~CWizardApp() override;

    static CWizardApp* instance();

    // Builds the pages and the sheet. `arguments` is the command line after the program's
    // name: a first argument is the file to unhide, and the wizard starts on its page.
    void startUp(const QStringList& arguments);
    // Start-up with the process's command line, the sheet run modally, then clearSecrets
    // and the pages destroyed. The sheet's result is not examined.
    int run();
    // Overwrites the paths, the password and the key tables of the state, and every path
    // and password the pages hold in their fields and line edits.
    void clearSecrets();
    void destroyPages();

    JobState& state() { return state_; }
    Services& ui();
    QtServices& services() { return *services_; }
    ModalSeam& modal() { return *modal_; }
    // Replaces the real dialogs, for the tests.
    void setModalSeam(std::unique_ptr<ModalSeam> seam) { modal_ = std::move(seam); }
    CMyPropertySheet& sheet() { return *sheet_; }
    // The window a message box belongs to: an open modal dialog, else the sheet.
    QWidget* activeWindowOrSheet();

    // The page first shown: the start page, or the unhide file page after a command line.
    int startIndex() const { return startIndex_; }

    // The progress page of each side, for the job sequences.
    JobStepsView* progressView(JobSide side);
    int progressPageIndex(JobSide side) const;

    // The folder that the file dialogs open in and the default names are built in: the
    // process's working folder at start, then the folder of each file chosen in a dialog.
    const std::string& currentFolder() const { return currentFolder_; }
    void setCurrentFolder(std::string folder) { currentFolder_ = std::move(folder); }
    std::string inCurrentFolder(const std::string& name) const;

    // How the last run of each side ended; the finish pages report it.
    JobOutcome hideOutcome;
    JobOutcome unhideOutcome;
    // The carrier before and after the last hide, for the hide finish page.
    HideDetectability hideDetectability;

    void showHelp(const QString& topic);
    HelpWindow* helpWindow() const { return help_.get(); }

private:
    template <typename Page> Page* add();

    // The pages that start-up and the job sequences reach; pages never reach each other.
    CDialogHideDoing* hideProgressPage_ = nullptr;
    CDialogUnhideDoing* unhideProgressPage_ = nullptr;
    CDialogMain* startPage_ = nullptr;

    JobState state_;
    std::unique_ptr<ModalSeam> modal_;
    std::unique_ptr<QtServices> services_;
    std::unique_ptr<CMyPropertySheet> sheet_;
    // Declared after the sheet so that they go first: a page leaves the sheet's stack when deleted.
    std::vector<std::unique_ptr<CPropertyPage>> pages_;
    std::unique_ptr<HelpWindow> help_;
    std::string currentFolder_;
    int startIndex_ = 0;
};

} // namespace velmoran
