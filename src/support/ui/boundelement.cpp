/*
 * Moves text between a control and its bound value, with a flag that keeps text being shown from
 * being written back.
 */
#include "support/ui/boundelement.h"

namespace tavistra {

void BoundElement::bind(std::shared_ptr<BoundValue> value) {
    // Released first, so nothing done while showing can reach the old value.
    m_value.reset();
    m_showing = true;
    showElementText(value ? value->text() : QString());
    m_showing = false;
    m_value = std::move(value);
}

void BoundElement::writeBack() {
    if (isBound() && !m_showing)
        m_value->setText(elementText());
}

void BoundElement::writeBackOnChange() {
    if (m_writeBackOn == WriteBackOn::Change)
        writeBack();
}

void BoundElement::writeBackOnExit() {
    if (m_writeBackOn == WriteBackOn::Exit)
        writeBack();
}

} // namespace tavistra
