#pragma once

#include "store/reportlist.h"

#include <QWidget>

class QLabel;
class QRadioButton;

namespace tavistra {

class TzvListView;

// The Home page's content: the program's heading and the report list `lvReports` with its Upcoming /
// Completed / All filter.
class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(const TInspections& index, QWidget* parent = nullptr);

    TzvListView* list() const { return m_list; }

    ReportFilter filter() const { return m_filter; }
    // Clears the selection, sets the heading and refills the list.
    void setFilter(ReportFilter filter);
    // Refills the list from the report index with the current filter; the sort order stays.
    void refill();

    // The index position of the selected row's record, or -1.
    int selectedPosition() const;
    // The selected row's report number (first column), or empty.
    QString selectedReportNo() const;
    void clearSelection();

    // During the first show: widen the columns evenly to the list's width; they never get narrower.
    void spreadColumns();
    // After a resize: the last column takes any width left over.
    void fillLastColumn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A double click on a row: open that report.
    void openRequested();

private:
    QList<int> columnWidths() const;
    void setColumnWidths(const QList<int>& widths);

    const TInspections& m_index;
    ReportFilter m_filter = ReportFilter::Upcoming;
    TzvListView* m_list;
    QLabel* m_heading;
    QRadioButton* m_upcoming;
    QRadioButton* m_completed;
    QRadioButton* m_all;
    bool m_columnsSpread = false;
};

} // namespace tavistra
