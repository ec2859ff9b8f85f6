#include "support/money.h"

namespace tavistra {

namespace {

bool isBlankOrCurrency(QChar c) {
    return c.isSpace() || c.category() == QChar::Symbol_Currency;
}

// The text without its currency sign and blanks; the sign may be the locale's own ("CA$", "kr").
QString bareNumber(QString text, const QLocale& locale) {
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!symbol.isEmpty())
        text.remove(symbol);
    QString number;
    for (const QChar c : text)
        if (!isBlankOrCurrency(c))
            number += c;
    return number;
}

} // namespace

std::optional<double> readMoney(const QString& text, const QLocale& locale) {
    const QString number = bareNumber(text, locale);
    QLocale reading = locale;
    reading.setNumberOptions(QLocale::DefaultNumberOptions); // thousands separators allowed
    bool ok = false;
    const double value = reading.toDouble(number, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace tavistra
