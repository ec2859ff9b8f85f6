/*
 * Draws and runs a flat multi-column list on top of a Qt tree view, with its own header, cell
 * painting, sorting and in-place editor. Column presses and drags enter through the header class,
 * which reports them as signals of the list, while the list applies fixed columns, minimum widths
 * and sort direction. The delegate asks the list for its settings on every cell it paints, so most
 * setters just store a value and repaint the viewport. The list holds the sort state and the
 * header arrow is set from it. One line edit serves every cell; scrolling, resizing, a mouse press
 * or a model change closes it without storing.
 */
#include "support/ui/zvlistview.h"

#include "support/colorshades.h"
#include "support/ellipsis.h"
#include "support/ui/typedkey.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <set>

namespace tavistra {

// The header: reports the start and end of a column resize, keeps fixed columns from being dragged,
// and passes mouse moves on to the list.
class ListViewHeader : public QHeaderView {
public:
    explicit ListViewHeader(TzvListView* view) : QHeaderView(Qt::Horizontal, view), m_view(view) {
        setMouseTracking(true);
        setSectionsClickable(true);
        setSectionsMovable(false);
        setHighlightSections(false);
        setSortIndicatorShown(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // Logical index of the column being dragged, or -1. onSectionResized compares against it to
    // tell a user's drag from a width set by code.
    int resizingSection() const { return m_resizing; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint position = event->position().toPoint();
        if (event->button() == Qt::LeftButton) {
            const int handle = resizeHandleAt(position.x());
            if (handle >= 0) {
                // Set before the base class sees the press, so that resizes during the drag
                // already find their column here. The signal carries the width from before the
                // drag.
                m_resizing = handle;
                emit m_view->beginColumnResize(handle, sectionSize(handle));
                QHeaderView::mousePressEvent(event);
                return;
            }
            const int section = logicalIndexAt(position);
            if (section >= 0 && sectionsMovable() && visualIndex(section) < m_view->fixedColumns()) {
                // A fixed column cannot be picked up.
                setSectionsMovable(false);
                QHeaderView::mousePressEvent(event);
                // Movability is known to have been on, because the condition above tested it, so
                // it can be put back without saving the old value.
                setSectionsMovable(true);
                return;
            }
        }
        QHeaderView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class finishes the drag while m_resizing is still set, so a last width change
        // is still reported as part of it.
        QHeaderView::mouseReleaseEvent(event);
        if (m_resizing < 0)
            return;
        const int section = m_resizing;
        // Cleared before the signal goes out, so that a handler which sets this column's width
        // does not cause another columnResize.
        m_resizing = -1;
        m_view->applySortArrows();
        emit m_view->endColumnResize(section, sectionSize(section));
        m_view->viewport()->update();
    }

    // An ascending sort shows an up arrow and a descending one a down arrow, whatever the style's habit.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (option->sortIndicator != QStyleOptionHeader::None)
            option->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                               : QStyleOptionHeader::SortDown;
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QHeaderView::mouseMoveEvent(event);
        // Listeners get the position in the list's coordinates, not the header's, the same system
        // that ncMouseMove uses.
        const QPoint position = mapTo(m_view, event->position().toPoint());
        emit m_view->headerMouseMove(position.x(), position.y());
    }

private:
    // The column whose right edge is under x and may be resized there, or -1.
    int resizeHandleAt(int x) const {
        // Each edge has a grip zone on both sides. With a column from 100, 80 wide, and a grip of
        // 4, an x below 104 takes the column before it, an x above 176 takes this one, and
        // anything between gives -1.
        const int visual = visualIndexAt(x);
        if (visual < 0)
            return -1;
        const int logical = logicalIndex(visual);
        const int start = sectionViewportPosition(logical);
        const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
        int handle = -1;
        if (x < start + grip) {
            // Hidden columns have no edge to grab, so the search goes left to the nearest visible
            // one. At the left edge of the first visible column nothing is found and the result
            // stays -1.
            for (int v = visual - 1; v >= 0 && handle < 0; --v)
                if (!isSectionHidden(logicalIndex(v)))
                    handle = logicalIndex(v);
        } else if (x > start + sectionSize(logical) - grip) {
            handle = logical;
        }
        // Columns that applyColumnRules made fixed or sized to their contents are refused here, so
        // no begin or end signal is sent for them.
        return handle >= 0 && sectionResizeMode(handle) == QHeaderView::Interactive ? handle : -1;
    }

    TzvListView* m_view;
    int m_resizing = -1;
};

// Paints the cells: the platform look with row colours, the shaded sort column and grid lines, or the
// program's own owner-drawn rows.
class ListViewDelegate : public QStyledItemDelegate {
public:
    explicit ListViewDelegate(TzvListView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Both ways of painting change pen and font; saving and restoring keeps those changes from
        // reaching the next cell.
        painter->save();
        if (m_view->ownerDraw())
            paintOwnerDrawn(painter, option, index);
        else
            paintStandard(painter, option, index);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least 18 pixels high even with a small font, which leaves room for the 13
        // pixel check box.
        size.setHeight(std::max(size.height(), 18));
        return size;
    }

