#pragma once

#include "support/boundvalue.h"

#include <QString>
#include <memory>

namespace tavistra {

// When a data-bound control writes its value into its element by itself.
enum class WriteBackOn { Never, Change, Exit };

// The stored value that a data-bound control shows. The control keeps the value; the window that
// fills it binds it and decides when its text goes back, either by calling writeBack() or by choosing a
// trigger (every change, or leaving the control). An unbound control writes nothing.
//
// A value may hold a plain handle into a document: unbind (or rebind) before the document behind it is
// reloaded, cleared or closed.
class BoundElement {
public:
    virtual ~BoundElement() = default;

    BoundValue* boundValue() const { return m_value.get(); }
    void unbind() { m_value.reset(); }
    bool isBound() const { return m_value != nullptr; }

    // Shows the value's text and keeps the value (null: shows the empty value, unbound). Showing writes
    // nothing back.
    void bind(std::shared_ptr<BoundValue> value);
    // Writes the control's text into the value, when bound.
    void writeBack();

    WriteBackOn writeBackOn() const { return m_writeBackOn; }
    void setWriteBackOn(WriteBackOn trigger) { m_writeBackOn = trigger; }

    // The control's value as it is stored.
    virtual QString elementText() const = 0;

protected:
    // Shows a stored value (null when it has no content).
    virtual void showElementText(const QString& value) = 0;
    void writeBackOnChange();
    void writeBackOnExit();

private:
    std::shared_ptr<BoundValue> m_value;
    WriteBackOn m_writeBackOn = WriteBackOn::Never;
    bool m_showing = false;
};

} // namespace tavistra
