/*
 * Tests the list in two layers: ListViewModel alone for editing and sorting, then TzvListView
 * shown with nine report columns and driven by mouse, keys and grabbed pixels. Sorting reorders
 * the model's rows themselves, and texts, row data, checks and persistent indexes move along, so
 * reading the model from row 0 gives the order on screen. The view turns header clicks into sorts
 * and cell clicks into checks or an editor. Colours and bold text are judged by comparing pixels
 * with the palette's base colour.
 */
#include "support/colorshades.h"
#include "support/ui/zvlistview.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

QStringList column(const ListViewModel& rows, int column) {
    QStringList texts;
    // Walks the rows in the model's present order, which is the sorted order after a sort.
    for (int row = 0; row < rows.count(); ++row)
        texts << rows.text(row, column);
    return texts;
}

void clickHeader(TzvListView& list, int column) {
    QHeaderView* header = list.header();
    // The middle of the section is used because near its edges a press would start resizing. The
    // position allows for scrolling, but the column has to be in view.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

QPoint cellCentre(const TzvListView& list, int row, int column) {
    return list.visualRect(list.rows().index(row, column)).center();
}

void clickCell(TzvListView& list, int row, int column, int x = -1) {
    QPoint position = cellCentre(list, row, column);
    // A given x counts from the viewport's left edge, not from the cell's; -1 keeps the cell's
    // centre.
    if (x >= 0)
        position.setX(x);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, position);
}

// Pixels in a band of the list's rows that differ from the background colour.
int inkIn(const QImage& image, const QRect& band, const QColor& background) {
    int ink = 0;
    // The bottom and right of a QRect are its last pixels inside, hence the <=. The band has to
    // lie within the image.
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (image.pixelColor(x, y) != background)
                ++ink;
    return ink;
}

// The Home page's report list: nine columns with their widths.
class ReportList : public ::testing::Test {
protected:
    void SetUp() override {
        const std::pair<const char*, int> columns[] = {
            {"Report No", 90}, {"Date", 90},      {"Time", 90},         {"Site Address", 160}, {"City", 110},
            {"Client 1", 110}, {"Client 2", 110}, {"Client Phone", 95}, {"Client Cell", 95}};
        // The width is passed a second time as the column's minimum; the resize test depends on
        // that.
        for (const auto& [caption, width] : columns)
            list.addColumn(caption, width, width);
        list.setEmptyMsg("There are no inspections to display.");
        list.setShowEmptyMsg(true);
        list.setSortColumns(true);
        // The columns add up to 950 pixels, so in a list 700 wide the last ones start out of view,
        // and clicks have to go to the front ones.
        list.resize(700, 240);
        list.show();
        // Grabs and mouse positions need a list that is laid out and on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    void addReports() {
        // Added in reverse natural order, so an ascending sort has to move rows. The last argument
        // is the row data, which still identifies a report after sorting. Only the first three of
        // the nine columns get a text.
        list.addRow({"Item 10", "2/8/08", "9:00 AM"}, 0);
        list.addRow({"Item 2", "12/1/07", "10:00 AM"}, 1);
        list.addRow({"Item 1", "11/1/08", "8:00 AM"}, 2);
    }

    TzvListView list;
};

} // namespace

TEST(ListViewModel, KeepsItsContractThroughEdits) {
    ListViewModel rows;
    // Watches the model's signals and ends the run at the first breach of Qt's model rules, so
    // each edit below is a check even without an EXPECT.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.addColumn("Name");
    rows.addColumn("Value");
    for (const char* name : {"b10", "b9", "a", "c"})
        rows.appendRow({name, "x"});
    rows.appendRow({"short"}); // fewer cells than columns
    // The rows are now b10, inserted, b9, a, c, short, and the inserted one carries the data 7.
    rows.insertRowAt(1, {"inserted", "y"}, 7);
    rows.setText(4, 1, "z");
    // Row 5 is "short", which has no cell in column 1 yet; setting the text has to create it.
    rows.setText(5, 1, "grown");
    rows.setCheckable(true);
    rows.setChecked(2, true);
    // Row 2 is b9, the row just checked. The sort moves it to row 1, and index and check mark must
    // both go with it.
    const QPersistentModelIndex kept = rows.index(2, 0);
    rows.sortRows(0, Qt::AscendingOrder, false);
    // Digits compare by value, so b9 comes before b10.
    EXPECT_EQ(column(rows, 0), QStringList({"a", "b9", "b10", "c", "inserted", "short"}));
    EXPECT_EQ(kept.data().toString(), "b9"); // persistent indexes follow their rows
    EXPECT_TRUE(rows.isChecked(kept.row()));
    // Takes out b9 and b10, which leaves a, c, inserted, short and so puts the row with data 7 at
    // 2.
    rows.removeRows(1, 2);
    EXPECT_EQ(rows.findRowData(7), 2);
    rows.setColumnCaption(1, "Other");
    EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), "Other");
    rows.clear();
    rows.removeAllColumns();
    EXPECT_EQ(rows.rowCount(), 0);
}