    // The list toggles check marks itself and has its own cell editor.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override {
        return false;
    }
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }

private:
    // Column 0 is the logical column, so the boxes stay with it when it is shown at another
    // position.
    bool hasCheckBox(const QModelIndex& index) const { return index.column() == 0 && m_view->checkboxes(); }

    void paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                       bool hot) const {
        QStyleOptionButton box;
        box.initFrom(m_view);
        const int size = 13;
        // The 3 pixel gap and the 13 pixel box together fill the 16 pixels of kCheckColumnWidth,
        // where the text then begins. In a row 18 high the box starts (18 - 13) / 2 = 2 pixels
        // down.
        box.rect =
            QRect(option.rect.left() + 3, option.rect.top() + (option.rect.height() - size) / 2, size, size);
        box.state = QStyle::State_Enabled |
                    (m_view->rows().isChecked(index.row()) ? QStyle::State_On : QStyle::State_Off);
        if (hot)
            box.state |= QStyle::State_MouseOver;
        m_view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_view);
    }

    void paintStandard(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        keepSelectionVisible(item.palette);
        // With the wallpaper on, no row colour is filled, since it would cover the picture. Rows
        // are counted from 0, so the first row takes the even colour.
        if (!m_view->showWallpaper()) {
            QColor background = index.row() % 2 ? m_view->rowColorOdd() : m_view->rowColorEven();
            if (m_view->columnShading() && index.column() == m_view->shadedColumn())
                background = TzvListView::shadeColor(background);
            painter->fillRect(option.rect, background);
        }
        // The row colour is already on the cell; a background brush left in the item would be
        // painted over it.
        item.backgroundBrush = Qt::NoBrush;
        if (hasCheckBox(index)) {
            // The panel is drawn over the full cell before the item is narrowed, so that the
            // selection also runs beneath the check box.
            QStyleOptionViewItem panel(item);
            m_view->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, m_view);
            paintCheckBox(painter, option, index, false);
            item.rect.setLeft(item.rect.left() + TzvListView::kCheckColumnWidth);
            // Without this the style would draw a second check box beside the one painted above.
            item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        }
        m_view->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, m_view);
        if (m_view->gridLines()) {
            // Drawn last, on the cell's right and bottom edges, so that the item's own painting
            // cannot cover the lines.
            painter->setPen(option.palette.color(QPalette::Midlight));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
    }

    // The row being edited elsewhere stays marked while the focus is in another control: a list
    // without the focus paints its selection as with it.
    static void keepSelectionVisible(QPalette& palette) {
        // Changes the palette of the item's copy of the options, so the list's own palette stays
        // as it is.
        for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
            palette.setBrush(QPalette::Inactive, role, palette.brush(QPalette::Active, role));
    }

    // Selected and focused: the selection blend; selected in a list without the focus: the inactive
    // selection blend, so the inspector still sees which row the editor shows; focused only: light
    // grey; otherwise the window colour. The hot row and rows in state 1 are bold; texts too long for
    // their cell end in "...".
    void paintOwnerDrawn(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
        const int row = index.row();
        // Selection and focus are asked for by row rather than taken from the cell's state, so
        // that every cell of a row gets the same fill.
        const bool selected = m_view->selectionModel()->isRowSelected(row, {});
        const bool focused = m_view->hasFocus() && m_view->currentIndex().row() == row;
        QColor background = option.palette.color(QPalette::Base);
        if (selected && focused)
            background = m_view->selectionColor();
        else if (selected)
            background = m_view->inactiveSelectionColor();
        else if (focused)
            background = TzvListView::kFocusedRowColor;
        painter->fillRect(option.rect, background);

        const bool hot = row == m_view->hotRow();
        QRect textRect = option.rect.adjusted(m_view->ownerDrawTextInset(), 0, -4, 0);
        if (hasCheckBox(index)) {
            paintCheckBox(painter, option, index, hot);
            textRect.setLeft(textRect.left() + TzvListView::kCheckColumnWidth);
        }
        // The mark belongs to the last logical column. paintMark shortens textRect, so it has to
        // run before the text is elided to that width.
        if (index.column() == m_view->rows().columnCount() - 1)
            paintMark(painter, option, m_view->rows().mark(row), textRect);
        QFont font = option.font;
        font.setBold(hot || m_view->rows().rowState(row) == 1);
        const QColor color = m_view->rows().textColor(row);
        // The text is measured in the font it will be drawn in; bold text is usually wider, so a
        // row that turns hot may be cut shorter than before.
        const QString text =
            elideCellText(index.data().toString(), textRect.width(), fontTextWidth(QFontMetrics(font)));
        if (text.isEmpty())
            return;
        // Font and pen are set only now because paintMark leaves its own behind. A row without a
        // valid text colour uses the palette's.
        painter->setFont(font);
        painter->setPen(color.isValid() ? color : option.palette.color(QPalette::Text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    // The row's mark at the right end of its last cell: a small square, outlined so that a light colour
    // shows on white, and a short text in grey before it; the row's text keeps clear of both.
    static void paintMark(QPainter* painter, const QStyleOptionViewItem& option,
                          const ListViewModel::RowMark& mark, QRect& textRect) {
        if (mark.color.isValid()) {
            // The square is 10 pixels at most and leaves 4 pixels of the height free: a cell 18
            // high gives 10, one 12 high gives 8.
            const int side = std::min(10, textRect.height() - 4);
            const QRect square(textRect.right() - side, textRect.center().y() - side / 2, side, side);
            painter->fillRect(square, mark.color);
            painter->setPen(QColor(Qt::darkGray));
            // A one pixel outline reaches one pixel past the rectangle on the right and bottom, so
            // the rectangle is reduced by one to keep it on the square.
            painter->drawRect(square.adjusted(0, 0, -1, -1));
            textRect.setRight(square.left() - 4);
        }
        if (mark.text.isEmpty())
            return;
        const int width = QFontMetrics(option.font).horizontalAdvance(mark.text);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, mark.text);
        // Leaves 6 pixels between the row's text and the mark's text. When there was a square,
        // textRect already ended 4 pixels before it.
        textRect.setRight(textRect.right() - width - 6);
    }

    TzvListView* m_view;
};

namespace {

bool isNumericKey(QChar key) {
    // Backspace, Tab, Enter and Escape have to be in the set, because handleEditorKey applies this
    // test before it acts on those keys.
    static const QString allowed = QStringLiteral("\b\t\r\x1b,-.0123456789");
    return allowed.contains(key);
}

} // namespace

// The model, the header and the line edit get Qt parents and are deleted with them. The line edit
// is a child of the viewport, so cell rectangles from visualRect can be used for it directly.
TzvListView::TzvListView(QWidget* parent)
    : QTreeView(parent), m_rows(new ListViewModel(this)), m_header(new ListViewHeader(this)),
      m_cellEditor(new QLineEdit(viewport())) {
    setHeader(m_header);
    // The selection model comes into being here, so the connection to selectionChanged further
    // down has to follow this call.
    setModel(m_rows);
    setItemDelegate(new ListViewDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list sorts itself on header clicks (the tree view's own sorting stays off).
    m_header->setSectionsClickable(true);
    // Without tracking, mouse moves arrive only while a button is held, and the hot row, focus on
    // hover and move signals would not follow a free mouse.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }

    // An explicit hide keeps the line edit from appearing together with the list when that is
    // first shown, and isCellEditorOpen reads the same state.
    m_cellEditor->hide();
    m_cellEditor->setGeometry(0, 0, 0, 0);
    m_cellEditor->installEventFilter(this);

    connect(m_header, &QHeaderView::sectionClicked, this, &TzvListView::onHeaderClicked);
    connect(m_header, &QHeaderView::sectionResized, this, &TzvListView::onSectionResized);
    connect(m_header, &QHeaderView::sectionMoved, this, &TzvListView::onSectionMoved);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TzvListView::onSelectionChanged);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    // The line edit does not follow the rows as they scroll, so it would end up over a different
    // cell.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { closeCellEditor(false); });
    // A cell editor left open over rows that move or go would store into the wrong row.
    auto closeEditor = [this] { closeCellEditor(false); };
    connect(m_rows, &QAbstractItemModel::modelAboutToBeReset, this, closeEditor);
    connect(m_rows, &QAbstractItemModel::layoutAboutToBeChanged, this, closeEditor);
    connect(m_rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, closeEditor);
    // Connected after the header got its model, so the header has already counted the new column
    // when the rules are applied to it.
    connect(m_rows, &QAbstractItemModel::columnsInserted, this, &TzvListView::applyColumnRules);
}

TzvListView::~TzvListView() = default;

// ---- Rows and columns

int TzvListView::addColumn(const QString& caption, int width, int minimumWidth) {
    const int column = m_rows->addColumn(caption);
    // applyColumnRules may have made room for this column already; the loop adds entries only if
    // they are still missing.
    while (m_minimumWidths.size() <= column)
        m_minimumWidths.append(0);
    m_minimumWidths[column] = std::max(0, minimumWidth);
    // The minimum is stored first because setting the width leads to onSectionResized, which reads
    // it. A width of 40 with a minimum of 60 starts at 60.
    setColumnWidth(column, std::max(width, m_minimumWidths[column]));
    return column;
}

int TzvListView::columnMinimumWidth(int column) const {
    // An index outside the list gives 0, which means no minimum.
    return m_minimumWidths.value(column, 0);
}

int TzvListView::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int TzvListView::selectedRow() const {
    // The selection model promises no order of rows, so the smallest row number is searched for
    // instead of taking the first entry.
    const QModelIndexList selected = selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : selected)
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void TzvListView::selectRow(int row) {
    // A row out of range clears the selection but leaves the current index alone, so currentRow
    // can still return a row afterwards.
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_rows->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int TzvListView::rowAt(const QPoint& viewportPosition) const {
    const QModelIndex index = indexAt(viewportPosition);
    return index.isValid() ? index.row() : -1;
}

void TzvListView::toggleCheck(int row) {
    if (!checkboxes() || row < 0 || row >= rowCount())
        return;
    const bool checked = !m_rows->isChecked(row);
    // The model is changed before the signal, so a handler that reads the row's check mark finds
    // the new state.
    m_rows->setChecked(row, checked);
    emit checkToggled(row, checked);
}

bool TzvListView::isInCheckColumn(const QPoint& viewportPosition) const {
    // The horizontal offset turns the viewport position into a position in the content. Scrolled
    // by 20, a click at 5 counts as 25, which is past the 16 pixels of the check column.
    return checkboxes() && columnAt(viewportPosition.x()) == 0 &&
           viewportPosition.x() + horizontalOffset() < kCheckColumnWidth;
}

// ---- Sorting

void TzvListView::sortBy(int column) {
    if (column < 0 || column >= m_rows->columnCount())
        return;
    // Repeated calls for column 2 give ascending, descending, ascending. A change to another
    // column starts with ascending whatever the order was before.
    const bool ascending = !(column == m_sortColumn && m_sortAscending);
    sortList(column, ascending);
    // Sent from here and not from sortRows, so that sortList and resort stay silent.
    emit columnSorted(column, ascending);
}

void TzvListView::sortList(int column, bool ascending) {
    sortRows(column, ascending, m_sortAsInteger);
}

void TzvListView::resort() {
    // Uses the comparison of the last sort, not the present sortAsInteger, so changing that
    // property takes effect with the next sortBy or sortList. An unsorted list is left as it is.
    if (m_sortColumn >= 0)
        sortRows(m_sortColumn, m_sortAscending, m_sortedByInteger);
}

void TzvListView::sortRows(int column, bool ascending, bool byInteger) {
    if (column < 0 || column >= m_rows->columnCount())
        return;
    // Column, order and comparison are remembered together, since resort needs all three to repeat
    // the sort.
    m_sortColumn = column;
    m_sortAscending = ascending;
    m_sortedByInteger = byInteger;
    applySortArrows();
    m_rows->sortRows(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder, byInteger);
    m_shadedColumn = column;
    viewport()->update();
}

void TzvListView::clearSort() {
    // The rows keep their present order. The ascending flag is kept too, but with no sort column
    // the next sortBy starts ascending anyway.
    m_sortColumn = -1;
    m_shadedColumn = -1;
    applySortArrows();
    viewport()->update();
}

void TzvListView::applySortArrows() {
    if (m_sortColumn < 0) {
        m_header->setSortIndicatorShown(false);
        // Setting the indicator moves no rows, because the tree view's own sorting is off.
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TzvListView::onHeaderClicked(int column) {
    closeCellEditor(false);
    if (m_sortColumns)
        sortBy(column);
    else
        applySortArrows(); // the header flips its arrow on a click; the list decides
    emit columnClicked(column);
}

// ---- Column rules

void TzvListView::applyColumnRules() {
    // Goes by position on screen, because fixedColumns counts from the left as the columns are
    // shown.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        QHeaderView::ResizeMode mode = QHeaderView::Interactive;
        // Locking and fixing win over automatic sizing: with one fixed column and autoSizeColumns
        // on, the leftmost is fixed and the others fit their contents.
        if (m_lockColumns || visual < m_fixedColumns)
            mode = QHeaderView::Fixed;
        else if (m_autoSizeColumns)
            mode = QHeaderView::ResizeToContents;
        m_header->setSectionResizeMode(column, mode);
    }
    m_header->setStretchLastSection(m_autoSizeLastColumn);
    while (m_minimumWidths.size() < m_header->count())
        m_minimumWidths.append(0);
}

void TzvListView::onSectionResized(int column, int, int newWidth) {
    const int minimum = columnMinimumWidth(column);
    if (newWidth < minimum && !isColumnHidden(column)) {
        // This resize comes back into this method with exactly the minimum width, passes the test
        // and is reported then, so listeners never get the width that was refused.
        m_header->resizeSection(column, minimum);
        return;
    }
    // Only the column under the user's drag is reported; widths set by code are not.
    if (m_header->resizingSection() == column)
        emit columnResize(column, newWidth);
}

void TzvListView::onSectionMoved(int, int oldVisual, int newVisual) {
    // The header's press handler stops a fixed column from being picked up; this catches another
    // column dropped among the fixed ones. With two fixed columns, a move from 4 to 1 is undone
    // and a move from 4 to 2 stands.
    if (newVisual >= m_fixedColumns && oldVisual >= m_fixedColumns)
        return;
    // The move back would emit sectionMoved again and call this method once more.
    const QSignalBlocker blocker(m_header);
    m_header->moveSection(newVisual, oldVisual);
}

void TzvListView::applyScrollBarPolicy() {
    // A stretched last column takes up the remaining width, so the scroll bar is turned off for it
    // as well.
    setHorizontalScrollBarPolicy(m_hideHorzScrollBar || m_autoSizeLastColumn ? Qt::ScrollBarAlwaysOff
                                                                             : Qt::ScrollBarAsNeeded);
}

void TzvListView::updateHeaderHeight() {
    m_headerHeight = isHeaderHidden() ? 0 : m_header->sizeHint().height();
}

// ---- Selection

void TzvListView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    auto rowsOf = [](const QItemSelection& selection) {
        // A selection holds an index for each cell, so a row of five columns would be reported
        // five times. The set reduces that to one signal per row, in rising order.
        std::set<int> rows;
        for (const QModelIndex& index : selection.indexes())
            rows.insert(index.row());
        return rows;
    };
    // Deselected rows go first, so a handler hears that the old row was left before it hears of
    // the new one.
    for (int row : rowsOf(deselected))
        emit rowSelected(row, false);
    for (int row : rowsOf(selected))
        emit rowSelected(row, true);
    if (m_ownerDraw)
        viewport()->update();
}

// ---- Cell editor

bool TzvListView::isCellEditorOpen() const {
    // Asks whether the line edit was hidden, not whether it can be seen, so an open editor still
    // counts as open while the list's window is hidden.
    return !m_cellEditor->isHidden();
}

void TzvListView::openCellEditor(int row, int column) {
    if (!m_editor.enabled() || row < 0 || row >= rowCount() || column < 0 || column >= m_rows->columnCount())
        return;
    QRect rect = visualRect(m_rows->index(row, column));
    // Moves the left edge to where the cell's text begins. With a margin of 3, the editor starts 5
    // pixels into column 0 and 9 pixels into any other.
    rect.setLeft(rect.left() + (column == 0 ? TEditor::kFirstColumnOffset : TEditor::kColumnOffset) +
                 m_editor.margin());
    if (m_gridLines)
        rect.setBottom(rect.bottom() - 1);
    QString text = m_rows->text(row, column);
    // The handler may change the text shown; the model keeps its own until the editor is closed
    // with store.
    emit editorOpening(row, column, text);
    m_editRow = row;
    m_editColumn = column;
    m_cellEditor->setFrame(m_editor.border());
    m_cellEditor->setGeometry(rect);
    m_cellEditor->setText(text);
    m_cellEditor->selectAll();
    m_cellEditor->show();
    m_cellEditor->setFocus(Qt::OtherFocusReason);
}

void TzvListView::closeCellEditor(bool store) {
    // Returning here leaves m_editRow alone. mouseReleaseEvent keeps the last clicked row there,
    // and it has to survive the mouse press of the second click, which also calls this method.
    if (!isCellEditorOpen())
        return;
    // Has to come before the reset below, because storeEditorText takes the target cell from
    // m_editRow and m_editColumn.
    if (store)
        storeEditorText();
    // Read before hiding, since a hidden widget loses the focus. The list takes the focus back
    // only if the editor had it, so closing does not pull it from another control.
    const bool hadFocus = m_cellEditor->hasFocus();
    m_cellEditor->hide();
    m_editRow = -1;
    m_editColumn = -1;
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

void TzvListView::storeEditorText() {
    if (m_editRow >= 0 && m_editRow < rowCount())
        m_rows->setText(m_editRow, m_editColumn, m_cellEditor->text());
}

// Returns true when the key is used up and false when the line edit should handle it. Up and Down
// close the editor without storing.
bool TzvListView::handleEditorKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        closeCellEditor(false);
        return true;
    }
    const QChar typed = typedCharacter(event);
    if (typed.isNull())
        return false;
    QChar key = typed;
    emit editorKeyPress(key);
    // The numeric test looks at the character the handler left, not the one typed, so a handler
    // can turn a refused character into an accepted one.
    if (key.isNull() || (m_editor.numeric() && !isNumericKey(key)))
        return true;
    if (key == QChar(27)) {
        closeCellEditor(false);
        return true;
    }
    // Enter and Tab store the text, Escape above discards it. All are tested after the handler, so
    // a character it replaced by one of them acts the same way.
    if (key == u'\r' || key == u'\t') {
        closeCellEditor(true);
        return true;
    }
    // An unchanged character needs no new event; the original goes on to the line edit.
    if (key == typed)
        return false;
    QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), QString(key));
    // The replacement passes through the same event filter. The flag lets it by, otherwise it
    // would be handled as typed and offered to the handler again.
    m_replayingKey = true;
    QCoreApplication::sendEvent(m_cellEditor, &replaced);
    m_replayingKey = false;
    return true;
}

