#pragma once

#include "ModalSeam.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

namespace velmoran::test {

// The modal seam of the GUI tests: records every box, file dialog, dialog, URL and
// program, and answers from a script, so that no test ever waits for a person.
class ScriptedModal : public ModalSeam {
public:
    struct Shown {
        MessageId id;
        QString caption;
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    std::vector<Shown> messages;
    std::function<void(const Shown&)> onMessage; // runs while the box would be open
    std::deque<Answer> answers;                  // for questions; an empty script answers No
    std::vector<FileDialogRequest> fileRequests;
    std::deque<QString> files; // paths to choose; an empty script cancels
    std::vector<QString> dialogs;
    std::function<void(QDialog&)> onDialog;
    std::vector<QUrl> urls;
    bool openUrlSucceeds = true;
    std::vector<QStringList> programs;
    int programStatus = 0;

    Answer messageBox(QWidget*, const MessageRequest& r) override
    {
        messages.push_back({r.id, r.caption, r.text, r.icon, r.buttons});
        if (onMessage)
            onMessage(messages.back());
        if (r.buttons == MessageButtons::Ok)
            return Answer::Yes;
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString fileDialog(QWidget*, const FileDialogRequest& r) override
    {
        fileRequests.push_back(r);
        if (files.empty())
            return {};
        const QString f = files.front();
        files.pop_front();
        return f;
    }
    void execDialog(QDialog& dialog) override
    {
        dialogs.push_back(dialog.windowTitle());
        if (onDialog)
            onDialog(dialog);
    }
    bool openUrl(const QUrl& url) override
    {
        urls.push_back(url);
        return openUrlSucceeds;
    }
    int runProgram(const QString& program, const QStringList& arguments) override
    {
        programs.push_back(QStringList{program} + arguments);
        return programStatus;
    }

    std::vector<MessageId> ids() const
    {
        std::vector<MessageId> out;
        for (const auto& m : messages)
            out.push_back(m.id);
        return out;
    }
};

} // namespace velmoran::test
