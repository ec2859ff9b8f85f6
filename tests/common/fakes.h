#pragma once

#include "support/desktop.h"
#include "support/pacer.h"
#include "support/prompter.h"

#include <QList>
#include <QMap>
#include <deque>

namespace tavistra::test {

// Answers prompts from a script (default: Yes for questions, Ok otherwise) and records each one.
class FakePrompter : public Prompter {
public:
    PromptAnswer show(const PromptMessage& message) override {
        shown.append(message);
        if (!answers.empty()) {
            const PromptAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        switch (message.buttons) {
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel:
            return PromptAnswer::Yes;
        default:
            return PromptAnswer::Ok;
        }
    }
    void answer(std::initializer_list<PromptAnswer> next) { answers.insert(answers.end(), next); }
    QStringList texts() const {
        QStringList result;
        for (const auto& m : shown)
            result << m.text;
        return result;
    }

    std::deque<PromptAnswer> answers;
    QList<PromptMessage> shown;
};

struct DesktopCall {
    QString what;
    QString target;
    QStringList arguments;
};

// Records what the logic asked of the desktop. Trash moves are real (into a folder of the test's),
// so that "deleted" files are gone from where they were and can be found again.
class FakeDesktop : public Desktop {
public:
    bool openUrl(const QUrl& url) override { return record("openUrl", url.toString()); }
    bool openFolder(const QString& path) override { return record("openFolder", path); }
    bool startDetached(const QString& program, const QStringList& arguments) override {
        return record("startDetached", program, arguments);
    }
    bool runAndWait(const QString& program, const QStringList& arguments) override {
        return record("runAndWait", program, arguments);
    }
    bool moveToTrash(const QString& path) override;
    void beep() override { record("beep", {}); }
    QString openCommand(const QString&) override { return openProgram; }
    QString defaultApplication(const QString& mimeType) override { return applications.value(mimeType); }

    QList<DesktopCall> calls;
    bool succeed = true;
    QString trashFolder;                 // when set, moveToTrash renames the entry into this folder
    QString openProgram;                 // what openCommand answers
    QMap<QString, QString> applications; // what defaultApplication answers, by MIME type

private:
    bool record(const QString& what, const QString& target, const QStringList& arguments = {}) {
        calls.append({what, target, arguments});
        return succeed;
    }
};

class FakePacer : public Pacer {
public:
    void pause(int milliseconds) override { paused += milliseconds; }
    void processEvents() override { ++eventRounds; }
    QDateTime now() const override { return clock; }
    int paused = 0;
    QDateTime clock = QDateTime(QDate(2026, 3, 2), QTime(9, 0)); // a Monday morning
    int eventRounds = 0;
};

} // namespace tavistra::test
