#include "store/companytexts.h"

#include <QStringList>
#include <array>
#include <utility>

namespace tavistra {

namespace {

const QString kFormerCompanyPlaceholder = QStringLiteral("<INSERT COMPANY NAME HERE>");
const QString kFormerAmountPlaceholder = QStringLiteral("<INSERT VALUE HERE>");

// How the built-in texts of older versions differed from today's: their placeholders, a fixed year and
// two misspellings. Applied to a built-in text they give the text an older version stored.
const std::array<std::pair<QString, QString>, 5>& formerWordings() {
    static const std::array<std::pair<QString, QString>, 5> wordings{{
        {kCompanyField, kFormerCompanyPlaceholder},
        {kAmountField, kFormerAmountPlaceholder},
        {kYearField, QStringLiteral("2008")},
        {QStringLiteral("your signed contract"), QStringLiteral("ur signed contract")},
        {QStringLiteral("readily accessible"), QStringLiteral("readily accesible")},
    }};
    return wordings;
}

QString builtInText(Pref key) {
    return TzvConfig::builtIn()[static_cast<size_t>(key)].text();
}

QString formerBuiltIn(Pref key) {
    QString text = builtInText(key);
    for (const auto& [current, former] : formerWordings())
        text.replace(current, former);
    return text;
}

// The stored text, or today's built-in text when the stored one is an older version's unedited one.
QString currentWording(const TzvConfig& preferences, Pref key) {
    const QString stored = preferences.text(key);
    const QString builtIn = builtInText(key);
    if (prefInfo(key).kind == PrefKind::Text && stored != builtIn && stored == formerBuiltIn(key))
        return builtIn;
    return stored;
}

} // namespace

CompanyTexts::CompanyTexts(const TzvConfig& preferences, int year)
    : m_preferences(preferences), m_company(preferences.text(Pref::CompanyName).trimmed()),
      m_amount(preferences.text(Pref::SummaryAmount).trimmed()), m_year(QString::number(year)) {}

QString CompanyTexts::text(Pref key) const {
    QString text = currentWording(m_preferences, key);
    const QString company = hasCompanyName() ? m_company : kUnnamedCompany;
    text.replace(kCompanyField, company).replace(kFormerCompanyPlaceholder, company);
    text.replace(kAmountField, m_amount).replace(kFormerAmountPlaceholder, m_amount);
    return text.replace(kYearField, m_year);
}

QString CompanyTexts::cityLine() const {
    QStringList parts{m_preferences.text(Pref::City).trimmed(), m_preferences.text(Pref::Province).trimmed()};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

} // namespace tavistra
