/*
 * Exercises the edit controls, first alone in a shown window and then bound to elements of a small
 * XML document. Binding carries the element's text into the control; writeBack, a change or the
 * loss of focus carries it back, depending on WriteBackOn. Tests that send keys or rely on focus
 * call show first, because focus moves dependably only in an active window. The last tests cover
 * labels that shorten their text and the heights buttons start with.
 */
#include "editor/elementvalue.h"
#include "editor/ui/boundfields.h"
#include "store/xmldocument.h"
#include "support/ui/telllabel.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvcontrols.h"
#include "support/ui/zvedit.h"
#include "support/ui/zvellipselabel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// A click on the mark of a check box or radio button.
void clickMark(QWidget* button) {
    // The mark sits at the left end, so x = 8 hits it at any width; the middle of a wide control
    // may lie beyond the caption, where a click can go unanswered.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// A shown, active window, so that the focus moves as it does for the user.
class Window : public ::testing::Test {
protected:
    void show() {
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        // Waiting keeps the keys sent next from reaching the control that had the focus before.
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); }));
    }

    QWidget window;
    // Declared after window, which its initializer uses. The window owns the layout and the
    // controls added to it, so the tests create these with new and do not delete them.
    QVBoxLayout* layout = new QVBoxLayout(&window);
};

// The general document's kind of elements: text values and "Yes"/"No" flags.
class BoundControls : public Window {
protected:
    void SetUp() override {
        // The elements cover different cases: CR LF line ends, both flag values, an element
        // without content, a time with AM and a picture path with a folder part.
        document.loadFromData("<General><YearBuilt>1975</YearBuilt><Occupied>Yes</Occupied>"
                              "<Comments>line one\r\nline two</Comments><Celcius>No</Celcius>"
                              "<Temperature/><StartTime>9:30 AM</StartTime><Photo>../house.png</Photo>"
                              "</General>");
    }
    // Looked up anew at each call, so reading through it after a write-back gives the document's
    // present value.
    XmlElement element(const char* tag) { return document.documentElement().findChild(tag); }

    XmlDocument document;
};

} // namespace

TEST_F(Window, CheckBoxesTellEveryChangeOfState) {
    auto* box = new TzvCheckBox("Home Owner");
    layout->addWidget(box);
    show();
    QSignalSpy changed(box, &TzvCheckBox::changed);
    box->setChecked(true); // from code: once
    EXPECT_EQ(changed.size(), 1);
    box->setChecked(true); // no change of state
    EXPECT_EQ(changed.size(), 1);
    clickMark(box); // by the user
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(changed.size(), 2);
    box->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(changed.size(), 3);

    // Drawing the caption itself, the whole control still answers clicks.
    box->setMultiLine(true);
    box->setTextAlign(TzvTextAlign::taTop);
    box->setText("A caption long enough to wrap onto a second line in a narrow box");
    // The caption needs more lines at 120 pixels than at 2000, so the height has to follow the
    // width.
    EXPECT_GT(box->heightForWidth(120), box->heightForWidth(2000));
    EXPECT_FALSE(box->grab().isNull());
    // Three pixels from the bottom right corner is far from the mark, which shows that the click
    // area is the whole control.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() - 3));
    EXPECT_EQ(changed.size(), 4);
}

TEST_F(Window, RadioButtonsTellTheStateTheyLose) {
    auto* celsius = new TzvRadioButton("C°");
    auto* fahrenheit = new TzvRadioButton("F°");
    layout->addWidget(celsius);
    layout->addWidget(fahrenheit);
    show();
    QSignalSpy celsiusChanged(celsius, &TzvRadioButton::changed);
    QSignalSpy fahrenheitChanged(fahrenheit, &TzvRadioButton::changed);
    celsius->setChecked(true);
    // Both buttons have the same parent, so Qt unchecks the first when the second is checked.
    clickMark(fahrenheit);
    EXPECT_TRUE(fahrenheit->isChecked());
    EXPECT_EQ(celsiusChanged.size(), 2); // checked, then unchecked by its neighbour
    EXPECT_EQ(fahrenheitChanged.size(), 1);
}

