#pragma once

#include "support/listviewmodel.h"

#include <QColor>
#include <QPixmap>
#include <QTreeView>

class QLineEdit;

namespace tavistra {

class ListViewDelegate;
class ListViewHeader;

// The in-place cell editor's settings (`TEditor`).
class TEditor {
public:
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool border() const { return m_border; }
    void setBorder(bool border) { m_border = border; }
    int margin() const { return m_margin; }
    void setMargin(int margin) {
        if (margin >= 0)
            m_margin = margin;
    }
    bool numeric() const { return m_numeric; }
    void setNumeric(bool numeric) { m_numeric = numeric; }

    // Left text offsets of the first and of the other columns.
    static constexpr int kFirstColumnOffset = 2;
    static constexpr int kColumnOffset = 6;

private:
    bool m_enabled = false;
    bool m_border = true;
    int m_margin = 0;
    bool m_numeric = false;
};

// The program's multi-column list: rows of texts in a ListViewModel, click-to-sort columns with the
// natural comparison, sort arrows and a shaded sort column, a message when empty, fixed and locked
// columns, alternating row colours, an in-place cell editor, a hot row that follows the mouse, and the
// program's own row drawing for owner-drawn lists.
class TzvListView : public QTreeView {
    Q_OBJECT
    Q_PROPERTY(bool autoSizeColumns READ autoSizeColumns WRITE setAutoSizeColumns)
    Q_PROPERTY(bool autoSizeLastColumn READ autoSizeLastColumn WRITE setAutoSizeLastColumn)
    Q_PROPERTY(bool checkboxes READ checkboxes WRITE setCheckboxes)
    Q_PROPERTY(bool columnShading READ columnShading WRITE setColumnShading)
    Q_PROPERTY(bool columnsMovable READ columnsMovable WRITE setColumnsMovable)
    Q_PROPERTY(QString emptyMsg READ emptyMsg WRITE setEmptyMsg)
    Q_PROPERTY(int fixedColumns READ fixedColumns WRITE setFixedColumns)
    Q_PROPERTY(bool focusOnHover READ focusOnHover WRITE setFocusOnHover)
    Q_PROPERTY(bool gridLines READ gridLines WRITE setGridLines)
    Q_PROPERTY(int headerHeight READ headerHeight)
    Q_PROPERTY(bool hideHorzScrollBar READ hideHorzScrollBar WRITE setHideHorzScrollBar)
    Q_PROPERTY(int hotRow READ hotRow WRITE setHotRow NOTIFY hotRowChanged)
    Q_PROPERTY(bool lockColumns READ lockColumns WRITE setLockColumns)
    Q_PROPERTY(bool ownerDraw READ ownerDraw WRITE setOwnerDraw)
    Q_PROPERTY(int ownerDrawTextInset READ ownerDrawTextInset WRITE setOwnerDrawTextInset)
    Q_PROPERTY(QColor rowColorEven READ rowColorEven WRITE setRowColorEven)
    Q_PROPERTY(QColor rowColorOdd READ rowColorOdd WRITE setRowColorOdd)
    Q_PROPERTY(bool showColumnHeaders READ showColumnHeaders WRITE setShowColumnHeaders)
    Q_PROPERTY(bool showEmptyMsg READ showEmptyMsg WRITE setShowEmptyMsg)
    Q_PROPERTY(bool showWallpaper READ showWallpaper WRITE setShowWallpaper)
    Q_PROPERTY(bool sortAsInteger READ sortAsInteger WRITE setSortAsInteger)
    Q_PROPERTY(bool sortColumns READ sortColumns WRITE setSortColumns)
    Q_PROPERTY(bool trackHotRow READ trackHotRow WRITE setTrackHotRow)
    Q_PROPERTY(bool trackLine READ trackLine WRITE setTrackLine)
    Q_PROPERTY(QString wallpaper READ wallpaper WRITE setWallpaper)
    Q_PROPERTY(int wallpaperLeft READ wallpaperLeft WRITE setWallpaperLeft)
    Q_PROPERTY(int wallpaperTop READ wallpaperTop WRITE setWallpaperTop)
    Q_PROPERTY(bool wallpaperTile READ wallpaperTile WRITE setWallpaperTile)

public:
    // Where the mouse is when it moves over the control outside its rows and header.
    enum class NcArea { Border, VerticalScrollBar, HorizontalScrollBar };
    Q_ENUM(NcArea)

