#pragma once

// An element of a report document as the value a data-bound control shows.

#include "store/xmldocument.h"
#include "support/boundvalue.h"

#include <memory>

namespace tavistra {

class ElementValue : public BoundValue {
public:
    explicit ElementValue(const XmlElement& element) : m_element(element) {}

    XmlElement element() const { return m_element; }
    QString text() const override { return m_element.value(); }
    void setText(const QString& text) override { m_element.setValue(text); }
    bool sameAs(const BoundValue& other) const override;

private:
    XmlElement m_element;
};

// The value of an element; none for a null element.
std::shared_ptr<BoundValue> elementValue(const XmlElement& element);

} // namespace tavistra
