#pragma once

#include "store/xmldocument.h"

#include <QString>

namespace tavistra {

// When a data-bound control writes its value into its element by itself.
enum class WriteBackOn { Never, Change, Exit };

// The report element that a data-bound control shows. The control keeps the reference; the window
// that fills it binds it and decides when its value goes back, either by calling writeBack() or by
// choosing a trigger (every change, or leaving the control). An unbound control writes nothing.
//
// The reference is a plain handle: unbind (or rebind) before the document behind it is reloaded,
// cleared or closed.
class BoundElement {
public:
    virtual ~BoundElement() = default;

    XmlElement element() const { return m_element; }
    void setElement(const XmlElement& element) { m_element = element; }
    void clearElement() { m_element = XmlElement(); }
    bool isBound() const { return !m_element.isNull(); }

    // Shows the element's value and keeps the reference. Showing writes nothing back.
    void bind(const XmlElement& element);
    // Writes the control's value into the element, when bound.
    void writeBack();

    WriteBackOn writeBackOn() const { return m_writeBackOn; }
    void setWriteBackOn(WriteBackOn trigger) { m_writeBackOn = trigger; }

    // The control's value as it is stored in the element.
    virtual QString elementText() const = 0;

protected:
    // Shows a value read from an element (null when the element has no content).
    virtual void showElementText(const QString& value) = 0;
    void writeBackOnChange();
    void writeBackOnExit();

private:
    XmlElement m_element;
    WriteBackOn m_writeBackOn = WriteBackOn::Never;
    bool m_showing = false;
};

} // namespace tavistra