    // Distance of the empty message from the top of the list.
    static constexpr int kEmptyMsgTop = 30;
    // Width of the check box column: a click left of it toggles the row's check mark.
    static constexpr int kCheckColumnWidth = 16;
    // Background of the focused row of an owner-drawn list that is not selected.
    static inline const QColor kFocusedRowColor{220, 220, 220};

    explicit TzvListView(QWidget* parent = nullptr);
    ~TzvListView() override;

    // Rows and columns
    ListViewModel& rows() { return *m_rows; }
    const ListViewModel& rows() const { return *m_rows; }
    // Adds a column with its starting width; the user cannot make it narrower than minimumWidth.
    int addColumn(const QString& caption, int width, int minimumWidth = 0);
    int columnMinimumWidth(int column) const;
    int addRow(const QStringList& texts, const QVariant& rowData = {}) {
        return m_rows->appendRow(texts, rowData);
    }
    int rowCount() const { return m_rows->count(); }
    void clear() { m_rows->clear(); }

    // Selection and hit test
    int currentRow() const;
    // The first selected row, or -1.
    int selectedRow() const;
    // Selects the row, makes it current (focused) and scrolls it into view; -1 clears the selection.
    void selectRow(int row);
    int rowAt(const QPoint& viewportPosition) const;
    void toggleCheck(int row);

    // Sorting
    // A header click: the ascending sort column sorts descending, any other column ascending.
    void sortBy(int column);
    void sortList(int column, bool ascending);
    // Sorts again by the current sort column and order, after the list has been refilled.
    void resort();
    void clearSort();
    int sortColumn() const { return m_sortColumn; }
    bool isSortAscending() const { return m_sortAscending; }
    int shadedColumn() const { return m_shadedColumn; }

    // In-place editor
    TEditor& editor() { return m_editor; }
    const TEditor& editor() const { return m_editor; }
    void openCellEditor(int row, int column);
    void closeCellEditor(bool store);
    bool isCellEditorOpen() const;
    QLineEdit* cellEditor() const { return m_cellEditor; }
    int editorRow() const { return m_editRow; }

    // Properties
    bool autoSizeColumns() const { return m_autoSizeColumns; }
    void setAutoSizeColumns(bool on);
    bool autoSizeLastColumn() const { return m_autoSizeLastColumn; }
    void setAutoSizeLastColumn(bool on);
    bool checkboxes() const { return m_rows->isCheckable(); }
    void setCheckboxes(bool on);
    bool columnShading() const { return m_columnShading; }
    void setColumnShading(bool on);
    bool columnsMovable() const;
    void setColumnsMovable(bool on);
    QString emptyMsg() const { return m_emptyMsg; }
    void setEmptyMsg(const QString& message);
    int fixedColumns() const { return m_fixedColumns; }
    void setFixedColumns(int count);
    bool focusOnHover() const { return m_focusOnHover; }
    void setFocusOnHover(bool on) { m_focusOnHover = on; }
    bool gridLines() const { return m_gridLines; }
    void setGridLines(bool on);
    int headerHeight() const { return m_headerHeight; }
    bool hideHorzScrollBar() const { return m_hideHorzScrollBar; }
    void setHideHorzScrollBar(bool on);
    int hotRow() const { return m_hotRow; }
    void setHotRow(int row);
    bool lockColumns() const { return m_lockColumns; }
    void setLockColumns(bool on);
    bool ownerDraw() const { return m_ownerDraw; }
    void setOwnerDraw(bool on);
    int ownerDrawTextInset() const { return m_ownerDrawTextInset; }
    void setOwnerDrawTextInset(int pixels);
    QColor rowColorEven() const;
    void setRowColorEven(const QColor& color);
    QColor rowColorOdd() const;
    void setRowColorOdd(const QColor& color);
    bool showColumnHeaders() const { return !isHeaderHidden(); }
    void setShowColumnHeaders(bool on);
    bool showEmptyMsg() const { return m_showEmptyMsg; }
    void setShowEmptyMsg(bool on);
    bool showWallpaper() const { return m_showWallpaper; }
    void setShowWallpaper(bool on);
    bool sortAsInteger() const { return m_sortAsInteger; }
    void setSortAsInteger(bool on) { m_sortAsInteger = on; }
    bool sortColumns() const { return m_sortColumns; }
    void setSortColumns(bool on);
    bool trackHotRow() const { return m_trackHotRow; }
    void setTrackHotRow(bool on);
    bool trackLine() const { return m_trackLine; }
    void setTrackLine(bool on) { m_trackLine = on; }
    QString wallpaper() const { return m_wallpaper; }
    void setWallpaper(const QString& resource);
    int wallpaperLeft() const { return m_wallpaperLeft; }
    void setWallpaperLeft(int x);
    int wallpaperTop() const { return m_wallpaperTop; }
    void setWallpaperTop(int y);
    bool wallpaperTile() const { return m_wallpaperTile; }
    void setWallpaperTile(bool on);

