#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogUnhide3;
}

namespace velmoran {

// The name the restored file is written under. The page proposes the recorded name in
// the current folder; Next makes sure the file can be written and is not the source.
class CDialogUnhide3 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 233;

    explicit CDialogUnhide3(CWizardApp& app);
    ~CDialogUnhide3() override;

    // A new file to unhide: the name is forgotten, so that the next activation proposes one
    // for the new file.
    void onRouteStart(JobSide side) override;

    bool onSetActive() override;
    PageMove onWizardNext() override;
    PageMove onWizardBack() override { return PageMove::neighbour(); }
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    void browse();

    std::unique_ptr<Ui::CDialogUnhide3> form_;
    QString name_;
};

} // namespace velmoran
