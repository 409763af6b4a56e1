#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogEncrypt3;
}

namespace velmoran {

// The name of the encrypted file, in encrypt-only runs; its Next measures the compressed size.
class CDialogEncrypt3 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 217;

    explicit CDialogEncrypt3(CWizardApp& app);
    ~CDialogEncrypt3() override;

    // The data page was shown again: the name is forgotten, so that the next activation
    // proposes one for the data file chosen there.
    void onRouteStart(JobSide side) override;

    bool onSetActive() override;
    PageMove onWizardNext() override;
    PageMove onWizardBack() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    void browse();

    std::unique_ptr<Ui::CDialogEncrypt3> form_;
    QString name_;
};

} // namespace velmoran
