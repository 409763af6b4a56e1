#include "CMyPropertySheet.h"

#include "CPropertyPage.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmoran {
namespace {

// The layouts from a page's labels up to the sheet: the page's form, the page, the stack, the sheet.
constexpr int kLayoutLevels = 4;

} // namespace

CMyPropertySheet::CMyPropertySheet(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    stack_ = new QStackedWidget(this);
    back_ = new QPushButton(tr("< &Back"), this);
    next_ = new QPushButton(tr("&Next >"), this);
    finish_ = new QPushButton(tr("Finish"), this);
    cancel_ = new QPushButton(tr("Cancel"), this);
    help_ = new QPushButton(tr("Help"), this);
    finish_->hide();
    for (QPushButton* b : {back_, next_, finish_, cancel_, help_})
        b->setAutoDefault(false);
    next_->setDefault(true);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->setSpacing(0);
    row->addWidget(back_);
    row->addWidget(next_);
    row->addWidget(finish_);
    row->addSpacing(8);
    row->addWidget(cancel_);
    row->addSpacing(8);
    row->addWidget(help_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stack_, 1);
    layout->addWidget(line);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(back_, &QPushButton::clicked, this, &CMyPropertySheet::pressBack);
    connect(next_, &QPushButton::clicked, this, &CMyPropertySheet::pressNext);
    connect(finish_, &QPushButton::clicked, this, &CMyPropertySheet::pressFinish);
    connect(cancel_, &QPushButton::clicked, this, &CMyPropertySheet::reject);
    connect(help_, &QPushButton::clicked, this, &CMyPropertySheet::pressHelp);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &CMyPropertySheet::pressHelp);
    // "< &Back" shares its letter with "&Browse..." and "&Backup carrier file" on some pages,
    // where Alt+B only moves between them; Alt+Left goes back on every page, as in browsers.
    auto* altLeft = new QShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Left), this);
    connect(altLeft, &QShortcut::activated, this, &CMyPropertySheet::pressBack);
}

void CMyPropertySheet::addPage(CPropertyPage* page)
{
    pages_.push_back(page);
    stack_->addWidget(page);
}

void CMyPropertySheet::announceRouteStart(JobSide side)
{
    for (CPropertyPage* p : pages_)
        p->onRouteStart(side);
}

CPropertyPage* CMyPropertySheet::page(int index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

int CMyPropertySheet::indexOfTemplate(int templateId) const
{
    for (int i = 0; i < pageCount(); ++i) {
        if (pages_[static_cast<std::size_t>(i)]->templateId() == templateId)
            return i;
    }
    return -1;
}

bool CMyPropertySheet::setActivePage(int index)
{
    CPropertyPage* target = page(index);
    if (!target)
        return false;
    if (CPropertyPage* current = activePage(); current && !current->onKillActive())
        return false;
    activeIndex_ = index;
    stack_->setCurrentIndex(index);
    target->onSetActive();
    focusActivePage();
    fitToScreen();
    return true;
}

void CMyPropertySheet::fitToScreen()
{
    QScreen* shownOn = screen();
    if (!shownOn)
        return;
    // A page's new texts reach the sheet's layout through posted layout requests, one level
    // of nesting at a time; they are handled now, so that the sizes below are those of the
    // new texts.
    for (int level = 0; level < kLayoutLevels; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->activate();
    const QRect free = shownOn->availableGeometry();
    // The window manager's frame, known once the sheet is on the screen.
    const QSize frame = frameGeometry().size() - size();
    const int width = std::min(this->width(), free.width() - frame.width());
    int height = this->height();
    if (layout()->hasHeightForWidth())
        height = std::max(height, layout()->totalHeightForWidth(width));
    height = std::min(height, free.height() - frame.height());
    if (QSize(width, height) != size())
        resize(width, height);
    if (!isVisible())
        return;
    QRect placed = frameGeometry();
    placed.moveRight(std::min(placed.right(), free.right()));
    placed.moveBottom(std::min(placed.bottom(), free.bottom()));
    placed.moveLeft(std::max(placed.left(), free.left()));
    placed.moveTop(std::max(placed.top(), free.top()));
    if (placed.topLeft() != frameGeometry().topLeft())
        QWidget::move(placed.topLeft());
}

void CMyPropertySheet::focusActivePage()
{
    CPropertyPage* current = activePage();
    if (!current)
        return;
    // Whatever had the keyboard before (a button of the row, a control of the page left),
    // typing now goes to the page's first field; a field's old text is selected, as Tab does.
    if (QWidget* input = current->firstInput()) {
        input->setFocus(Qt::TabFocusReason);
        // The field may have had the focus already, before the page put its text in.
        if (auto* edit = qobject_cast<QLineEdit*>(input))
            edit->selectAll();
        return;
    }
    for (QPushButton* b : {next_, finish_}) {
        if (b->isVisibleTo(this) && b->isEnabled() && b->isDefault()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    current->setFocus(Qt::OtherFocusReason);
}

void CMyPropertySheet::showEvent(QShowEvent* event)
{
    if (activeIndex_ < 0)
        setActivePage(startIndex_);
    QDialog::showEvent(event);
}

void CMyPropertySheet::setWizardButtons(int flags)
{
    buttons_ = flags;
    const bool finish = (flags & Finish) != 0;
    back_->setVisible(!finish);
    next_->setVisible(!finish);
    finish_->setVisible(finish);
    back_->setEnabled((flags & Back) != 0);
    next_->setEnabled((flags & Next) != 0);
    finish_->setDefault(finish);
    next_->setDefault(!finish);
}

void CMyPropertySheet::setFinishText(const QString& text)
{
    finish_->setText(text);
}

void CMyPropertySheet::cancelToClose()
{
    cancelAllowed_ = false;
    cancel_->setEnabled(false);
}

void CMyPropertySheet::move(PageMove move, int direction)
{
    if (move.staying())
        return;
    const int target = move.toNeighbour() ? activeIndex_ + direction : indexOfTemplate(move.templateId());
    setActivePage(target);
}

void CMyPropertySheet::pressBack()
{
    if (CPropertyPage* current = activePage(); current && back_->isEnabled() && back_->isVisible())
        move(current->onWizardBack(), -1);
}

void CMyPropertySheet::pressNext()
{
    if (CPropertyPage* current = activePage(); current && next_->isEnabled() && next_->isVisible())
        move(current->onWizardNext(), +1);
}

void CMyPropertySheet::pressFinish()
{
    CPropertyPage* current = activePage();
    if (!current || !finish_->isVisible() || !current->onKillActive() || !current->onWizardFinish())
        return;
    accept();
}

void CMyPropertySheet::pressHelp()
{
    if (CPropertyPage* current = activePage())
        emit helpRequested(current->helpTopic());
}

void CMyPropertySheet::reject()
{
    CPropertyPage* current = activePage();
    if (current && !current->onQueryCancel())
        return;
    if (!cancelAllowed_)
        return;
    QDialog::reject();
}

} // namespace velmoran
