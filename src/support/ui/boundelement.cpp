#include "support/ui/boundelement.h"

namespace tavistra {

void BoundElement::bind(const XmlElement& element) {
    m_element = XmlElement();
    m_showing = true;
    showElementText(element.isNull() ? QString() : element.value());
    m_showing = false;
    m_element = element;
}

void BoundElement::writeBack() {
    if (isBound() && !m_showing)
        m_element.setValue(elementText());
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