TEST(ListViewModel, SortRulesForValuesImagesAndMissingCells) {
    ListViewModel rows;
    rows.addColumn("Name");
    rows.addColumn("Sub");
    // Texts that compare equal fall back to the image index.
    rows.appendRow({"abc", "3"});
    rows.appendRow({"abc1", "1"});
    // "abc" and "abc1" count as equal texts here, so the images 2 and 1 decide and put "abc1"
    // first.
    rows.setImage(0, 0, 2);
    rows.setImage(1, 0, 1);
    rows.appendRow({"zzz"}); // no sub-item: equal to every row on column 1
    rows.sortRows(0, Qt::AscendingOrder, false);
    EXPECT_EQ(column(rows, 0), QStringList({"abc1", "abc", "zzz"}));
    // Descending turns the image rule round as well, not just the texts.
    rows.sortRows(0, Qt::DescendingOrder, false);
    EXPECT_EQ(column(rows, 0), QStringList({"zzz", "abc", "abc1"}));
    rows.sortRows(1, Qt::AscendingOrder, false);
    // Only these two are compared, by 1 and 3. The row without a cell equals both of them although
    // they differ, so its own place is not settled by the rule.
    EXPECT_LT(column(rows, 0).indexOf("abc1"), column(rows, 0).indexOf("abc"));
    EXPECT_EQ(rows.compareRows(column(rows, 0).indexOf("zzz"), 0, 1, false), 0);
}

TEST(ListViewModel, SortsByAttachedIntegers) {
    ListViewModel rows;
    rows.addColumn("Name");
    rows.addColumn("Sub");
    rows.appendRow({"a", "x"});
    rows.appendRow({"b", "y"});
    rows.appendRow({"c", "z"});
    // The row's own integer for column 0, the cell's for the others; no overflow at the extremes.
    rows.setSortValue(0, 0, 3);
    // The difference between 3 and the smallest 64-bit number does not fit in 64 bits, so an order
    // worked out by subtraction would come out wrong.
    rows.setSortValue(1, 0, std::numeric_limits<qint64>::min());
    rows.setSortValue(2, 0, std::numeric_limits<qint64>::max());
    rows.sortRows(0, Qt::AscendingOrder, true);
    EXPECT_EQ(column(rows, 0), QStringList({"b", "a", "c"}));
    // The rows are in the order b, a, c now, so b gets 9, a gets 1 and c gets 5; descending gives
    // b, c, a.
    rows.setSortValue(0, 1, 9);
    rows.setSortValue(1, 1, 1);
    rows.setSortValue(2, 1, 5);
    rows.sortRows(1, Qt::DescendingOrder, true);
    EXPECT_EQ(column(rows, 0), QStringList({"b", "c", "a"}));
}

TEST(ListViewModel, SortingLongDigitRunsAndManyRowsDoesNotFail) {
    ListViewModel rows;
    rows.addColumn("Number");
    // The first number and the repeated digit form one run of up to 53 digits, past what a 64-bit
    // integer holds. Leading zeros and repeated texts occur too.
    for (int i = 0; i < 500; ++i)
        rows.appendRow(
            {QStringLiteral("Item %1%2").arg(i % 7).arg(QString(40 + i % 13, QChar(u'0' + i % 10)))});
    rows.sortRows(0, Qt::AscendingOrder, false);
    // Comparing neighbours is enough to show that the sort and compareRows agree, without writing
    // out 500 expected rows.
    for (int row = 1; row < rows.count(); ++row)
        EXPECT_LE(rows.compareRows(row - 1, row, 0, false), 0) << row;
}

