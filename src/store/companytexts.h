#pragma once

// The company's texts as a finished report prints them. The built-in texts name the company, the
// summary's amount and the year through fields that are filled in when the report is made; texts kept
// by older versions hold placeholders in their place, and are filled the same way.

#include "store/preferences.h"

#include <QDate>
#include <QString>

namespace tavistra {

inline const QString kCompanyField = QStringLiteral("%COMPANY%");
inline const QString kAmountField = QStringLiteral("%AMOUNT%");
inline const QString kYearField = QStringLiteral("%YEAR%");

// What a report names the company by while the company's name is not set.
inline const QString kUnnamedCompany = QStringLiteral("the inspection company");
// Said once when a report is made without the company's name.
inline const QString kNoCompanyNameNotice =
    QStringLiteral("No company name is set in Preferences; the report says \"the inspection company\".");

class CompanyTexts {
public:
    // `year`: the year the report is made.
    explicit CompanyTexts(const TzvConfig& preferences, int year = QDate::currentDate().year());

    // The preference's text with its fields and older placeholders filled in. A text left exactly as an
    // older version shipped it reads as today's built-in text.
    QString text(Pref key) const;
    bool hasCompanyName() const { return !m_company.isEmpty(); }
    // The company's city and province, ", " between them only when both are set.
    QString cityLine() const;

private:
    const TzvConfig& m_preferences;
    QString m_company;
    QString m_amount;
    QString m_year;
};

} // namespace tavistra
