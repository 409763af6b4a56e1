/*
 * Runs the wizard application's life cycle. The constructor sets up the modal seam, the services
 * and the starting folder. startUp rebuilds the pages in sheet order, keeps pointers to the start
 * page and the two progress pages, and hands the pages to a new sheet. run then shows the sheet
 * modally, wipes secrets while the pages still exist, and destroys them. The shared state outlives
 * every rebuild: destroyPages never touches it.
 */
#include "CWizardApp.h"

#include "CDialogEncrypt3.h"
#include "CDialogHide1.h"
#include "CDialogHide2.h"
#include "CDialogHide3.h"
#include "CDialogHide4.h"
#include "CDialogHide5.h"
#include "CDialogHide6.h"
#include "CDialogHideDoing.h"
#include "CDialogMain.h"
#include "CDialogUnhide1.h"
#include "CDialogUnhide2.h"
#include "CDialogUnhide3.h"
#include "CDialogUnhide4.h"
#include "CDialogUnhide5.h"
#include "CDialogUnhide6.h"
#include "CDialogUnhideDoing.h"
#include "CMyPropertySheet.h"
#include "HelpWindow.h"
#include "MessageIds.h"
#include "PageArt.h"
#include "PageIndex.h"
#include "QtServices.h"
#include "StringTable.h"

#include <QUrl>

#include <filesystem>
#include <system_error>

namespace velmoran {

CWizardApp::CWizardApp(int& argc, char** argv)
    : QApplication(argc, argv), modal_(std::make_unique<QtModalSeam>()), services_(std::make_unique<QtServices>(*this))
{
    setApplicationName(QStringLiteral("Velmoran"));
    std::error_code error;
    // The error_code overload does not throw; if the working folder cannot be read, "/" is used
    // instead.
    currentFolder_ = std::filesystem::current_path(error).string();
    if (error)
        currentFolder_ = "/";
}

CWizardApp::~CWizardApp()
{
    destroyPages();
}

CWizardApp* CWizardApp::instance()
{
    return static_cast<CWizardApp*>(QCoreApplication::instance());
}

Services& CWizardApp::ui()
{
    return *services_;
}

template <typename Page> Page* CWizardApp::add()
{
    auto page = std::make_unique<Page>(*this);
    Page* raw = page.get();
    pages_.push_back(std::move(page));
    return raw;
}

void CWizardApp::startUp(const QStringList& arguments)
{
    // This makes startUp repeatable: a second call drops the old sheet and pages before building
    // new ones.
    destroyPages();

    // A file named on the command line (dropped on the program, or opened from a file
    // manager, perhaps as a file:// address) is the file to unhide. It is in the state
    // before the pages are built: the unhide file page shows it from the start.
    const bool unhideFile = !arguments.isEmpty() && !arguments.constFirst().isEmpty();
    if (unhideFile) {
        QString file = arguments.constFirst();
        // A file URL is turned into a local path, matching "file:" in any letter case.
        if (file.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            file = QUrl(file).toLocalFile();
        // The path from an earlier start-up is overwritten before it is replaced.
        replaceWiping(state_.carrierPath, toStd(file));
    }

    // The pages, in sheet order; each constructor sets its own initial field values.
    startPage_ = add<CDialogMain>();
    add<CDialogHide1>();
    add<CDialogHide2>();
    add<CDialogHide3>();
    add<CDialogHide4>();
    add<CDialogHide5>();
    hideProgressPage_ = add<CDialogHideDoing>();
    add<CDialogHide6>();
    add<CDialogUnhide1>();
    add<CDialogUnhide2>();
    add<CDialogUnhide3>();
    add<CDialogUnhide4>();
    add<CDialogUnhide5>();
    unhideProgressPage_ = add<CDialogUnhideDoing>();
    add<CDialogUnhide6>();
    add<CDialogEncrypt3>();

    startIndex_ = page::kWelcome;
    if (unhideFile) {
        // The start page's choice is set to unhide, so going Back from the unhide file page leads
        // to the same route.
        startPage_->setChoice(CDialogMain::kUnhide);
        startIndex_ = page::kUnhideFile;
    }

    sheet_ = std::make_unique<CMyPropertySheet>(fromStd(loadString(msg::kAppTitle)));
    sheet_->setWindowIcon(loadIcon(icon::kApplication));
    setWindowIcon(loadIcon(icon::kApplication));
    for (const auto& p : pages_)
        sheet_->addPage(p.get());
    sheet_->setStartPage(startIndex_);
    connect(sheet_.get(), &CMyPropertySheet::helpRequested, this, &CWizardApp::showHelp);
}

int CWizardApp::run()
{
    // mid(1) drops the program's own name, so a dropped file is the first argument startUp sees.
    startUp(arguments().mid(1));
    sheet_->exec();
    // Secrets are cleared before destroyPages, since the pages' fields and line edits can only be
    // wiped while the pages exist.
    clearSecrets();
    destroyPages();
    return 0;
}

void CWizardApp::clearSecrets()
{
    velmoran::clearSecrets(state_);
    for (const auto& p : pages_)
        p->clearSecrets();
}

void CWizardApp::destroyPages()
{
    // The pages are deleted before the sheet is reset, so each page leaves the sheet's stack while
    // the stack still exists.
    pages_.clear();
    sheet_.reset();
    hideProgressPage_ = nullptr;
    unhideProgressPage_ = nullptr;
    startPage_ = nullptr;
}

QWidget* CWizardApp::activeWindowOrSheet()
{
    // After destroyPages this returns null, unless a modal widget is open.
    if (QWidget* modal = activeModalWidget())
        return modal;
    return sheet_.get();
}

JobStepsView* CWizardApp::progressView(JobSide side)
{
    // Any side other than Hide gets the unhide progress page.
    if (side == JobSide::Hide)
        return hideProgressPage_;
    return unhideProgressPage_;
}

int CWizardApp::progressPageIndex(JobSide side) const
{
    return side == JobSide::Hide ? page::kHideProgress : page::kUnhideProgress;
}

std::string CWizardApp::inCurrentFolder(const std::string& name) const
{
    // This avoids a double slash at the root. With "/" and "a.bmp" it gives "/a.bmp"; with
    // "/home/x" it gives "/home/x/a.bmp".
    if (currentFolder_ == "/")
        return "/" + name;
    return currentFolder_ + "/" + name;
}

void CWizardApp::showHelp(const QString& topic)
{
    // The help window is created on first use and then reused; destroyPages leaves it in place.
    if (!help_)
        help_ = std::make_unique<HelpWindow>();
    help_->showTopic(topic, sheet_.get());
}

} // namespace velmoran