TEST_F(ReportList, ShowsTheEmptyMessageOnlyWhenAskedAndEmpty) {
    const QColor base = list.palette().color(QPalette::Base);
    const int height = QFontMetrics(list.font()).height();
    // Grabs the viewport afresh at each call, so it sees the effect of the setting changed just
    // before.
    auto inkAt = [&](int top, int bottom) {
        return inkIn(list.viewport()->grab().toImage(), QRect(0, top, list.viewport()->width(), bottom - top),
                     base);
    };
    EXPECT_EQ(inkAt(0, TzvListView::kEmptyMsgTop - 1), 0);
    EXPECT_GT(inkAt(TzvListView::kEmptyMsgTop, TzvListView::kEmptyMsgTop + height), 0);

    // Centred on the list's width.
    const QImage image = list.viewport()->grab().toImage();
    // Both start at the opposite edge, so the first inked pixel sets them and later ones only
    // widen the span.
    int left = image.width();
    int right = 0;
    for (int y = TzvListView::kEmptyMsgTop; y < TzvListView::kEmptyMsgTop + height; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != base) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // A few pixels of play, because the ink of the first and last letter does not fill the
    // letters' full widths.
    EXPECT_NEAR((left + right) / 2, image.width() / 2, 3);

    list.setShowEmptyMsg(false);
    EXPECT_EQ(inkAt(0, list.viewport()->height()), 0);
    list.setShowEmptyMsg(true);
    addReports();
    // Looks below the third row only, since the rows above have ink of their own; the message must
    // be gone once rows exist.
    EXPECT_EQ(inkAt(list.visualRect(list.rows().index(2, 0)).bottom() + 1, list.viewport()->height()), 0);
}

TEST_F(ReportList, HeaderClicksSortNaturallyAndToggleTheOrder) {
    addReports();
    QSignalSpy sorted(&list, &TzvListView::columnSorted);
    QSignalSpy clicked(&list, &TzvListView::columnClicked);

    clickHeader(list, 0);
    // Compared as plain text, "Item 10" would come before "Item 2".
    EXPECT_EQ(column(list.rows(), 0), QStringList({"Item 1", "Item 2", "Item 10"}));
    EXPECT_EQ(list.header()->sortIndicatorSection(), 0);
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(list.header()->isSortIndicatorShown());

    clickHeader(list, 0); // the ascending sort column turns descending
    EXPECT_EQ(column(list.rows(), 0), QStringList({"Item 10", "Item 2", "Item 1"}));
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);

    clickHeader(list, 1); // another column always starts ascending: dates by date
    // As texts, "11/1/08" would come first; by date, December 2007 leads.
    EXPECT_EQ(column(list.rows(), 1), QStringList({"12/1/07", "2/8/08", "11/1/08"}));
    EXPECT_EQ(list.shadedColumn(), 1);
    const QImage image = list.viewport()->grab().toImage();
    const QColor base = list.palette().color(QPalette::Base);
    auto backgroundOf = [&](int column) {
        const QRect cell = list.visualRect(list.rows().index(0, column));
        // Two pixels inside the right edge, where these short texts do not reach, so the colour is
        // the cell's background.
        return image.pixelColor(cell.right() - 2, cell.center().y());
    };
    EXPECT_EQ(backgroundOf(1), TzvListView::shadeColor(base));
    EXPECT_NE(TzvListView::shadeColor(base), base);
    EXPECT_EQ(backgroundOf(2), base);
    // Column 0 was descending when it was left; coming back from column 1 starts it ascending
    // again.
    clickHeader(list, 0);
    EXPECT_TRUE(list.isSortAscending());

    // Four clicks gave column 0 ascending, 0 descending, 1 ascending and 0 ascending. The second
    // argument is true for ascending.
    ASSERT_EQ(sorted.size(), 4);
    EXPECT_EQ(sorted.at(1), QVariantList({0, false}));
    EXPECT_EQ(sorted.at(2), QVariantList({1, true}));
    EXPECT_EQ(clicked.size(), 4);

    // Each row keeps its data; a refilled list sorts again on request.
    EXPECT_EQ(list.rows().rowData(0).toInt(), 2);
    list.clear();
    addReports();
    // clear removes the rows but keeps the sort column, so no header click is needed.
    list.resort();
    EXPECT_EQ(column(list.rows(), 0), QStringList({"Item 1", "Item 2", "Item 10"}));

    list.clearSort();
    EXPECT_EQ(list.sortColumn(), -1);
    EXPECT_EQ(list.shadedColumn(), -1);
    EXPECT_FALSE(list.header()->isSortIndicatorShown());
}

TEST_F(ReportList, HeaderClicksDoNotSortWithoutSortColumns) {
    addReports();
    list.setSortColumns(false);
    QSignalSpy clicked(&list, &TzvListView::columnClicked);
    clickHeader(list, 0);
    EXPECT_EQ(column(list.rows(), 0), QStringList({"Item 10", "Item 2", "Item 1"}));
    // The click is still reported, so a caller can act on it without the list sorting.
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_FALSE(list.header()->isSortIndicatorShown());
}

