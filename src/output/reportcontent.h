#pragma once

// Content the paged reports (report.rtf, report.pdf) print alike: the rows of the general information
// part and the reading guide of the index part. Texts are as stored; each format escapes them.

#include <QList>
#include <QString>

namespace tavistra {

class GeneralInfo;
class TzvConfig;

struct InfoRow {
    enum class Kind {
        Blank,        // an empty line
        Heading,      // `label` in bold
        Field,        // "label : " and the value in the value column
        Pair,         // `label` as it is ("Homeowner :") and the value in the value column
        Continuation, // the value alone in the value column
        Text,         // a block of text over the full width, with its line breaks
    };
    Kind kind = Kind::Blank;
    QString label;
    QString value;
};

// The general information part: the page header text, site information, structure, weather, the people
// present and the general comments when there are any.
QList<InfoRow> generalInformationRows(const GeneralInfo& general, const TzvConfig& preferences);

// The reading guide below the index: its title, its paragraph, then each recommendation term with
// its meaning.
inline const QString kHowToReadTitle = QStringLiteral("How To Read This Report");
QString howToReadText();
struct GuideTerm {
    QString term;
    QString meaning;
};
QList<GuideTerm> guideTerms();

} // namespace tavistra