// ---- Properties

void TzvListView::setAutoSizeColumns(bool on) {
    m_autoSizeColumns = on;
    applyColumnRules();
}

void TzvListView::setAutoSizeLastColumn(bool on) {
    m_autoSizeLastColumn = on;
    applyColumnRules();
    // The last column's stretching also decides whether the horizontal scroll bar may show.
    applyScrollBarPolicy();
}

void TzvListView::setCheckboxes(bool on) {
    m_rows->setCheckable(on);
    viewport()->update();
}

void TzvListView::setColumnShading(bool on) {
    m_columnShading = on;
    viewport()->update();
}

bool TzvListView::columnsMovable() const {
    return m_header->sectionsMovable();
}

void TzvListView::setColumnsMovable(bool on) {
    m_header->setSectionsMovable(on);
}

void TzvListView::setEmptyMsg(const QString& message) {
    m_emptyMsg = message;
    viewport()->update();
}

void TzvListView::setFixedColumns(int count) {
    m_fixedColumns = std::max(0, count);
    applyColumnRules();
}

void TzvListView::setGridLines(bool on) {
    m_gridLines = on;
    viewport()->update();
}

void TzvListView::setHideHorzScrollBar(bool on) {
    m_hideHorzScrollBar = on;
    applyScrollBarPolicy();
}

