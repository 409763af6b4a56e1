#include "CWizardApp.h"

int main(int argc, char** argv)
{
    // Whole scale factors keep the page pictures pixel-exact on high-density screens.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    velmoran::CWizardApp app(argc, argv);
    return app.run();
}
