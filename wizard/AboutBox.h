#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutBox;
}

namespace velmoran {

class CWizardApp;

// The about box: the about picture, the version and build lines, and the button that
// opens the project's documentation page.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(CWizardApp& app);
    ~AboutBox() override;

    QString versionText() const { return versionText_; }
    QString buildText() const { return buildText_; }
    // Where "Velmoran online" leads: the documentation page installed beside the program,
    // else the one in the source tree of a build.
    static QUrl documentationUrl();

private:
    void openOnline();

    CWizardApp& app_;
    std::unique_ptr<Ui::AboutBox> form_;
    QString versionText_;
    QString buildText_;
};

// The build line's date and time in the forms "Jul 29 1998" and "10:50:17".
QString buildDate();
QString buildTime();

} // namespace velmoran
