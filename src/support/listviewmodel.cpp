/*
 * Holds a flat table for Qt views, in which each row carries its cells and also a data value, a
 * state, a check mark, a text colour and a mark. Setters store the change and then announce it
 * through rowChanged, while getters answer a position that does not exist with a default value.
 * Sorting orders row numbers first, and applyOrder then moves the rows and the views' persistent
 * indexes together. Rows and columns are kept separately, so a row may hold fewer or more cells
 * than there are columns.
 */
#include "support/listviewmodel.h"

#include "support/naturalcompare.h"

#include <algorithm>
#include <numeric>

namespace tavistra {

namespace {

int sign(qint64 value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

ListViewModel::ListViewModel(QObject* parent) : QAbstractTableModel(parent) {}

int ListViewModel::addColumn(const QString& caption) {
    const int column = static_cast<int>(m_columns.size());
    // Existing rows are not widened here: their cells in the new column read as defaults until
    // something is written to them.
    beginInsertColumns({}, column, column);
    m_columns.append(caption);
    endInsertColumns();
    return column;
}

void ListViewModel::setColumnCaption(int column, const QString& caption) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString ListViewModel::columnCaption(int column) const {
    return m_columns.value(column);
}

void ListViewModel::removeAllColumns() {
    if (m_columns.isEmpty())
        return;
    beginRemoveColumns({}, 0, static_cast<int>(m_columns.size()) - 1);
    // The rows keep their cells, so old texts show again under columns added later.
    m_columns.clear();
    endRemoveColumns();
}

ListViewModel::Row ListViewModel::makeRow(const QStringList& texts, const QVariant& data) {
    Row row;
    row.data = data;
    for (const QString& text : texts)
        row.cells.append(Cell{text});
    // A row starts with at least one cell, even when no texts are given.
    if (row.cells.isEmpty())
        row.cells.append(Cell{});
    return row;
}

int ListViewModel::appendRow(const QStringList& texts, const QVariant& data) {
    const int row = count();
    insertRowAt(row, texts, data);
    return row;
}

void ListViewModel::insertRowAt(int row, const QStringList& texts, const QVariant& data) {
    // Clamped before the announcement, so views hear the real position: with three rows, -1
    // inserts at 0 and 9 inserts at 3.
    row = std::clamp(row, 0, count());
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, makeRow(texts, data));
    endInsertRows();
}

void ListViewModel::clear() {
    if (m_rows.empty())
        return;
    // A reset makes views drop their selection and persistent indexes, so it is skipped when there
    // are no rows; the columns stay.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// Null stands for a position outside the rows and also for a column the row has no cell for yet.
// The pointer leads into m_rows and holds only until rows or cells are added, removed or moved.
const ListViewModel::Cell* ListViewModel::findCell(int row, int column) const {
    if (row < 0 || row >= count() || column < 0)
        return nullptr;
    const Row& r = m_rows[static_cast<size_t>(row)];
    return column < r.cells.size() ? &r.cells[column] : nullptr;
}

// For writing: pads a short row with empty cells, so writing column 3 of a one-cell row leaves it
// with four. Callers check both numbers first; a bad row would make `at` throw, and a negative
// column is not caught here.
ListViewModel::Cell& ListViewModel::cellAt(int row, int column) {
    Row& r = m_rows.at(static_cast<size_t>(row));
    while (r.cells.size() <= column)
        r.cells.append(Cell{});
    return r.cells[column];
}

// Announces a change in one row, with the columns clamped to the existing ones, since an index
// beyond them would be invalid. With three columns, a change to cell 5 is stored but announced for
// column 2. Without columns there is no index to name, so nothing is sent.
void ListViewModel::rowChanged(int row, int firstColumn, int lastColumn, const QList<int>& roles) {
    const int columns = columnCount();
    if (columns == 0)
        return;
    firstColumn = std::clamp(firstColumn, 0, columns - 1);
    lastColumn = std::clamp(lastColumn, firstColumn, columns - 1);
    emit dataChanged(index(row, firstColumn), index(row, lastColumn), roles);
}

QString ListViewModel::text(int row, int column) const {
    const Cell* cell = findCell(row, column);
    return cell ? cell->text : QString();
}

void ListViewModel::setText(int row, int column, const QString& text) {
    if (row < 0 || row >= count() || column < 0)
        return;
    cellAt(row, column).text = text;
    rowChanged(row, column, column, {Qt::DisplayRole, Qt::EditRole});
}

QStringList ListViewModel::texts(int row) const {
    QStringList result;
    if (row >= 0 && row < count())
        for (const Cell& cell : m_rows[static_cast<size_t>(row)].cells)
            result.append(cell.text);
    return result;
}

QVariant ListViewModel::rowData(int row) const {
    return row >= 0 && row < count() ? m_rows[static_cast<size_t>(row)].data : QVariant();
}

void ListViewModel::setRowData(int row, const QVariant& data) {
    if (row < 0 || row >= count())
        return;
    m_rows[static_cast<size_t>(row)].data = data;
    // The value belongs to the row and not to a cell, so every column is announced.
    rowChanged(row, 0, columnCount() - 1, {RowDataRole});
}

int ListViewModel::rowState(int row) const {
    return row >= 0 && row < count() ? m_rows[static_cast<size_t>(row)].state : 0;
}

void ListViewModel::setRowState(int row, int state) {
    if (row < 0 || row >= count())
        return;
    m_rows[static_cast<size_t>(row)].state = state;
    rowChanged(row, 0, columnCount() - 1, {RowStateRole});
}

bool ListViewModel::isChecked(int row) const {
    return row >= 0 && row < count() && m_rows[static_cast<size_t>(row)].checked;
}

void ListViewModel::setChecked(int row, bool checked) {
    if (row < 0 || row >= count())
        return;
    m_rows[static_cast<size_t>(row)].checked = checked;
    // The check mark shows in column 0 alone. It is stored even while the list is not checkable
    // and appears once setCheckable turns the boxes on.
    rowChanged(row, 0, 0, {Qt::CheckStateRole});
}

QColor ListViewModel::textColor(int row) const {
    return row >= 0 && row < count() ? m_rows[static_cast<size_t>(row)].textColor : QColor();
}

void ListViewModel::setTextColor(int row, const QColor& color) {
    if (row < 0 || row >= count())
        return;
    m_rows[static_cast<size_t>(row)].textColor = color;
    rowChanged(row, 0, columnCount() - 1, {Qt::ForegroundRole});
}

ListViewModel::RowMark ListViewModel::mark(int row) const {
    return row >= 0 && row < count() ? m_rows[static_cast<size_t>(row)].mark : RowMark();
}

void ListViewModel::setMark(int row, const RowMark& mark) {
    if (row < 0 || row >= count())
        return;
    m_rows[static_cast<size_t>(row)].mark = mark;
    // Announced for the last column alone, unlike the row's state, colour and data, which go out
    // for the whole row.
    rowChanged(row, columnCount() - 1, columnCount() - 1, {MarkRole});
}

int ListViewModel::image(int row, int column) const {
    const Cell* cell = findCell(row, column);
    // A missing cell gives -1, meaning no image.
    return cell ? cell->image : -1;
}

void ListViewModel::setImage(int row, int column, int image) {
    if (row < 0 || row >= count() || column < 0)
        return;
    cellAt(row, column).image = image;
    rowChanged(row, column, column, {ImageRole});
}

qint64 ListViewModel::sortValue(int row, int column) const {
    const Cell* cell = findCell(row, column);
    return cell ? cell->value : 0;
}

void ListViewModel::setSortValue(int row, int column, qint64 value) {
    if (row < 0 || row >= count() || column < 0)
        return;
    cellAt(row, column).value = value;
    rowChanged(row, column, column, {SortValueRole});
}

// Searches from the top, so the first of several rows with equal data is returned, and -1 when
// there is none.
int ListViewModel::findRowData(const QVariant& data) const {
    for (int row = 0; row < count(); ++row)
        if (m_rows[static_cast<size_t>(row)].data == data)
            return row;
    return -1;
}

void ListViewModel::setCheckable(bool checkable) {
    if (m_checkable == checkable)
        return;
    m_checkable = checkable;
    // Covers column 0 from the first row to the last; an empty table has no corner indexes to
    // name.
    if (count() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::CheckStateRole});
}

// The one ordering rule behind both compareRows and sortRows, so the two agree. By value, only the
// numbers count; otherwise the text keys decide, and the image number separates cells whose texts
// compare equal.
int ListViewModel::compareCells(const Cell* a, const Cell* b, const NaturalKey& keyA, const NaturalKey& keyB,
                                bool byValue, const NaturalComparer& comparer) {
    if (!a || !b)
        return 0;
    // Compared rather than subtracted, because the difference of two qint64 values can overflow.
    if (byValue)
        return a->value < b->value ? -1 : (a->value > b->value ? 1 : 0);
    const int result = comparer.compare(keyA, keyB);
    // Widened before the subtraction, so that two distant int values cannot overflow.
    return result != 0 ? result : sign(qint64(a->image) - b->image);
}

// Builds both keys anew on each call, which suits a single comparison; sortRows keeps its keys for
// the whole sort.
int ListViewModel::compareRows(int first, int second, int column, bool byValue) const {
    const NaturalComparer comparer;
    const Cell* a = findCell(first, column);
    const Cell* b = findCell(second, column);
    return compareCells(a, b, comparer.key(a ? a->text : QString()), comparer.key(b ? b->text : QString()),
                        byValue, comparer);
}

void ListViewModel::sortRows(int column, Qt::SortOrder order, bool byValue) {
    if (column < 0 || m_rows.size() < 2)
        return;
    // Each text is read once (date, runs) rather than at every comparison.
    const NaturalComparer comparer;
    // Pointers into m_rows, indexed by the current row number like `keys`. They hold during the
    // sort because only row numbers are moved, and must not be used after applyOrder.
    std::vector<const Cell*> cells;
    std::vector<NaturalKey> keys;
    cells.reserve(m_rows.size());
    keys.reserve(m_rows.size());
    for (int row = 0; row < count(); ++row) {
        const Cell* cell = findCell(row, column);
        cells.push_back(cell);
        // By value the texts are not parsed, but an empty key is still added so that both lists
        // stay in step with the rows.
        keys.push_back(cell && !byValue ? comparer.key(cell->text) : NaturalKey{});
    }
    std::vector<int> sorted(m_rows.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    // Stable, so rows that compare equal keep their present order and an earlier sort by another
    // column shows through. Descending turns the test round instead of reversing the result, which
    // keeps that order in both directions.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int first, int second) {
        const auto a = static_cast<size_t>(first);
        const auto b = static_cast<size_t>(second);
        const int result = compareCells(cells[a], cells[b], keys[a], keys[b], byValue, comparer);
        return ascending ? result < 0 : result > 0;
    });
    applyOrder(sorted);
}

// `order[i]` is the present number of the row that goes to position i. Each row number must occur
// exactly once, because the rows are moved out of m_rows: a repeated one would yield an emptied
// row and a missing one would be lost. For {2, 0, 1}, old row 2 comes first and newPosition
// becomes {1, 2, 0}.
void ListViewModel::applyOrder(const std::vector<int>& order) {
    // Must go out before any row moves, while views can still note their selection and current
    // item against the old order.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newPosition(order.size());
    std::vector<Row> rows;
    rows.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newPosition[static_cast<size_t>(order[i])] = static_cast<int>(i);
        rows.push_back(std::move(m_rows[static_cast<size_t>(order[i])]));
    }
    m_rows = std::move(rows);
    // Read after the first signal, since views may create persistent indexes in answer to it.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(this->index(newPosition[static_cast<size_t>(index.row())], index.column()));
    // Without this, selections would stay at their old row numbers and point to other rows'
    // content.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListViewModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : count();
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    // Refuses indexes of another model or outside the table, so the row lookup below stays in
    // range; a cell the row lacks is handled by the getters.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const int column = index.column();
    const Row& r = m_rows[static_cast<size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(row, column);
    case Qt::CheckStateRole:
        if (m_checkable && column == 0)
            return r.checked ? Qt::Checked : Qt::Unchecked;
        // An empty value, unlike Unchecked, makes a view draw no box at all.
        return {};
    case Qt::ForegroundRole:
        // An empty value leaves the view its own text colour.
        return r.textColor.isValid() ? QVariant(r.textColor) : QVariant();
    case RowDataRole:
        return r.data;
    case RowStateRole:
        return r.state;
    case ImageRole:
        return image(row, column);
    case SortValueRole:
        return sortValue(row, column);
    case MarkRole:
        return r.mark.isEmpty() ? QVariant() : QVariant::fromValue(r.mark.text);
    default:
        return {};
    }
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // The setters emit dataChanged themselves, so nothing is emitted here. Colour, image, sort
    // value and mark have no case and can be changed only through their own setters.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        setText(index.row(), index.column(), value.toString());
        return true;
    case Qt::CheckStateRole:
        if (!m_checkable || index.column() != 0)
            return false;
        // Anything but Checked, a partial check included, is stored as unchecked.
        setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    case RowDataRole:
        setRowData(index.row(), value);
        return true;
    case RowStateRole:
        setRowState(index.row(), value.toInt());
        return true;
    default:
        return false;
    }
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The editable flag is left out, so standard views open no editor although setData accepts the
    // edit role.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkable && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns.at(section);
    // Row headers and other roles get the base class's answer, which numbers rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ListViewModel::removeRows(int row, int count, const QModelIndex& parent) {
    // A range that runs past the end is refused whole, not cut: with five rows, removing three
    // from row 3 fails. The parameter hides the method of the same name, hence this->count().
    if (parent.isValid() || row < 0 || count <= 0 || row + count > this->count())
        return false;
    // The last row is inclusive: three rows from row 1 are announced as 1 to 3.
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void ListViewModel::sort(int column, Qt::SortOrder order) {
    // Views sort through this override and so get the order by text; ordering by the stored
    // numbers takes a direct call to sortRows.
    sortRows(column, order, false);
}

} // namespace tavistra

// The meta-object code goes with the class: a program that links one class does not link the others.
#include "moc_listviewmodel.cpp"
