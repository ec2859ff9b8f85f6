#include "support/zvwinrestore.h"

#include "support/error.h"
#include "support/registry.h"
#include "support/scramble.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QtEndian>

namespace tavistra {

// ---- bounds
// ------------------------------------------------------------------------------------------------

QSize TWinDefaultInfo::screenSize() {
    // The command line runs on a plain QCoreApplication: no screens to fit to.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

void TWinDefaultInfo::setTop(qint32 value) {
    m_top = qMax(value, 0);
}

void TWinDefaultInfo::setLeft(qint32 value) {
    m_left = qMax(value, 0);
}

void TWinDefaultInfo::setHeight(qint32 value) {
    const QSize screen = screenSize();
    m_height = screen.isValid() && value > screen.height() ? screen.height() : value;
}

void TWinDefaultInfo::setWidth(qint32 value) {
    const QSize screen = screenSize();
    m_width = screen.isValid() && value > screen.width() ? screen.width() : value;
}

void TWinDefaultInfo::setBounds(const WindowBounds& bounds) {
    setTop(bounds.top);
    setLeft(bounds.left);
    setHeight(bounds.height);
    setWidth(bounds.width);
}

// ---- named values ---------------------------------------------------------------------------------------

namespace {

QString uniqueNameError() {
    return QStringLiteral("Value name must be unique.");
}

bool isNumberType(int type) {
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Whether a stored text can stand for a value of the current value's type. An empty current value has
// no type to compare with, so it is kept.
bool textFits(const QVariant& current, const QString& text) {
    if (!current.isValid())
        return false;
    bool ok = false;
    const int type = current.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray)
        return true;
    if (type == QMetaType::Bool) {
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return true;
        text.trimmed().toDouble(&ok);
        return ok;
    }
    if (isNumberType(type)) {
        text.trimmed().toLongLong(&ok);
        return ok;
    }
    if (type == QMetaType::Double || type == QMetaType::Float) {
        text.trimmed().toDouble(&ok);
        return ok;
    }
    QVariant converted(text);
    return converted.convert(current.metaType());
}

} // namespace

QString appValueText(const QVariant& value) {
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

void TAppValue::setName(const QString& name) {
    if (name.compare(m_name, Qt::CaseInsensitive) != 0 && m_owner && m_owner->find(name))
        throw Error(uniqueNameError());
    m_name = name;
}

QString TAppValue::displayName() const {
    return m_name.isEmpty() ? QStringLiteral("TAppValue") : m_name;
}

void TAppValue::assign(const TAppValue& source) {
    Value = source.Value.isValid() ? source.Value : QVariant();
    setName(source.Name());
    KeyString = source.KeyString;
}

TAppValue& TAppValues::add(const QString& name, const QVariant& value) {
    auto item = std::unique_ptr<TAppValue>(new TAppValue(this));
    item->setName(name);
    item->Value = value;
    m_items.push_back(std::move(item));
    return *m_items.back();
}

TAppValue* TAppValues::find(const QString& name) {
    for (const auto& item : m_items) {
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    }
    return nullptr;
}

const TAppValue* TAppValues::find(const QString& name) const {
    return const_cast<TAppValues*>(this)->find(name);
}

QVariant TAppValues::value(const QString& name) const {
    const TAppValue* item = find(name);
    return item ? item->Value : QVariant();
}

void TAppValues::setValue(const QString& name, const QVariant& value) {
    if (TAppValue* item = find(name))
        item->Value = value;
    else
        add(name, value);
}

void TAppValues::assign(const TAppValues& source) {
    if (&source == this)
        return;
    m_items.clear();
    for (const auto& item : source.m_items)
        add(QString()).assign(*item);
}

void TAppValues::saveAll(QSettings& settings) const {
    for (const auto& item : m_items) {
        QVariant value = item->Value;
        if (item->OnSave)
            item->OnSave(*item, value);
        QString text = appValueText(value);
        if (!item->KeyString.isEmpty())
            text = ScrambleToHex(text, item->KeyString);
        settings.setValue(item->Name(), text);
    }
}

void TAppValues::restoreAll(const QSettings& settings) {
    for (const auto& item : m_items) {
        const QString stored = settings.value(item->Name()).toString();
        QString text;
        if (stored.isEmpty())
            text = appValueText(item->Value);
        else
            text = item->KeyString.isEmpty() ? stored : UnscrambleFromHex(stored, item->KeyString);
        QVariant candidate = textFits(item->Value, text) ? QVariant(text) : item->Value;
        if (item->OnRestore)
            item->OnRestore(*item, candidate);
        item->Value = candidate;
    }
}

// ---- the component ----------------------------------------------------------------------------------------

namespace {

const QString kCoordinates = QStringLiteral("WinCoordinates");
const QString kState = QStringLiteral("WinState");

QByteArray int32Bytes(std::initializer_list<qint32> values) {
    QByteArray bytes;
    for (const qint32 value : values) {
        char le[4];
        qToLittleEndian(value, le);
        bytes.append(le, 4);
    }
    return bytes;
}

// A binary value of an exact size, or an empty array when it is missing.
QByteArray readBinary(const QSettings& settings, const QString& name, qsizetype size) {
    const QByteArray bytes = settings.value(name).toByteArray();
    if (!bytes.isEmpty() && bytes.size() != size)
        throw Error(QStringLiteral("Invalid data size for '") + name + QStringLiteral("'"));
    return bytes;
}

qint32 int32At(const QByteArray& bytes, int index) {
    return qFromLittleEndian<qint32>(bytes.constData() + 4 * index);
}

} // namespace

void TzvWinRestore::save(const RestorableWindow* window) const {
    auto settings = openRegistryKey(RegKey);
    if (window) {
        const WindowBounds b = window->bounds();
        qint32 state = window->windowState();
        if (state < wsNormal || state > wsMaximized)
            state = wsNormal;
        if (Options.SavePosition)
            settings->setValue(kCoordinates, int32Bytes({b.left, b.top, b.width, b.height}));
        if (Options.SaveState)
            settings->setValue(kState, int32Bytes({state}));
    }
    AppValues.saveAll(*settings);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw Error(QStringLiteral("Could not write the settings ") + settings->fileName());
}

void TzvWinRestore::restore(RestorableWindow* window) {
    restoreBounds(window);
    restoreValues();
}

void TzvWinRestore::restoreValues() {
    AppValues.restoreAll(*openRegistryKey(RegKey));
    m_valuesRestored = true;
}

void TzvWinRestore::restoreBounds(RestorableWindow* window) {
    const auto settings = openRegistryKey(RegKey);
    if (window && Options.SavePosition) {
        const QByteArray bytes = readBinary(*settings, kCoordinates, 16);
        if (!bytes.isEmpty())
            window->setBounds({int32At(bytes, 0), int32At(bytes, 1), int32At(bytes, 2), int32At(bytes, 3)});
    }
    if (window && Options.SaveState) {
        const QByteArray bytes = readBinary(*settings, kState, 4);
        const qint32 state = bytes.isEmpty() ? wsNormal : int32At(bytes, 0);
        if (state != wsNormal) {
            window->setBounds(Defaults.bounds());
            window->setWindowState(state == wsMaximized ? wsMaximized : wsNormal);
        }
    }
}

void TzvWinRestore::windowShown(RestorableWindow& window) {
    if (!m_restorePending)
        return;
    // Values restored before the window was built are in use already: reading them again would undo
    // what the program did with them since.
    if (m_valuesRestored)
        restoreBounds(&window);
    else
        restore(&window);
    m_restorePending = false;
}

} // namespace tavistra
