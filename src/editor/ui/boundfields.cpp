/*
 * Connects form controls to document elements as a group: add() wires a control's signals to the
 * functions here, and bind() and clear() change what it is bound to. A change or a commit passes
 * through announceWrite() before the value is stored, so listeners hear of it first.
 */
#include "editor/ui/boundfields.h"

#include "support/prompter.h"
#include "support/ui/keyfilters.h"

namespace tavistra {

BoundFields::BoundFields(Prompter& prompter, QObject* parent) : QObject(parent), m_prompter(prompter) {}

void BoundFields::clear() {
    for (BoundElement* control : m_controls)
        control->bind(nullptr);
}

void BoundFields::commitEdits() {
    for (BoundElement* control : m_controls) {
        if (control->writeBackOn() != WriteBackOn::Exit)
            continue;
        announceWrite(control);
        control->writeBack();
    }
}

void BoundFields::announceWrite(BoundElement* control) {
    // The signal comes just before the control writes: a value equal to the stored one changes nothing.
    if (control->isBound() && control->boundValue()->text() != control->elementText())
        emit elementChanged();
}

void BoundFields::refuseAngleBracket(QChar& key) {
    if (key != QLatin1Char('<') && key != QLatin1Char('>'))
        return;
    // The key arrives by reference, so clearing it here is what drops the character.
    key = QChar();
    m_prompter.show({KeyFilter::angleBracketCaption(), KeyFilter::angleBracketMessage(), PromptIcon::Warning,
                     PromptButtons::Ok});
}

XmlElement boundElement(const BoundElement& control) {
    const auto* value = dynamic_cast<const ElementValue*>(control.boundValue());
    return value ? value->element() : XmlElement();
}

} // namespace tavistra