void TzvListView::setHotRow(int row) {
    // The mouse reports many moves within one row; this keeps them from repainting the list and
    // sending the signal each time.
    if (row == m_hotRow)
        return;
    m_hotRow = row;
    viewport()->update();
    emit hotRowChanged(row);
}

void TzvListView::setLockColumns(bool on) {
    m_lockColumns = on;
    applyColumnRules();
}

void TzvListView::setOwnerDraw(bool on) {
    m_ownerDraw = on;
    // Owner-drawn rows show the focus through their fill colour, so the focus across all columns
    // is used for standard rows only.
    setAllColumnsShowFocus(!on);
    viewport()->update();
}

void TzvListView::setOwnerDrawTextInset(int pixels) {
    m_ownerDrawTextInset = std::max(0, pixels);
    viewport()->update();
}

QColor TzvListView::rowColorEven() const {
    // An unset colour follows the palette, so the rows change with it. Setting an invalid colour
    // returns to that.
    return m_rowColorEven.isValid() ? m_rowColorEven : palette().color(QPalette::Base);
}

void TzvListView::setRowColorEven(const QColor& color) {
    m_rowColorEven = color;
    viewport()->update();
}

QColor TzvListView::rowColorOdd() const {
    return m_rowColorOdd.isValid() ? m_rowColorOdd : palette().color(QPalette::Base);
}

