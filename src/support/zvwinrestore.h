#pragma once

// Remembers a window's bounds and state and any number of named values in the user's registry
// (see registry.h for where a registry key lives here). The values and their storage live here; the
// hooking of a widget's first show and every close is WinRestoreHook (support/ui/winrestorehook.h).

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QSettings;

namespace tavistra {

// ---- the owner window -----------------------------------------------------------------------------------

struct WindowBounds {
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
    bool operator==(const WindowBounds&) const = default;
};

// The window state as stored: 0 normal, 1 minimised, 2 maximised.
enum WindowShowState : qint32 { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// The owner window as the component sees it; WinRestoreHook implements it for a widget.
class RestorableWindow {
public:
    virtual ~RestorableWindow() = default;
    virtual WindowBounds bounds() const = 0;
    virtual void setBounds(const WindowBounds& bounds) = 0;
    virtual qint32 windowState() const = 0;
    virtual void setWindowState(qint32 state) = 0;
};

// Bounds used when a window that was maximised or minimised is restored. Top and left never go below
// 0; height and width never exceed the screen's.
class TWinDefaultInfo {
public:
    qint32 Top() const { return m_top; }
    qint32 Left() const { return m_left; }
    qint32 Height() const { return m_height; }
    qint32 Width() const { return m_width; }
    void setTop(qint32 value);
    void setLeft(qint32 value);
    void setHeight(qint32 value);
    void setWidth(qint32 value);
    void setBounds(const WindowBounds& bounds);
    WindowBounds bounds() const { return {m_left, m_top, m_width, m_height}; }

    // The primary screen's size; empty (no limit) without a screen, as in the command line.
    static QSize screenSize();

private:
    qint32 m_top = 0;
    qint32 m_left = 0;
    qint32 m_height = 0;
    qint32 m_width = 0;
};

struct TWROptions {
    bool SavePosition = true; // "WinCoordinates": left, top, width, height
    bool SaveState = true;    // "WinState"
};

// ---- named values ---------------------------------------------------------------------------------------

class TAppValues;

// A named value. Before the first restore `Value` is the built-in default.
class TAppValue {
public:
    // (sender, the value about to be saved or the restored candidate) -> may replace the value.
    using Handler = std::function<void(TAppValue& sender, QVariant& value)>;

    const QString& Name() const { return m_name; }
    // Throws Error "Value name must be unique." when another value of the collection already has the
    // name (compared without regard to case).
    void setName(const QString& name);
    // Name, or "TAppValue" when the name is empty.
    QString displayName() const;
    // Copies Value (cleared when the source's is empty), Name and KeyString.
    void assign(const TAppValue& source);

    QVariant Value;
    QString KeyString; // when not empty, the value is stored scrambled with this key
    Handler OnSave;
    Handler OnRestore;

private:
    friend class TAppValues;
    explicit TAppValue(TAppValues* owner) : m_owner(owner) {}

    TAppValues* m_owner;
    QString m_name;
};

class TAppValues {
public:
    TAppValues() = default;
    TAppValues(const TAppValues&) = delete;
    TAppValues& operator=(const TAppValues&) = delete;

    int count() const { return static_cast<int>(m_items.size()); }
    TAppValue& at(int position) { return *m_items.at(static_cast<size_t>(position)); }
    const TAppValue& at(int position) const { return *m_items.at(static_cast<size_t>(position)); }

    // Appends a value; the name must be unique (Error "Value name must be unique.").
    TAppValue& add(const QString& name, const QVariant& value = {});
    // By name, without regard to case; nullptr when there is none.
    TAppValue* find(const QString& name);
    const TAppValue* find(const QString& name) const;
    // The named value, or a null QVariant when there is no such item.
    QVariant value(const QString& name) const;
    // Sets the named value, appending an item when there is none.
    void setValue(const QString& name, const QVariant& value);
    // Replaces the items by copies of another collection's.
    void assign(const TAppValues& source);

    // Each value in collection order, as a text value named after it.
    void saveAll(QSettings& settings) const;
    void restoreAll(const QSettings& settings);

private:
    std::vector<std::unique_ptr<TAppValue>> m_items;
};

// The value as stored: yes/no as "True" / "False", numbers as decimal digits, an empty value as "".
QString appValueText(const QVariant& value);

// ---- the component ----------------------------------------------------------------------------------------

class TzvWinRestore {
public:
    static QString defaultRegKey() { return QStringLiteral("Software\\MyCompany\\MyApplication"); }

    TzvWinRestore() = default;
    TzvWinRestore(const TzvWinRestore&) = delete;
    TzvWinRestore& operator=(const TzvWinRestore&) = delete;

    TAppValues AppValues;
    TWinDefaultInfo Defaults;
    TWROptions Options;
    QString RegKey = defaultRegKey();

    // Writes the window's bounds and state (as Options say; skipped without a window) and every value
    // under RegKey. Throws Error when the key cannot be written.
    void save(const RestorableWindow* window) const;
    // Reads them back. A value stored as text that does not fit the type of the current value, or a
    // missing value, leaves the current value (as text unless its restore handler replaces it). Throws
    // Error for stored bounds or state of the wrong size.
    void restore(RestorableWindow* window);
    // The values alone, before anything reads one; the window's first show then restores only its
    // bounds and state. Throws Error as restore does.
    void restoreValues();

    // True from construction until the first restore that succeeds.
    bool restorePending() const { return m_restorePending; }
    // A new owner window takes the values over: its first show restores them again.
    void restoreAtNextShow() { m_restorePending = true; }
    // The owner window's first show: restores once. An error propagates and the restore stays pending.
    void windowShown(RestorableWindow& window);
    // The owner window closed (after its own close handling): saves.
    void windowClosed(const RestorableWindow& window) const { save(&window); }

private:
    void restoreBounds(RestorableWindow* window);

    bool m_restorePending = true;
    bool m_valuesRestored = false;
};

} // namespace tavistra
