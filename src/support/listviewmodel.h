#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tavistra {

class NaturalComparer;
struct NaturalKey;

// The rows of a list view: each row a caption and sub-item texts, with what a row carries besides
// its texts (an attached value, a state, a check mark, a text colour) and, per cell, an image index
// and an integer to sort by. Rows may hold fewer cells than there are columns.
class ListViewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        RowDataRole = Qt::UserRole + 1, // QVariant the row carries (a record position, an element)
        RowStateRole,                   // int, 1 draws the row in bold
        ImageRole,                      // int image index of the cell, -1 for none
        SortValueRole,                  // qint64 the cell sorts by when sorting by integers
        MarkRole,                       // RowMark drawn at the row's right end
    };

    // What a row shows at its right end, after its text: a short text in grey and a square of colour.
    struct RowMark {
        QString text;
        QColor color; // invalid: no square

        bool isEmpty() const { return text.isEmpty() && !color.isValid(); }
    };

    explicit ListViewModel(QObject* parent = nullptr);

    // Columns
    int addColumn(const QString& caption);
    void setColumnCaption(int column, const QString& caption);
    QString columnCaption(int column) const;
    void removeAllColumns();

    // Rows. Texts are the caption followed by the sub-items.
    int appendRow(const QStringList& texts, const QVariant& data = {});
    void insertRowAt(int row, const QStringList& texts, const QVariant& data = {});
    void clear();
    int count() const { return static_cast<int>(m_rows.size()); }

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    QStringList texts(int row) const;
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& data);
    int rowState(int row) const;
    void setRowState(int row, int state);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    QColor textColor(int row) const; // invalid for the list's own colour
    void setTextColor(int row, const QColor& color);
    RowMark mark(int row) const;
    void setMark(int row, const RowMark& mark);
    int image(int row, int column) const;
    void setImage(int row, int column, int image);
    qint64 sortValue(int row, int column) const;
    void setSortValue(int row, int column, qint64 value);

    // Row of the first row carrying this data, or -1.
    int findRowData(const QVariant& data) const;

    // Check marks in the first column.
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable);

    // Sorts by one column: by the integers attached to the cells, or by natural text comparison with
    // ties broken by the image index. Rows without that cell compare equal. The sort is stable.
    void sortRows(int column, Qt::SortOrder order, bool byValue);
    // Sign of the comparison of two rows on a column, as the sort sees it (ascending).
    int compareRows(int first, int second, int column, bool byValue) const;

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Cell {
        QString text;
        int image = -1;
        qint64 value = 0;
    };
    struct Row {
        QList<Cell> cells;
        QVariant data;
        int state = 0;
        bool checked = false;
        QColor textColor;
        RowMark mark;
    };

    static int compareCells(const Cell* a, const Cell* b, const NaturalKey& keyA, const NaturalKey& keyB,
                            bool byValue, const NaturalComparer& comparer);
    static Row makeRow(const QStringList& texts, const QVariant& data);
    Cell& cellAt(int row, int column); // grows the row to hold the column
    const Cell* findCell(int row, int column) const;
    void rowChanged(int row, int firstColumn, int lastColumn, const QList<int>& roles);
    void applyOrder(const std::vector<int>& order);

    QStringList m_columns;
    std::vector<Row> m_rows;
    bool m_checkable = false;
};

} // namespace tavistra
