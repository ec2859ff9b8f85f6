/*
 * Compares bound values by the document element behind them, not by their text, and makes such
 * values from non-null elements.
 */
#include "editor/elementvalue.h"

namespace tavistra {

bool ElementValue::sameAs(const BoundValue& other) const {
    const auto* element = dynamic_cast<const ElementValue*>(&other);
    return element && element->m_element == m_element;
}

std::shared_ptr<BoundValue> elementValue(const XmlElement& element) {
    if (element.isNull())
        return nullptr;
    return std::make_shared<ElementValue>(element);
}

} // namespace tavistra