void TzvListView::setRowColorOdd(const QColor& color) {
    m_rowColorOdd = color;
    viewport()->update();
}

void TzvListView::setShowColumnHeaders(bool on) {
    setHeaderHidden(!on);
    updateHeaderHeight();
}

void TzvListView::setShowEmptyMsg(bool on) {
    m_showEmptyMsg = on;
    viewport()->update();
}

void TzvListView::setShowWallpaper(bool on) {
    m_showWallpaper = on;
    applyWallpaper();
}

void TzvListView::setSortColumns(bool on) {
    m_sortColumns = on;
}

void TzvListView::setTrackHotRow(bool on) {
    m_trackHotRow = on;
    // With tracking off no mouse move would clear the last hot row, so it is dropped here.
    if (!on)
        setHotRow(-1);
}

void TzvListView::setWallpaper(const QString& resource) {
    m_wallpaper = resource;
    // The picture is loaded once here and kept for painting. An empty name gives a null pixmap,
    // which turns the wallpaper off in both the tiled and the single form.
    m_wallpaperPixmap = resource.isEmpty() ? QPixmap() : QPixmap(resource);
    applyWallpaper();
}

void TzvListView::setWallpaperLeft(int x) {
    m_wallpaperLeft = x;
    viewport()->update();
}

void TzvListView::setWallpaperTop(int y) {
    m_wallpaperTop = y;
    viewport()->update();
}

