#pragma once

#include "PageMove.h"
#include "Services.h"

#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QStackedWidget;

namespace velmoran {

class CPropertyPage;

// The wizard window: the pages stacked one above the other and a row of Back, Next,
// Finish, Cancel and Help buttons. It follows the property-sheet wizard protocol: a
// page's Next and Back handlers return 0 for the adjacent page, -1 to stay, or the
// dialog template number of the page to go to. Pages are owned by the application.
class CMyPropertySheet : public QDialog {
    Q_OBJECT

public:
    // The wizard buttons a page asks for, combined with '|'.
    enum WizardButton { Back = 1, Next = 2, Finish = 4 };

    explicit CMyPropertySheet(const QString& title, QWidget* parent = nullptr);

    void addPage(CPropertyPage* page);
    // The page shown when the sheet first opens.
    void setStartPage(int index) { startIndex_ = index; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* page(int index) const;
    int activeIndex() const { return activeIndex_; }
    CPropertyPage* activePage() const { return page(activeIndex_); }
    // The index of the page built from dialog template `templateId`, -1 when there is none.
    int indexOfTemplate(int templateId) const;

    // Tells every page that a new route through `side` begins.
    void announceRouteStart(JobSide side);

    // Leaves the active page (its deactivation may refuse) and activates page `index`.
    bool setActivePage(int index);

    // Back and Next are enabled by their flags; Finish replaces both with the finish button.
    void setWizardButtons(int flags);
    int wizardButtons() const { return buttons_; }
    void setFinishText(const QString& text);
    // From now on the wizard cannot be cancelled: the Cancel button is disabled, and
    // Escape and the window's close button ask the page, which refuses.
    void cancelToClose();
    bool canCancel() const { return cancelAllowed_; }

    QPushButton* backButton() const { return back_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* finishButton() const { return finish_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

    // Presses a button as the user would, for the buttons of the row.
    void pressBack();
    void pressNext();
    void pressFinish();
    void pressHelp();

public slots:
    // Cancel, Escape and the window's close button all end here.
    void reject() override;

signals:
    void helpRequested(const QString& topic);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void move(PageMove move, int direction);
    // Gives the keyboard to the active page's first input, else to the button Enter presses.
    void focusActivePage();
    // Grows the sheet to the height its wrapped texts need at its width, never past the
    // screen's free area, and keeps it on the screen.
    void fitToScreen();

    QStackedWidget* stack_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* finish_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    std::vector<CPropertyPage*> pages_;
    int startIndex_ = 0;
    int activeIndex_ = -1;
    int buttons_ = Back | Next;
    bool cancelAllowed_ = true;
};

} // namespace velmoran
