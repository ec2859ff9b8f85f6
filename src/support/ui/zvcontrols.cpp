/*
 * Gives Qt's memo, combo box, date picker, number field and a picture widget a common way to show
 * a report element as text and hand it back. In the four input controls a change emits changed()
 * and then calls writeBackOnChange(), while a focus loss that isLeavingControl accepts emits
 * exited() and then calls writeBackOnExit(). The memo and the combo box first offer typed keys to
 * keyPress handlers. The picture only displays: it keeps the image together with its file name and
 * works out its place at each paint.
 */
#include "support/ui/zvcontrols.h"

#include "support/datetext.h"
#include "support/fileops.h"
#include "support/ui/datetimetyping.h"
#include "support/ui/typedkey.h"
#include "support/ui/zvedit.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>

namespace tavistra {

// ---- TzvMemo

TzvMemo::TzvMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        updateScrollBar();
        emit changed();
        writeBackOnChange();
    });
}

void TzvMemo::setMargin(int pixels) {
    m_margin = std::max(0, pixels);
    setViewportMargins(m_margin, 0, m_margin, 0);
    // The insets belong to the text area: paint them in its colour, not the window's.
    setBackgroundRole(QPalette::Base);
    // With no margin there are no insets to paint, so the filling is switched off again.
    setAutoFillBackground(m_margin > 0);
}

void TzvMemo::setHideCaret(bool on) {
    m_hideCaret = on;
    setCursorWidth(on ? 0 : 1);
}

void TzvMemo::setAutoScrollBars(bool on) {
    m_autoScrollBars = on;
    if (on)
        updateScrollBar();
    else
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QString TzvMemo::linesText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// Line ends are not kept as given: "a\nb" set here comes back from linesText as "a\r\nb".
void TzvMemo::setLinesText(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(plain);
}

// Counts whole rows only: a viewport of 100 pixels and a font height of 15 give 6. The lower limit
// of 1 rules out a division by zero.
int TzvMemo::visibleRows() const {
    const int letterHeight = std::max(1, fontMetrics().height());
    return viewport()->height() / letterHeight;
}

int TzvMemo::lineCount() const {
    // The plain-text layout measures its height in lines, wrapped lines included.
    return static_cast<int>(document()->documentLayout()->documentSize().height());
}

void TzvMemo::updateScrollBar() {
    if (!m_autoScrollBars)
        return;
    // With room for 6 rows, a seventh line, wrapped or not, turns the bar on.
    setVerticalScrollBarPolicy(lineCount() > visibleRows() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// The character goes to the handlers by reference, so they can replace it. A retyped event goes
// straight to the base class, since sending it through this override would filter it twice. A true
// result means that the key is dealt with.
void TzvMemo::keyPressEvent(QKeyEvent* event) {
    if (filterTypedKey(
            event, [this](QChar& key) { emit keyPress(key); },
            [this](QKeyEvent* retyped) { QPlainTextEdit::keyPressEvent(retyped); }))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void TzvMemo::focusOutEvent(QFocusEvent* event) {
    // The base class must see each focus loss, including those that do not count as leaving.
    QPlainTextEdit::focusOutEvent(event);
    if (!isLeavingControl(event->reason()))
        return;
    emit exited();
    writeBackOnExit();
}

void TzvMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // A new font changes both the row height and the wrapping, so the bar is decided anew. The
    // text is the same, so nothing is written back.
    if (event->type() == QEvent::FontChange) {
        updateScrollBar();
        emit changed();
    }
}

// ---- TzvComboBox

TzvComboBox::TzvComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        emit changed();
        writeBackOnChange();
    });
}

void TzvComboBox::setMargin(int pixels) {
    m_margin = std::max(0, pixels);
    applyMargin();
}

void TzvComboBox::applyMargin() {
    if (m_margin > 0 && lineEdit())
        lineEdit()->setTextMargins(m_margin, 0, 0, 0);
}

// Searches from the end, so among "A", "B", "A" the text "A" gives 2. The comparison is
// case-sensitive.
int TzvComboBox::indexOfText(const QString& text) const {
    for (int index = count() - 1; index >= 0; --index)
        if (itemText(index) == text)
            return index;
    return -1;
}

void TzvComboBox::showElementText(const QString& value) {
    if (isEditable())
        setEditText(value);
    else
        setCurrentIndex(indexOfText(value));
}

void TzvComboBox::keyPressEvent(QKeyEvent* event) {
    if (filterTypedKey(
            event, [this](QChar& key) { emit keyPress(key); },
            [this](QKeyEvent* retyped) { QComboBox::keyPressEvent(retyped); }))
        return;
    QComboBox::keyPressEvent(event);
}

void TzvComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (!isLeavingControl(event->reason()))
        return;
    emit exited();
    writeBackOnExit();
}

void TzvComboBox::showEvent(QShowEvent* event) {
    applyMargin(); // the edit part may have come after the margin was set
    QComboBox::showEvent(event);
}

// ---- TzvDateTime