void TzvListView::setWallpaperTile(bool on) {
    m_wallpaperTile = on;
    applyWallpaper();
}

void TzvListView::applyWallpaper() {
    QPalette viewportPalette = viewport()->palette();
    // A tiled picture becomes the viewport's background brush, and a single one is drawn by
    // paintEvent. In any other case the list's own base brush is put back, so an earlier picture
    // does not stay behind.
    const bool tiled = m_showWallpaper && m_wallpaperTile && !m_wallpaperPixmap.isNull();
    viewportPalette.setBrush(QPalette::Base,
                             tiled ? QBrush(m_wallpaperPixmap) : palette().brush(QPalette::Base));
    viewport()->setPalette(viewportPalette);
    viewport()->update();
}

QColor TzvListView::selectionColor() const {
    return selectionBlend(palette().color(QPalette::Highlight), palette().color(QPalette::Base));
}

QColor TzvListView::inactiveSelectionColor() const {
    // Blends the highlight with the grey of a focused row instead of the base colour, which sets
    // it apart from the selection in a focused list.
    return selectionBlend(palette().color(QPalette::Highlight), kFocusedRowColor);
}

QColor TzvListView::shadeColor(const QColor& rowColor) {
    return darkerShade(rowColor, 10, 0);
}

// ---- Events

