/*
 * Shows the overall rating as ten check boxes of which one at most is shown ticked, the summary
 * comments, and links to the components still open. showGeneral binds the ten boxes to one rating
 * element and the memo to the Comments element. The memo is written back through BoundFields when
 * it is left or on commitEdits, the rating by ratingClicked alone; both paths announce the change
 * through generalChanged.
 */
#include "editor/ui/finishpage.h"

#include "editor/generalinfo.h"
#include "editor/ui/boundfields.h"
#include "store/reportdocuments.h"
#include "ui_finishpage.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tavistra {

FinishPage::FinishPage(Prompter& prompter, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FinishPage>()), m_fields(new BoundFields(prompter, this)) {
    ui->setupUi(this);
    m_fields->add(ui->edtSummaryMemo, WriteBackOn::Exit);
    for (int rating = 1; rating <= 10; ++rating) {
        TzvCheckBox* box = ratingBox(rating);
        m_fields->add(box, WriteBackOn::Never); // the click decides what is stored
        connect(box, &QCheckBox::clicked, this,
                [this, rating](bool checked) { ratingClicked(rating, checked); });
    }
    connect(m_fields, &BoundFields::elementChanged, this, &FinishPage::generalChanged);
    // Needs setupUi to have run, because the group box is inserted at the top of layoutFinish.
    createStillOpen();
}

void FinishPage::createStillOpen() {
    m_stillOpen = new QGroupBox(QStringLiteral("Still open"), this);
    m_stillOpen->setObjectName(QStringLiteral("grpStillOpen"));
    m_stillOpenList = new QLabel(m_stillOpen);
    m_stillOpenList->setObjectName(QStringLiteral("lblStillOpen"));
    m_stillOpenList->setWordWrap(true);
    m_stillOpenList->setTextFormat(Qt::RichText);
    m_stillOpenList->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    auto* layout = new QVBoxLayout(m_stillOpen);
    layout->addWidget(m_stillOpenList);
    ui->layoutFinish->insertWidget(0, m_stillOpen);
    m_stillOpen->hide();
    connect(m_stillOpenList, &QLabel::linkActivated, this, [this](const QString& link) {
        // The link "#3" gives 3 and opens m_openLinks[3]; a number outside the present list is
        // ignored.
        const qsizetype number = link.mid(1).toLongLong();
        if (link.startsWith(QLatin1Char('#')) && number >= 0 && number < m_openLinks.size())
            emit openComponentRequested(m_openLinks[number]);
    });
}

void FinishPage::showStillOpen(const QList<OpenComponentLink>& open) {
    // The links carry positions in this list, so the list and the text must be replaced together.
    m_openLinks = open;
    m_stillOpen->setVisible(!open.isEmpty());
    // One line a section, its open components after its name: the list stays short on a new report.
    QString html = QStringLiteral("These required components have nothing ticked yet:");
    // Sections start at 1, so 0 makes the first entry open a line of its own. Sections 2, 2, 5
    // give two lines, provided the entries of a section stand next to each other.
    int section = 0;
    for (qsizetype number = 0; number < open.size(); ++number) {
        const OpenComponentLink& link = open[number];
        if (link.section != section) {
            section = link.section;
            html += QStringLiteral("<br>%1: ").arg(link.sectionName.toHtmlEscaped());
        } else {
            html += QStringLiteral(", ");
        }
        html += QStringLiteral("<a href=\"#%1\">%2</a>")
                    .arg(number)
                    .arg(link.component.component.toHtmlEscaped());
    }
    m_stillOpenList->setText(html);
}

// The unique_ptr needs the complete Ui::FinishPage to delete it, and only ui_finishpage.h supplies
// that.
FinishPage::~FinishPage() = default;

TzvCheckBox* FinishPage::ratingBox(int rating) const {
    return findChild<TzvCheckBox*>(QStringLiteral("edtRating%1").arg(rating));
}

int FinishPage::checkedRating() const {
    for (int rating = 1; rating <= 10; ++rating) {
        if (ratingBox(rating)->isChecked())
            return rating;
    }
    return 0;
}

void FinishPage::setRatingExplanation(const QString& text) {
    ui->lblOverallRating->setText(text);
}

void FinishPage::commitEdits() {
    m_fields->commitEdits();
}

void FinishPage::clear() {
    m_fields->clear();
    // No box has the number 0, so this unticks all ten.
    showRating(0);
}

void FinishPage::showGeneral(const GeneralInfo& general) {
    const XmlElement rating = general.overallRating();
    for (int box = 1; box <= 10; ++box)
        BoundFields::bind(ratingBox(box), rating);
    showRating(overallRating(rating));
    BoundFields::bind(ui->edtSummaryMemo, general.summary().findChild(QStringLiteral("Comments")));
}

void FinishPage::showRating(int rating) {
    // setChecked does not emit clicked, so showing a rating never stores it.
    for (int box = 1; box <= 10; ++box)
        ratingBox(box)->setChecked(box == rating);
}

void FinishPage::ratingClicked(int rating, bool checked) {
    if (!checked)
        return; // unchecking keeps the stored rating
    showRating(rating);
    TzvCheckBox* box = ratingBox(rating);
    if (!box->isBound())
        return;
    const QString value = QString::number(rating);
    // Clicking the stored rating again reports no change. The signal goes out before the text is
    // set, so a listener still finds the old rating in the document.
    if (box->boundValue()->text() != value) {
        emit generalChanged();
        box->boundValue()->setText(value);
    }
}

} // namespace tavistra
