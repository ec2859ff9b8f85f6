/*
 * Keeps the current place in a fixed table of links and works out headings and section numbers
 * from it. A link's number is its table index plus one, and the group ranges and the header's
 * constants refer to these same numbers. follow() is where the current number changes, and it
 * refuses values outside the range, so currentLink() can look the link up without link() throwing.
 */
#include "app/navigation.h"

#include "store/reportdocuments.h"

#include <stdexcept>

namespace tavistra {

namespace {
const QString kGeneral = QStringLiteral("General");
// The group caption is spelled this way on screen.
const QString kInspection = QStringLiteral("Inspection");
const QString kReport = QStringLiteral("Report");
} // namespace

const std::array<NavigationLink, Navigation::kLastLink>& Navigation::links() {
    static const std::array<NavigationLink, kLastLink> table{{
        {1, QStringLiteral("Home"), kGeneral, MainPage::Home},
        {2, QStringLiteral("Client"), kGeneral, MainPage::Client},
        {3, QStringLiteral("Site"), kGeneral, MainPage::Site},
        {4, QStringLiteral("Roofing"), kInspection, MainPage::Inspect},
        {5, QStringLiteral("Exterior"), kInspection, MainPage::Inspect},
        {6, QStringLiteral("Structure"), kInspection, MainPage::Inspect},
        {7, QStringLiteral("Electrical"), kInspection, MainPage::Inspect},
        {8, QStringLiteral("Heating"), kInspection, MainPage::Inspect},
        {9, QStringLiteral("Cooling / Heat Pumps"), kInspection, MainPage::Inspect},
        {10, QStringLiteral("Insulation / Ventilation"), kInspection, MainPage::Inspect},
        {11, QStringLiteral("Plumbing"), kInspection, MainPage::Inspect},
        {12, QStringLiteral("Interior"), kInspection, MainPage::Inspect},
        {13, QStringLiteral("Documents"), kReport, MainPage::Documents},
        {14, QStringLiteral("Finish"), kReport, MainPage::Finish},
    }};
    return table;
}

const std::array<NavigationGroup, 3>& Navigation::groups() {
    static const std::array<NavigationGroup, 3> table{{
        {kGeneral, kHome, kSite},
        {kInspection, kRoofing, kInterior},
        {kReport, kDocuments, kFinish},
    }};
    return table;
}

const NavigationLink& Navigation::link(int number) {
    if (number < kFirstLink || number > kLastLink)
        throw std::out_of_range("navigation link number out of range");
    // The subtraction relies on the rows being in number order: link(4) reads index 3, which is
    // Roofing. A row that is added or moved means renumbering the rows, the constants and the
    // group ranges.
    return links()[static_cast<size_t>(number - 1)];
}

int Navigation::linkNumber(const QString& caption) {
    for (const auto& entry : links())
        if (entry.caption == caption)
            return entry.number;
    // Numbers start at 1, so 0 cannot be mistaken for a link.
    return 0;
}

bool Navigation::follow(int number) {
    if (number < kFirstLink || number > kLastLink)
        return false;
    m_current = number;
    return true;
}

bool Navigation::next() {
    // On link 14 the first test fails, follow() is not called and the current link stays.
    return canGoNext() && follow(m_current + 1);
}

bool Navigation::previous() {
    return canGoPrevious() && follow(m_current - 1);
}

QString Navigation::headerCaption() const {
    const auto& current = currentLink();
    return current.group + QStringLiteral(": ") + current.caption;
}

int Navigation::sectionNumber() const {
    // Only links 4 to 12 show the Inspect page, so the others skip the search.
    if (page() != MainPage::Inspect)
        return 0;
    // The section document is the one whose navigation caption is the link's caption.
    for (const auto& section : ReportDocuments::sections())
        if (section.caption == currentLink().caption)
            return section.index;
    // A caption that differs between the two tables ends here, so both must be changed together.
    return 0;
}

QString Navigation::categoryHeading() const {
    return QStringLiteral("Categories - ") + currentLink().caption;
}

} // namespace tavistra
