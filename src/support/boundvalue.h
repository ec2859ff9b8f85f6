#pragma once

#include <QString>

namespace tavistra {

// One stored text that a data-bound control shows and writes back: an element of a report document, for
// example. The control knows nothing of where the text is kept.
class BoundValue {
public:
    virtual ~BoundValue() = default;

    // The stored text; a null string when the value has no content yet.
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // True when both name the same stored place.
    virtual bool sameAs(const BoundValue& other) const = 0;
};

} // namespace tavistra
