#pragma once

#include "store/sectionprogress.h"

#include <QList>
#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;

namespace Ui {
class FinishPage;
}

namespace tavistra {

class BoundFields;
class GeneralInfo;

// A required component with nothing ticked, in its section (1 to 9).
struct OpenComponentLink {
    int section = 0;
    QString sectionName;
    OpenComponent component;
};
class Prompter;
class TzvCheckBox;

// The overall rating and the summary comments of the main window's "Finish" page. The rating is one of
// ten boxes: checking box N stores N in the general document's Summary/OverallRating.
class FinishPage : public QWidget {
    Q_OBJECT
public:
    explicit FinishPage(Prompter& prompter, QWidget* parent = nullptr);
    ~FinishPage() override;

    // The text above the boxes: the preference that explains the rating.
    void setRatingExplanation(const QString& text);
    // Binds the boxes and the comments to a general document and shows its rating.
    void showGeneral(const GeneralInfo& general);
    void clear();
    // Writes the text of a field being edited into the general document, whether the focus left it or not.
    void commitEdits();

    TzvCheckBox* ratingBox(int rating) const; // 1 to 10
    // The checked box's number, or 0.
    int checkedRating() const;

    // Lists the required components still without a tick, each a link that opens it; nothing listed
    // hides the list. A reminder before the report is made, never a block.
    void showStillOpen(const QList<OpenComponentLink>& open);
    QLabel* stillOpenList() const { return m_stillOpenList; }

signals:
    // The rating or the comments are being written into the general document.
    void generalChanged();
    // A link of the list of what is still open was followed.
    void openComponentRequested(const tavistra::OpenComponentLink& link);

private:
    void createStillOpen();
    void ratingClicked(int rating, bool checked);
    void showRating(int rating);

    std::unique_ptr<Ui::FinishPage> ui;
    BoundFields* m_fields;
    QGroupBox* m_stillOpen;
    QLabel* m_stillOpenList;
    QList<OpenComponentLink> m_openLinks;
};

} // namespace tavistra