void TzvListView::paintEvent(QPaintEvent* event) {
    if (m_showWallpaper && !m_wallpaperTile && !m_wallpaperPixmap.isNull()) {
        // Drawn before the rows so that they lie on top. The painter ends with this block, because
        // the base class opens its own on the same viewport.
        QPainter painter(viewport());
        painter.drawPixmap(m_wallpaperLeft, m_wallpaperTop, m_wallpaperPixmap);
    }
    QTreeView::paintEvent(event);
    if (rowCount() == 0 && m_showEmptyMsg)
        paintEmptyMessage();
}

void TzvListView::paintEmptyMessage() {
    QPainter painter(viewport());
    // Covers everything painted so far, including a wallpaper, so the message stands on the plain
    // base colour.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    QFont regular = font();
    regular.setBold(false);
    regular.setItalic(false);
    regular.setUnderline(false);
    painter.setFont(regular);
    painter.setPen(palette().color(QPalette::Text));
    const QRect line(0, kEmptyMsgTop, viewport()->width(), QFontMetrics(regular).height());
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_emptyMsg);
}

void TzvListView::resizeEvent(QResizeEvent* event) {
    // The editor was placed for the old column widths and is not moved with them.
    closeCellEditor(false);
    QTreeView::resizeEvent(event);
    applyScrollBarPolicy();
    // The message is centred, so a new width moves it and the whole viewport has to be drawn
    // again, not just the part uncovered.
    if (rowCount() == 0 && m_showEmptyMsg)
        viewport()->update();
}

