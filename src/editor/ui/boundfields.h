#pragma once

#include "editor/elementvalue.h"
#include "support/ui/boundelement.h"

#include <QObject>
#include <functional>

class QWidget;

namespace tavistra {

class Prompter;

// What the Client and Site pages share: binding their data-bound controls to the general document,
// telling when a control is about to write a changed value into it, and refusing "<" and ">".
class BoundFields : public QObject {
    Q_OBJECT
public:
    explicit BoundFields(Prompter& prompter, QObject* parent = nullptr);

    // Takes a control in: it writes back on `trigger`, and a write that changes its element is announced
    // with elementChanged(). Text controls refuse "<" and ">".
    template <typename Control> void add(Control* control, WriteBackOn trigger) {
        control->setWriteBackOn(trigger);
        m_controls.append(control);
        const auto announce = [this, control] { announceWrite(control); };
        if constexpr (requires { &Control::changed; }) {
            if (trigger == WriteBackOn::Change)
                connect(control, &Control::changed, this, announce);
        }
        if constexpr (requires { &Control::exited; }) {
            if (trigger == WriteBackOn::Exit)
                connect(control, &Control::exited, this, announce);
        }
        if constexpr (requires { &Control::keyPress; })
            connect(control, &Control::keyPress, this, [this](QChar& key) { refuseAngleBracket(key); });
    }

    // Binds a control to an element (null: shows the control's empty value and leaves it unbound).
    static void bind(BoundElement* control, const XmlElement& element) {
        control->bind(elementValue(element));
    }
    // Shows every control empty and unbound.
    void clear();
    // Writes back the controls that write when the focus leaves them: a command started from the tool bar
    // or a menu, or a close while the window is inactive, takes no focus from them.
    void commitEdits();

signals:
    // A bound control is writing a new value into its element.
    void elementChanged();

private:
    void announceWrite(BoundElement* control);
    void refuseAngleBracket(QChar& key);

    Prompter& m_prompter;
    QList<BoundElement*> m_controls;
};

// The element a control is bound to; null when it is unbound or bound to something else.
XmlElement boundElement(const BoundElement& control);

} // namespace tavistra
