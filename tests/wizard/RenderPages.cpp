// Renders every page of the wizard, and the about box, to PNG files in the folder given as the
// first argument, walking real routes with the modal calls scripted. With "--dark" after the
// folder the pages are drawn in the colours of a dark desktop; QT_SCALE_FACTOR=2 in the
// environment draws them at 200 %.
#include "AboutBox.h"
#include "CMyPropertySheet.h"
#include "CPropertyPage.h"
#include "CWizardApp.h"
#include "PageIndex.h"
#include "ScriptedModal.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <memory>

using namespace velmoran;

namespace {

class Renderer {
public:
    Renderer(CWizardApp& app, QString out) : app_(app), out_(std::move(out)) {}

    void start()
    {
        app_.startUp({});
        app_.sheet().show();
    }

    void type(const char* name, const QString& text)
    {
        if (auto* edit = app_.sheet().activePage()->findChild<QLineEdit*>(QString::fromLatin1(name)))
            edit->setText(text);
    }
    void setChecked(const char* name, bool on)
    {
        auto* b = app_.sheet().activePage()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (b && b->isChecked() != on)
            b->click();
    }
    void next() { app_.sheet().pressNext(); }

    // Saves the sheet as it looks now; false when the picture could not be written.
    bool shot(const char* name)
    {
        QCoreApplication::processEvents();
        const QString path = out_ + "/" + QString::fromLatin1(name) + ".png";
        const bool ok = app_.sheet().grab().save(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
        return ok;
    }

private:
    CWizardApp& app_;
    QString out_;
};

// The colours of a dark desktop theme, for looking at the contrast of every page.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x2d, 0x30), base(0x1e, 0x1f, 0x22), text(0xe6, 0xe6, 0xe6), dim(0x80, 0x84, 0x8a);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3c, 0x3f, 0x44));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7b, 0xd9));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6c, 0xa8, 0xff));
    p.setColor(QPalette::PlaceholderText, dim);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dim);
    return p;
}

void writeBytes(const QString& path, std::size_t size, unsigned step)
{
    std::ofstream f(path.toStdString(), std::ios::binary);
    for (std::size_t i = 0; i < size; ++i)
        f.put(static_cast<char>(i * step + 11));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    CWizardApp app(argc, argv);
    if (argc > 2 && QByteArray(argv[2]) == "--dark")
        QApplication::setPalette(darkPalette());
    auto seam = std::make_unique<test::ScriptedModal>();
    test::ScriptedModal& modal = *seam;
    app.setModalSeam(std::move(seam));
    QDir().mkpath(out);
    QTemporaryDir work;
    app.setCurrentFolder(work.path().toStdString());
    const QString data = work.filePath(QStringLiteral("report.doc"));
    const QString carrier = work.filePath(QStringLiteral("recording.raw"));
    writeBytes(data, 5000, 3);
    writeBytes(carrier, 200000, 37);

    Renderer r(app, out);
    bool ok = true;
    // Hide and encrypt into a carrier of an unsupported format: every page but the name page.
    r.start();
    ok &= r.shot("00-start");
    r.next();
    r.type("dataFileEdit", data);
    r.setChecked("wipeCheck", true);
    ok &= r.shot("01-data-file");
    r.next();
    r.type("passwordEdit", QStringLiteral("violet ladder harbour"));
    r.type("confirmEdit", QStringLiteral("violet ladder harbour"));
    ok &= r.shot("02-password");
    r.next();
    r.type("carrierFileEdit", carrier);
    ok &= r.shot("03-carrier");
    modal.answers = {Answer::Yes};
    r.next();
    r.type("headerSizeEdit", QStringLiteral("44"));
    ok &= r.shot("04-unsupported-carrier");
    r.next();
    ok &= r.shot("05-summary");
    r.next();
    ok &= r.shot("06-progress");
    r.next();
    ok &= r.shot("07-finish");

    // Encrypt only: the name page, for a file of its own (the first route wiped its data file).
    const QString notes = work.filePath(QStringLiteral("notes.txt"));
    writeBytes(notes, 3000, 5);
    r.start();
    r.next();
    r.type("dataFileEdit", notes);
    r.setChecked("hideCheck", false);
    r.next();
    r.type("passwordEdit", QStringLiteral("violet ladder harbour"));
    r.type("confirmEdit", QStringLiteral("violet ladder harbour"));
    r.next();
    ok &= r.shot("15-encrypted-name");

    // Unhide what the first route hid in the carrier of an unsupported format: every page of
    // the unhide side. The data file was wiped there, so the proposed restore name is free.
    r.start();
    r.setChecked("unhideRadio", true);
    r.next();
    r.type("unhideFileEdit", carrier);
    r.setChecked("wipeCheck", false);
    ok &= r.shot("08-unhide-file");
    modal.answers = {Answer::Yes};
    r.next();
    r.type("headerSizeEdit", QStringLiteral("44"));
    ok &= r.shot("11-unhide-unsupported");
    r.next();
    r.type("passwordEdit", QStringLiteral("violet ladder harbour"));
    ok &= r.shot("09-unhide-password");
    r.next();
    ok &= r.shot("10-restore-name");
    r.next();
    ok &= r.shot("12-unhide-summary");
    r.next();
    ok &= r.shot("13-unhide-progress");
    r.next();
    ok &= r.shot("14-unhide-finish");

    AboutBox about(app);
    about.show();
    QCoreApplication::processEvents();
    ok &= about.grab().save(out + QStringLiteral("/about.png"));
    return ok ? 0 : 1;
}