void TzvListView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    // The header's height is taken again on showing, when its font and style are in effect.
    updateHeaderHeight();
}

void TzvListView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // Scrolling normally shifts the pixels already drawn and repaints the uncovered strip; with
    // grid lines the whole viewport is painted anew.
    if (dy != 0 && m_gridLines)
        viewport()->update();
}

void TzvListView::mousePressEvent(QMouseEvent* event) {
    closeCellEditor(false);
    // The base class selects the row first, so a handler of checkToggled already finds the clicked
    // row selected. A click below the last row gives -1, which toggleCheck ignores.
    QTreeView::mousePressEvent(event);
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && isInCheckColumn(position))
        toggleCheck(rowAt(position));
}

void TzvListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (!m_editor.enabled() || event->button() != Qt::LeftButton)
        return;
    // The first click on a row picks it; a further click on the same row edits the clicked cell.
    const QPoint position = event->position().toPoint();
    const int row = rowAt(position);
    // While no editor is open, m_editRow holds the last clicked row. A click on row 3 stores 3, a
    // second one there opens the editor, and a click on row 5 stores 5. The test for 0 or more is
    // needed because empty space and no remembered row are both -1.
    if (row >= 0 && row == m_editRow)
        openCellEditor(row, columnAt(position.x()));
    else
        m_editRow = row;
}

void TzvListView::mouseMoveEvent(QMouseEvent* event) {
    QTreeView::mouseMoveEvent(event);
    // While a cell is edited the list itself lacks the focus; taking it on a mouse move would
    // interrupt the typing.
    if (m_focusOnHover && !hasFocus() && !isCellEditorOpen())
        setFocus(Qt::MouseFocusReason);
    if (m_trackHotRow)
        setHotRow(rowAt(event->position().toPoint()));
}

void TzvListView::keyPressEvent(QKeyEvent* event) {
    // With check boxes on, Space toggles the current row and does not reach the base class.
    // Without a current row it is handled as any other key.
    if (event->key() == Qt::Key_Space && checkboxes() && currentRow() >= 0) {
        toggleCheck(currentRow());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool TzvListView::viewportEvent(QEvent* event) {
    // No further moves arrive once the mouse has left the rows, so the hot row would otherwise
    // stay lit.
    if (event->type() == QEvent::Leave && m_trackHotRow)
        setHotRow(-1);
    return QTreeView::viewportEvent(event);
}

bool TzvListView::event(QEvent* event) {
    // Mouse moves that reach the list itself rather than its rows are over its border.
    if (event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        emit ncMouseMove(NcArea::Border, position.x(), position.y());
    }
    return QTreeView::event(event);
}

void TzvListView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    // Row fills depend on whether the list has the focus, so gaining or losing it repaints all
    // rows, not just the current one.
    viewport()->update();
}

void TzvListView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void TzvListView::enterEvent(QEnterEvent* event) {
    QTreeView::enterEvent(event);
    emit mouseEntered();
}

void TzvListView::leaveEvent(QEvent* event) {
    QTreeView::leaveEvent(event);
    emit mouseLeft();
}

bool TzvListView::eventFilter(QObject* watched, QEvent* event) {
    // Keys reach this filter before the line edit does, and the returned value decides whether it
    // gets them at all.
    if (watched == m_cellEditor && event->type() == QEvent::KeyPress && !m_replayingKey)
        return handleEditorKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseMove &&
        (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        auto* bar = static_cast<QWidget*>(watched);
        // The event's position is relative to the scroll bar and is mapped to the list, so all
        // ncMouseMove positions share one origin.
        const QPoint position = bar->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        emit ncMouseMove(watched == verticalScrollBar() ? NcArea::VerticalScrollBar
                                                        : NcArea::HorizontalScrollBar,
                         position.x(), position.y());
    }
    return QTreeView::eventFilter(watched, event);
}

} // namespace tavistra