TzvDateTime::TzvDateTime(QWidget* parent) : QDateTimeEdit(parent) {
    setKind(dtkDate);
    DateTimeTyping::install(this);
    // Connected last, so that setting up the format above does not reach changed() or the
    // write-back.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        emit changed();
        writeBackOnChange();
    });
}

// The format is taken from the default locale at the time of the call; a later change of that
// locale shows only after another call.
void TzvDateTime::setKind(Kind kind) {
    m_kind = kind;
    const QLocale locale;
    // Four-digit years while editing; the stored text keeps the short format.
    setDisplayFormat(kind == dtkTime ? locale.timeFormat(QLocale::ShortFormat)
                                     : withFourDigitYears(locale.dateFormat(QLocale::ShortFormat)));
}

QString TzvDateTime::elementText() const {
    const QLocale locale;
    return m_kind == dtkTime ? locale.toString(time(), QLocale::ShortFormat)
                             : locale.toString(date(), QLocale::ShortFormat);
}

// Sets only the half that the kind stands for and leaves the other half of the date-time alone. If
// the text is unreadable and emptyValue is invalid, the present value stays.
void TzvDateTime::showElementText(const QString& value) {
    if (m_kind == dtkTime) {
        if (const std::optional<QTime> read = readTimeText(value))
            setTime(*read);
        else if (m_emptyValue.isValid())
            setTime(m_emptyValue.time());
        return;
    }
    if (const std::optional<QDate> read = readDateText(value))
        setDate(*read);
    else if (m_emptyValue.isValid())
        setDate(m_emptyValue.date());
}

void TzvDateTime::focusOutEvent(QFocusEvent* event) {
    QDateTimeEdit::focusOutEvent(event);
    if (!isLeavingControl(event->reason()))
        return;
    emit exited();
    writeBackOnExit();
}

// ---- TzvSpinEdit

TzvSpinEdit::TzvSpinEdit(QWidget* parent) : QSpinBox(parent) {
    connect(this, &QSpinBox::valueChanged, this, [this] {
        emit changed();
        writeBackOnChange();
    });
}

// " 12 " gives 12, while "", "abc" or a number too large for an int gives emptyValue. setValue
// then limits either to the spin box's range, so 150 shows as 99 when the maximum is 99.
void TzvSpinEdit::showElementText(const QString& value) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    setValue(ok ? number : m_emptyValue);
}

void TzvSpinEdit::focusOutEvent(QFocusEvent* event) {
    // The base class first turns text still being typed into the value, so exited() handlers and
    // the write-back find the final number.
    QSpinBox::focusOutEvent(event);
    if (!isLeavingControl(event->reason()))
        return;
    emit exited();
    writeBackOnExit();
}

// ---- TzvImage

TzvImage::TzvImage(QWidget* parent) : QWidget(parent) {}

void TzvImage::setCenter(bool on) {
    m_center = on;
    update();
}

void TzvImage::setProportional(bool on) {
    m_proportional = on;
    update();
}

void TzvImage::setStretch(bool on) {
    m_stretch = on;
    update();
}

// The file name is stored only after a successful read, so elementText cannot name a file that
// failed to load. The auto-transform applies the orientation stored in the image.
bool TzvImage::loadPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        clearPicture();
        return false;
    }
    m_picture = image;
    m_pictureFile = path;
    update();
    return true;
}

// A picture from memory has no file, so its element text is empty.
void TzvImage::showPicture(const QImage& picture) {
    m_picture = picture;
    m_pictureFile.clear();
    update();
}

void TzvImage::clearPicture() {
    m_picture = QImage();
    m_pictureFile.clear();
    update();
}

QString TzvImage::elementText() const {
    return m_pictureFile.isEmpty() ? QString() : QFileInfo(m_pictureFile).fileName();
}

void TzvImage::showElementText(const QString& value) {
    // Clearing first means that each early return below leaves the control empty instead of
    // showing the previous element's picture.
    clearPicture();
    const QString name = bareFileName(value);
    if (value.isNull() || name.isEmpty() || m_pictureFolder.isEmpty())
        return;
    const QString path = QDir(m_pictureFolder).filePath(name);
    if (QFileInfo::exists(path))
        loadPicture(path);
}

// Stretch scales in either direction; proportional alone only shrinks. In a 200 x 100 control, a
// 400 x 400 picture becomes 100 x 100 with proportional and 200 x 100 with stretch alone, while a
// 50 x 50 one grows to 100 x 100 only with both. Centring puts the 100 x 100 result at x = 50;
// otherwise it stays at the top left.
QRect TzvImage::pictureRect() const {
    if (m_picture.isNull())
        return {};
    const QRect area = rect();
    QSize size = m_picture.size();
    const bool larger = size.width() > area.width() || size.height() > area.height();
    if (m_stretch || (m_proportional && larger))
        size.scale(area.size(), m_proportional ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    QRect target(QPoint(0, 0), size);
    if (m_center)
        target.moveCenter(area.center());
    return target;
}

void TzvImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

} // namespace tavistra