TEST_F(Window, EnterActsAsTabInEditsThatAskForIt) {
    auto* first = new TzvEdit;
    auto* middle = new TzvEdit;
    auto* last = new TzvEdit;
    for (QWidget* edit : {first, middle, last})
        layout->addWidget(edit);
    show();
    middle->setTabOnEnter(true);
    QSignalSpy returned(middle, &QLineEdit::returnPressed);
    focus(middle);
    QTest::keyClick(middle, Qt::Key_Return);
    EXPECT_TRUE(last->hasFocus());
    EXPECT_EQ(middle->text(), "");
    EXPECT_EQ(returned.size(), 0); // consumed
    focus(middle);
    // Shift turns the direction round, as it does for Tab. This is the keypad's Enter, the key
    // above was the main Return.
    QTest::keyClick(middle, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_TRUE(first->hasFocus());

    middle->setTabOnEnter(false);
    focus(middle);
    QTest::keyClick(middle, Qt::Key_Return);
    EXPECT_TRUE(middle->hasFocus());
    // With the option off, the key reaches QLineEdit, which reports it and keeps the focus.
    EXPECT_EQ(returned.size(), 1);
}

TEST_F(Window, LeavingAnEditClearsTheSelectionAndTellsIt) {
    auto* edit = new TzvEdit;
    auto* other = new TzvEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    show();
    // A negative margin is raised to 0.
    edit->setMargin(-3);
    EXPECT_EQ(edit->margin(), 0);
    QSignalSpy exited(edit, &TzvEdit::exited);
    focus(edit);
    QTest::keyClicks(edit, "Wood Frame");
    // Puts the cursor at 10, behind "Wood Frame", so that finding it at 0 later proves that
    // leaving moved it.
    edit->selectAll();
    focus(other);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_EQ(exited.size(), 1);
}

TEST_F(Window, KeyPressHookChangesOrDropsTypedCharacters) {
    auto* zip = new TzvEdit;
    auto* memo = new TzvMemo;
    auto* combo = new TzvComboBox;
    combo->setEditable(true);
    layout->addWidget(zip);
    layout->addWidget(memo);
    layout->addWidget(combo);
    show();
    // Capitals for letters, and no "<" or ">" anywhere.
    auto hook = [](QChar& key) {
        if (key == u'<' || key == u'>')
            key = QChar();
        else if (key >= u'a' && key <= u'z')
            key = key.toUpper();
    };
    // The character is passed by reference and the hook runs directly, so the control sees the
    // change before it inserts anything. A null character means that nothing is inserted.
    QObject::connect(zip, &TzvEdit::keyPress, hook);
    QObject::connect(memo, &TzvMemo::keyPress, hook);
    QObject::connect(combo, &TzvComboBox::keyPress, hook);
    for (QWidget* control :
         {static_cast<QWidget*>(zip), static_cast<QWidget*>(memo), static_cast<QWidget*>(combo)}) {
        focus(control);
        // Traced through the hook: k, a and b become capitals, 1 and the space stay, and both
        // brackets are dropped, which leaves "K1A B".
        QTest::keyClicks(control, "k1a <b>");
    }
    EXPECT_EQ(zip->text(), "K1A B");
    EXPECT_EQ(memo->toPlainText(), "K1A B");
    EXPECT_EQ(combo->currentText(), "K1A B");

    // Backspace reaches the hook too, and is dropped when the hook says so.
    QObject::connect(zip, &TzvEdit::keyPress, [](QChar& key) {
        if (key == QChar(8))
            key = QChar();
    });
    focus(zip);
    QTest::keyClick(zip, Qt::Key_Backspace);
    EXPECT_EQ(zip->text(), "K1A B");
}

TEST_F(BoundControls, BindingShowsTheValueWithoutWritingIt) {
    TzvEdit year;
    TzvCheckBox occupied;
    TzvRadioButton celcius;
    TzvMemo comments;
    TzvSpinEdit temperature;
    temperature.setRange(-40, 120);
    temperature.setEmptyValue(25);
    // Set before binding on purpose: if showing a value counted as a change, the controls would
    // write at once and the bytes compared below would differ, for instance by a 25 in the empty
    // Temperature.
    year.setWriteBackOn(WriteBackOn::Change);
    occupied.setWriteBackOn(WriteBackOn::Change);
    temperature.setWriteBackOn(WriteBackOn::Change);
    const QByteArray before = document.toBytes();

    year.bind(elementValue(element("YearBuilt")));
    occupied.bind(elementValue(element("Occupied")));
    celcius.bind(elementValue(element("Celcius")));
    comments.bind(elementValue(element("Comments")));
    temperature.bind(elementValue(element("Temperature")));
    EXPECT_EQ(year.text(), "1975");
    EXPECT_TRUE(occupied.isChecked());
    EXPECT_FALSE(celcius.isChecked());
    // The memo works with single line feeds, while the document keeps its CR LF.
    EXPECT_EQ(comments.toPlainText(), "line one\nline two");
    EXPECT_EQ(temperature.value(), 25); // no content
    EXPECT_EQ(document.toBytes(), before);
    EXPECT_TRUE(year.isBound());
    EXPECT_EQ(boundElement(year), element("YearBuilt"));
}

TEST_F(BoundControls, WriteBackOnChangeOrOnLeaving) {
    auto* year = new TzvEdit;
    auto* comments = new TzvMemo;
    auto* occupied = new TzvCheckBox("Occupied");
    auto* other = new TzvEdit;
    for (QWidget* control : {static_cast<QWidget*>(year), static_cast<QWidget*>(comments),
                             static_cast<QWidget*>(occupied), static_cast<QWidget*>(other)})
        layout->addWidget(control);
    show();
    year->bind(elementValue(element("YearBuilt")));
    comments->bind(elementValue(element("Comments")));
    occupied->bind(elementValue(element("Occupied")));
    year->setWriteBackOn(WriteBackOn::Exit);
    comments->setWriteBackOn(WriteBackOn::Exit);
    occupied->setWriteBackOn(WriteBackOn::Change);

    focus(year);
    // The 6 lands behind 1975, so gaining the focus by Tab must not leave the text selected, or
    // typing would replace it.
    QTest::keyClicks(year, "6");
    EXPECT_EQ(element("YearBuilt").value(), "1975"); // not before leaving
    focus(comments);
    EXPECT_EQ(element("YearBuilt").value(), "19756");
    // Moves to the end of the text first, since the new line belongs behind the second one.
    QTest::keyClick(comments, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(comments, Qt::Key_Return);
    QTest::keyClicks(comments, "three");
    focus(other);
    // Writing back turns the memo's line feeds into CR LF again, for the old lines as well as the
    // new.
    EXPECT_EQ(element("Comments").value(), "line one\r\nline two\r\nthree");

    clickMark(occupied);
    EXPECT_EQ(element("Occupied").value(), "No");
    occupied->setChecked(true);
    EXPECT_EQ(element("Occupied").value(), "Yes");

    // An unbound control writes nothing.
    occupied->unbind();
    occupied->setChecked(false);
    // Even an explicit call has no target after unbind, so the "Yes" written before stays.
    occupied->writeBack();
    EXPECT_EQ(element("Occupied").value(), "Yes");
}

TEST_F(BoundControls, ListsPickersAndPictures) {
    TzvComboBox occupied;
    occupied.addItems({"Yes", "No", "Yes"});
    occupied.bind(elementValue(element("Occupied")));
    EXPECT_EQ(occupied.currentIndex(), 2); // the last equal entry
    occupied.bind(elementValue(element("Celcius")));
    EXPECT_EQ(occupied.currentIndex(), 1);
    occupied.bind(elementValue(element("YearBuilt")));
    // A plain list can't show "1975", which is not among its entries, so nothing is selected; the
    // editable one below takes it as text.
    EXPECT_EQ(occupied.currentIndex(), -1);
    TzvComboBox style;
    style.setEditable(true);
    style.addItems({"Colonial", "Ranch"});
    style.bind(elementValue(element("YearBuilt")));
    EXPECT_EQ(style.currentText(), "1975");
    style.setCurrentIndex(1);
    style.writeBack();
    EXPECT_EQ(element("YearBuilt").value(), "Ranch");

    TzvDateTime start;
    start.setKind(TzvDateTime::dtkTime);
    start.bind(elementValue(element("StartTime")));
    EXPECT_EQ(start.time(), QTime(9, 30));
    start.setTime(QTime(14, 5));
    start.writeBack();
    // 14:05 is written on the 12-hour clock, without a leading zero for the hour.
    EXPECT_EQ(element("StartTime").value(), "2:05 PM");
    // Has to be set before bind, which uses it when the element has no content.
    start.setEmptyValue(QDateTime(QDate(2000, 1, 1), QTime(8, 0)));
    start.bind(elementValue(element("Temperature")));
    EXPECT_EQ(start.time(), QTime(8, 0));

    // A picture is looked up by its bare name in the picture folder only.
    QTemporaryDir folder;
    QImage house(40, 30, QImage::Format_RGB32);
    house.fill(Qt::darkGreen);
    ASSERT_TRUE(house.save(QDir(folder.path()).filePath("house.png")));
    TzvImage photo;
    photo.resize(100, 100);
    photo.setCenter(true);
    photo.setProportional(true);
    photo.setStretch(true);
    photo.bind(elementValue(element("Photo")));
    // Without a picture folder nothing is loaded, and the path in the element is not followed.
    EXPECT_TRUE(photo.picture().isNull());
    photo.setPictureFolder(folder.path());
    // Bound again so that the lookup happens with the folder in place; "../house.png" is reduced
    // to "house.png".
    photo.bind(elementValue(element("Photo")));
    ASSERT_FALSE(photo.picture().isNull());
    // The 40 x 30 picture may grow by 100/40 = 2.5 or 100/30 = 3.33; the smaller factor gives 100
    // x 75, and half of the 25 spare rows, rounded down, puts the top at 12.
    EXPECT_EQ(photo.pictureRect(), QRect(0, 12, 100, 75)); // stretched in proportion, centred
    EXPECT_EQ(photo.elementText(), "house.png");
    photo.bind(elementValue(element("YearBuilt")));
    // The folder has no file named 1975, so the earlier picture must go and not stay beside a
    // value it does not belong to.
    EXPECT_TRUE(photo.picture().isNull());
}

TEST_F(Window, MemoShowsItsScrollBarOnlyWhenTheLinesDoNotFit) {
    auto* memo = new TzvMemo;
    // A fixed height settles how many rows fit, whatever the layout would give.
    memo->setFixedHeight(120);
    memo->setMargin(4);
    memo->setHideCaret(true);
    memo->setAutoScrollBars(true);
    layout->addWidget(memo);
    show();
    memo->setPlainText("one\ntwo");
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Two lines more than fit, counted from the memo itself so that the font does not matter.
    memo->setPlainText(QString("line\n").repeated(memo->visibleRows() + 2));
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->cursorWidth(), 0);
}

TEST_F(Window, LabelsShortenTextsToTheirWidth) {
    const QString path = "/home/inspector/.local/share/Orlenwick/Tavistra/Reports/TV000012/report.rtf";
    auto* pathLine = new TellLabel;
    auto* endLine = new TellLabel;
    auto* urlLine = new TzvEllipseLabel;
    auto* plainLine = new TzvEllipseLabel;
    for (ShortenedLabel* label :
         {static_cast<ShortenedLabel*>(pathLine), static_cast<ShortenedLabel*>(endLine),
          static_cast<ShortenedLabel*>(urlLine), static_cast<ShortenedLabel*>(plainLine)}) {
        label->setText(path);
        // Half of the text's own width forces shortening with any font.
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(path) / 2);
        layout->addWidget(label);
    }
    endLine->setEllipseType(TEllipseType::etEndEllipse);
    urlLine->setEllipseType(TEllipseType::etURLEllipse);
    show();

    EXPECT_TRUE(pathLine->shownText().startsWith("/home/"));
    // Folders are taken out of the middle, so the start of the path and the file name stay
    // readable.
    EXPECT_TRUE(pathLine->shownText().endsWith(".../report.rtf")) << pathLine->shownText().toStdString();
    EXPECT_TRUE(endLine->shownText().endsWith("...")) << endLine->shownText().toStdString();
    EXPECT_EQ(urlLine->shownText(), pathLine->shownText());
    EXPECT_EQ(plainLine->shownText(), path); // etNone: the platform label draws it as it is
    // The shortened text has to fit inside the label, not merely be shorter than the path.
    EXPECT_LE(pathLine->fontMetrics().horizontalAdvance(pathLine->shownText()),
              pathLine->contentsRect().width());

    // A short text without separators, a disabled label: drawn whole, in two tones.
    pathLine->setText("Roofing & Gutters");
    pathLine->setEnabled(false);
    // Makes the ampersand an ordinary character instead of the mark of a shortcut letter.
    pathLine->setShowAccelChar(false);
    EXPECT_EQ(pathLine->shownText(), "Roofing & Gutters");
    EXPECT_FALSE(pathLine->grab().isNull());
}

TEST(Buttons, KeepTheirDefaultHeight) {
    // These objects are neither shown nor put in a layout, so the height is the one they were
    // constructed with.
    EXPECT_EQ(TzvButton("&Save").height(), 23);
    EXPECT_EQ(TzvBitBtn(QIcon(), "Add").height(), 23);
    EXPECT_EQ(TzvCheckBox("Nobody").height(), 16);
}