TEST_F(ReportList, FixedAndLockedColumnsCannotBeResizedOrMoved) {
    list.setColumnsMovable(true);
    list.setFixedColumns(1);
    EXPECT_EQ(list.header()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(list.header()->sectionResizeMode(1), QHeaderView::Interactive);

    // QHeaderView carries out the move, so the list has to put the section back; the position is
    // read afterwards for that reason.
    list.header()->moveSection(2, 0); // nothing goes in front of a fixed column
    EXPECT_EQ(list.header()->logicalIndex(0), 0);
    list.header()->moveSection(0, 3); // nor does it move away
    EXPECT_EQ(list.header()->logicalIndex(0), 0);
    // Both places lie behind the one fixed column, so this move stands.
    list.header()->moveSection(2, 1);
    EXPECT_EQ(list.header()->logicalIndex(1), 2);

    // A column never gets narrower than its minimum.
    list.header()->resizeSection(3, 20);
    EXPECT_EQ(list.columnWidth(3), 160);

    // The last column fills the width, and there is no horizontal scroll bar.
    TzvListView narrow;
    narrow.addColumn("Name", 100);
    narrow.addColumn("Value", 50);
    narrow.resize(300, 100);
    narrow.show();
    narrow.setAutoSizeLastColumn(true);
    // The columns ask for 150 pixels in a list 300 wide; the last takes up what remains of the
    // viewport.
    EXPECT_EQ(narrow.columnWidth(0) + narrow.columnWidth(1), narrow.viewport()->width());
    EXPECT_EQ(narrow.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    list.setLockColumns(true);
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(list.header()->sectionResizeMode(column), QHeaderView::Fixed) << column;
}

TEST_F(ReportList, OwnerDrawnRowsFollowSelectionFocusAndBoldRules) {
    list.setOwnerDraw(true);
    addReports();
    list.rows().setRowState(0, 1);
    // Equal texts make the ink of rows 0 and 1 comparable, so a difference can only come from the
    // weight of the letters.
    list.rows().setText(1, 0, "Item 10"); // same text as row 0, not bold
    QApplication::setActiveWindow(&list);
    list.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));

    auto background = [&](int row) {
        const QImage image = list.viewport()->grab().toImage();
        const QRect cell = list.visualRect(list.rows().index(row, 0));
        // The columns are wider than the viewport together, so this point still lies in a cell,
        // one that addReports leaves without text.
        return image.pixelColor(image.width() - 3, cell.center().y()); // right of every text
    };
    const QColor base = list.palette().color(QPalette::Base);
    list.selectRow(2);
    EXPECT_EQ(background(2), selectionBlend(list.palette().color(QPalette::Highlight), base));
    EXPECT_EQ(background(0), base);

    // The selection goes but row 2 stays the current one, which gets a grey of its own.
    list.selectionModel()->clearSelection(); // focused but not selected
    EXPECT_EQ(background(2), QColor(220, 220, 220));

    list.selectRow(1);
    list.clearFocus(); // the selected row of a list without the focus stays marked
    EXPECT_EQ(background(1), list.inactiveSelectionColor());
    EXPECT_NE(background(1), base);
    EXPECT_EQ(background(0), base);
    // The platform look marks it with the active highlight too, whatever the style's inactive one.
    list.setOwnerDraw(false);
    QPalette palette = list.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 80, 160));
    // With the inactive highlight equal to the base colour, a list that used it would show no
    // mark, and the check below would notice.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, base);
    list.setPalette(palette);
    EXPECT_EQ(background(1), QColor(10, 80, 160));
    list.setOwnerDraw(true);
    // A selected row's background would count as ink in the comparison that follows.
    list.selectionModel()->clearSelection();

    // Row state 1 and the hot row are bold: more ink for the same text.
    const QImage image = list.viewport()->grab().toImage();
    auto ink = [&](const QImage& picture, int row) {
        return inkIn(picture, list.visualRect(list.rows().index(row, 0)), base);
    };
    EXPECT_GT(ink(image, 0), ink(image, 1));
    list.setHotRow(1);
    // Made hot, row 1 has exactly the ink of row 0: the same text in the same bold.
    EXPECT_EQ(ink(list.viewport()->grab().toImage(), 1), ink(image, 0));
}

