/*
 * Carries a message from the logic to the person and an answer back. The helpers fill a
 * PromptMessage and pass it to show, the one method an implementation must supply, so every prompt
 * goes through a single place.
 */
#pragma once

#include <QString>

namespace tavistra {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptMessage {
    QString caption;
    QString text;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    // None of the helpers below sets this. A caller that needs it fills a PromptMessage itself and
    // calls show.
    bool noByDefault = false; // Enter answers No: the question's Yes cannot be taken back
};

// How the logic speaks to the person: notices, errors and questions in message boxes.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer show(const PromptMessage& message) = 0;

    void info(const QString& caption, const QString& text) {
        show({caption, text, PromptIcon::Information, PromptButtons::Ok});
    }
    void warning(const QString& caption, const QString& text) {
        show({caption, text, PromptIcon::Warning, PromptButtons::Ok});
    }
    void error(const QString& caption, const QString& text) {
        show({caption, text, PromptIcon::Error, PromptButtons::Ok});
    }
    PromptAnswer ask(const QString& caption, const QString& text,
                     PromptButtons buttons = PromptButtons::YesNo, PromptIcon icon = PromptIcon::Question) {
        return show({caption, text, icon, buttons});
    }
    bool askYes(const QString& caption, const QString& text, PromptIcon icon = PromptIcon::Question) {
        // Cancel, or an answer other than Yes, counts as a refusal.
        return ask(caption, text, PromptButtons::YesNo, icon) == PromptAnswer::Yes;
    }
};

} // namespace tavistra