    // The fill of a selected row in an owner-drawn list that has the focus.
    QColor selectionColor() const;
    // The fill of the selected row while the focus is elsewhere.
    QColor inactiveSelectionColor() const;
    // The shaded background of the sort column over a row colour.
    static QColor shadeColor(const QColor& rowColor);

signals:
    void beginColumnResize(int column, int width);
    void columnResize(int column, int width);
    void endColumnResize(int column, int width);
    // After a header click has sorted the list.
    void columnSorted(int column, bool ascending);
    // Any header click, after the sorting.
    void columnClicked(int column);
    // Before the cell editor opens; a handler may change the text it shows.
    void editorOpening(int row, int column, QString& text);
    // First, for every character typed into the cell editor; a handler may change it or set it to
    // QChar() to drop it.
    void editorKeyPress(QChar& key);
    void headerMouseMove(int x, int y);
    void mouseEntered();
    void mouseLeft();
    void ncMouseMove(tavistra::TzvListView::NcArea area, int x, int y);
    void hotRowChanged(int row);
    // The user toggled a row's check mark (click in the check column, Space, toggleCheck).
    void checkToggled(int row, bool checked);
    // A row became selected or stopped being selected.
    void rowSelected(int row, bool selected);
    void rowDoubleClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class ListViewHeader;
    friend class ListViewDelegate;

    void applyColumnRules();
    void applySortArrows();
    void applyScrollBarPolicy();
    void applyWallpaper();
    void updateHeaderHeight();
    void paintEmptyMessage();
    void onHeaderClicked(int column);
    void onSectionResized(int column, int oldWidth, int newWidth);
    void onSectionMoved(int column, int oldVisual, int newVisual);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    bool handleEditorKey(QKeyEvent* event);
    void storeEditorText();
    bool isInCheckColumn(const QPoint& viewportPosition) const;
    void sortRows(int column, bool ascending, bool byInteger);

    ListViewModel* m_rows;
    ListViewHeader* m_header;
    QLineEdit* m_cellEditor;
    TEditor m_editor;
    int m_editRow = -1;
    int m_editColumn = -1;

    QList<int> m_minimumWidths;
    bool m_autoSizeColumns = false;
    bool m_autoSizeLastColumn = false;
    bool m_columnShading = true;
    QString m_emptyMsg = QStringLiteral("There are no items to display.");
    int m_fixedColumns = 0;
    bool m_focusOnHover = false;
    bool m_gridLines = false;
    int m_headerHeight = 0;
    bool m_hideHorzScrollBar = false;
    int m_hotRow = -1;
    bool m_lockColumns = false;
    bool m_ownerDraw = false;
    int m_ownerDrawTextInset = 3;
    QColor m_rowColorEven;
    QColor m_rowColorOdd;
    bool m_showEmptyMsg = false;
    bool m_showWallpaper = false;
    bool m_sortAsInteger = false;
    bool m_sortColumns = false;
    bool m_trackHotRow = false;
    bool m_trackLine = false;
    QString m_wallpaper;
    QPixmap m_wallpaperPixmap;
    int m_wallpaperLeft = 0;
    int m_wallpaperTop = 0;
    bool m_wallpaperTile = true;

    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_sortedByInteger = false;
    int m_shadedColumn = -1;
    bool m_replayingKey = false;
};

} // namespace tavistra