TEST_F(ReportList, HotRowFollowsTheMouseAndResetsOnLeaving) {
    addReports();
    list.setTrackHotRow(true);
    list.setFocusOnHover(true);
    QApplication::setActiveWindow(&list);
    // Takes the focus away first, so that having it later can only come from the mouse moving over
    // the list.
    list.clearFocus();
    QSignalSpy changed(&list, &TzvListView::hotRowChanged);
    QTest::mouseMove(list.viewport(), cellCentre(list, 1, 2));
    EXPECT_EQ(list.hotRow(), 1);
    EXPECT_TRUE(list.hasFocus()); // moving over the list gives it the focus
    QTest::mouseMove(list.viewport(), cellCentre(list, 2, 4));
    EXPECT_EQ(list.hotRow(), 2);
    // Sent by hand, since no real pointer leaves the list here.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list.viewport(), &leave);
    EXPECT_EQ(list.hotRow(), -1);
    // One signal for each step: -1 to 1, 1 to 2, and 2 back to -1.
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(ReportList, CheckColumnClicksAndSpaceToggleTheMark) {
    addReports();
    list.setCheckboxes(true);
    QSignalSpy toggled(&list, &TzvListView::checkToggled);
    // At x = 8 the click falls on the check mark of column 0; at 40 it falls on the text.
    clickCell(list, 1, 0, 8);
    EXPECT_TRUE(list.rows().isChecked(1));
    clickCell(list, 1, 0, 40); // outside the check column: selects only
    EXPECT_TRUE(list.rows().isChecked(1));
    // The key acts on the current row, which the clicks before made row 1.
    QTest::keyClick(list.viewport(), Qt::Key_Space);
    EXPECT_FALSE(list.rows().isChecked(1));
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled.at(0), QVariantList({1, true}));
    EXPECT_EQ(toggled.at(1), QVariantList({1, false}));
}

TEST_F(ReportList, CellEditorOpensOnASecondClickAndStoresOnEnter) {
    addReports();
    list.editor().setEnabled(true);
    // The first click only makes the cell current; the editor opens with a click on a cell that
    // already is.
    clickCell(list, 1, 3);
    EXPECT_FALSE(list.isCellEditorOpen());
    clickCell(list, 1, 3);
    ASSERT_TRUE(list.isCellEditorOpen());
    // addReports gives column 3 no text, so the editor starts empty and the typed address is the
    // whole result.
    EXPECT_EQ(list.cellEditor()->text(), "");
    QTest::keyClicks(list.cellEditor(), "12 Oak St");
    QTest::keyClick(list.cellEditor(), Qt::Key_Return);
    EXPECT_FALSE(list.isCellEditorOpen());
    EXPECT_EQ(list.rows().text(1, 3), "12 Oak St");
    // No cell is being edited any more, which is told by -1.
    EXPECT_EQ(list.editorRow(), -1);

    // Esc leaves the text as it was; an arrow key closes without storing too.
    list.openCellEditor(0, 0);
    QTest::keyClicks(list.cellEditor(), "changed");
    QTest::keyClick(list.cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(list.rows().text(0, 0), "Item 10");
    list.openCellEditor(0, 0);
    QTest::keyClick(list.cellEditor(), Qt::Key_Down);
    EXPECT_FALSE(list.isCellEditorOpen());

    // A header click closes it without storing.
    list.openCellEditor(0, 1);
    list.cellEditor()->setText("x");
    clickHeader(list, 2);
    EXPECT_FALSE(list.isCellEditorOpen());
    // The header click also sorts by column 2 and may move the report, so the whole column is
    // searched and not just row 0.
    EXPECT_EQ(column(list.rows(), 1).contains("x"), false);
}

TEST_F(ReportList, CellEditorHooksAndNumericKeys) {
    addReports();
    list.editor().setEnabled(true);
    list.editor().setNumeric(true);
    list.editor().setMargin(-4);
    EXPECT_EQ(list.editor().margin(), 0);
    // The text is passed by reference, and what the hook leaves in it is shown instead of the
    // cell's own "11/1/08".
    QObject::connect(&list, &TzvListView::editorOpening, [](int row, int column, QString& text) {
        text = QStringLiteral("%1,%2").arg(row).arg(column);
    });
    QObject::connect(&list, &TzvListView::editorKeyPress, [](QChar& key) {
        if (key == u'9')
            key = u'7';
    });
    list.openCellEditor(2, 1);
    EXPECT_EQ(list.cellEditor()->text(), "2,1");
    // Puts the cursor behind "2,1", so that the typed keys are added and do not replace it.
    QTest::keyClick(list.cellEditor(), Qt::Key_End);
    QTest::keyClicks(list.cellEditor(), "a9-.b5");
    QTest::keyClick(list.cellEditor(), Qt::Key_Tab);
    // Of "a9-.b5" the letters are dropped, 9 becomes 7 through the hook, and the minus, point and
    // 5 stay: "7-.5" follows "2,1". The comma came from the opening hook, not from a key. Tab
    // stores the text, as Enter does.
    EXPECT_EQ(list.rows().text(2, 1), "2,17-.5");
}
