#include "editor/ui/boundfields.h"

#include "editor/ui/keyfilters.h"
#include "support/prompter.h"

namespace tavistra {

BoundFields::BoundFields(Prompter& prompter, QObject* parent) : QObject(parent), m_prompter(prompter) {}

void BoundFields::clear() {
    for (BoundElement* control : m_controls)
        control->bind(XmlElement());
}

void BoundFields::announceWrite(BoundElement* control) {
    // The signal comes just before the control writes: a value equal to the stored one changes nothing.
    if (control->isBound() && control->element().value() != control->elementText())
        emit elementChanged();
}

void BoundFields::refuseAngleBracket(QChar& key) {
    if (key != QLatin1Char('<') && key != QLatin1Char('>'))
        return;
    key = QChar();
    m_prompter.show({KeyFilter::angleBracketCaption(), KeyFilter::angleBracketMessage(), PromptIcon::Warning,
                     PromptButtons::Ok});
}

} // namespace tavistra
