#pragma once

#include "support/ui/zvellipselabel.h"

namespace tavistra {

// A label that always shortens its text to its width: at the end for etEndEllipse, otherwise keeping
// the last "/" or "\" part when that fits (`TellLabel`).
class TellLabel : public ShortenedLabel {
    Q_OBJECT

public:
    explicit TellLabel(QWidget* parent = nullptr) : ShortenedLabel(parent) {}

protected:
    QString shortened(const QString& text, int width) const override;
};

} // namespace tavistra
