#pragma once

// Amounts of money as a person types them: "$275.00", "1,250.00 $", "275".

#include <QLocale>
#include <QString>
#include <optional>

namespace tavistra {

// The amount a text holds: a number in the locale's way of writing it, with or without thousands
// separators, blanks and a currency sign before or after it. Nothing when the text holds anything else.
std::optional<double> readMoney(const QString& text, const QLocale& locale = QLocale());

} // namespace tavistra
