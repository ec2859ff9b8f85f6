#pragma once

#include <QObject>

class QWidget;

namespace tavistra {

class Desktop;
class Prompter;

// What a text field accepts from the keyboard. Installed on line edits, memos and editable combo boxes
// (on the combo box's own line edit).
class KeyFilter : public QObject {
    Q_OBJECT
public:
    enum Kind {
        PhoneBeep,      // blank, "(", ")", "-", ".", digits; any other character typed beeps
        PhoneSilent,    // the same, other characters dropped without a sound
        Capitals,       // typed letters a to z become capitals
        NoAngleBracket, // "<" and ">" are refused with a message: report documents are XML
        NumberBeep      // digits and "."; any other character typed beeps
    };
    // Backspace and Delete are editing keys, never typed characters: every kind lets them through.

    // Installs a filter on the widget; the filter belongs to the widget. `prompter` is needed for
    // NoAngleBracket, `desktop` for PhoneBeep and NumberBeep.
    static KeyFilter* install(QWidget* widget, Kind kind, Prompter* prompter = nullptr,
                              Desktop* desktop = nullptr);

    // The message and caption of a refused "<" or ">".
    static QString angleBracketMessage();
    static QString angleBracketCaption();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFilter(QObject* parent, Kind kind, Prompter* prompter, Desktop* desktop);

    Kind m_kind;
    Prompter* m_prompter;
    Desktop* m_desktop;
};

} // namespace tavistra
