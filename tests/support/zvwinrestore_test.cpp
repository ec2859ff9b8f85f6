/*
 * Checks the hex scrambling, the value list, the window defaults and the restore component against
 * settings that are really stored. A restore test sets RegKey to testKey() and then either saves
 * through the component and reads back with stored(), or fills stored() first and lets the
 * component read it. The last test works on the key that setupMainWindowValues sets. FakeWindow
 * takes the place of a window and logs its setter calls, so that their order can be checked as
 * well as the final bounds and state.
 */
#include "store/mainvalues.h"
#include "support/error.h"
#include "support/registry.h"
#include "support/scramble.h"
#include "support/zvwinrestore.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// A window as the component sees it.
class FakeWindow : public RestorableWindow {
public:
    WindowBounds bounds() const override { return m_bounds; }
    // Logs the call as text that tests compare exactly: bounds of 1, 2, 640 and 480 become "bounds
    // 1,2 640x480".
    void setBounds(const WindowBounds& bounds) override {
        m_bounds = bounds;
        steps << QString("bounds %1,%2 %3x%4")
                     .arg(bounds.left)
                     .arg(bounds.top)
                     .arg(bounds.width)
                     .arg(bounds.height);
    }
    qint32 windowState() const override { return m_state; }
    void setWindowState(qint32 state) override {
        m_state = state;
        steps << QString("state %1").arg(state);
    }

    // Tests assign these fields directly to set up a window; that bypasses the setters, so steps
    // then holds only what the component did.
    WindowBounds m_bounds{10, 20, 300, 200};
    qint32 m_state = wsNormal;
    QStringList steps;
};

// Each test keeps its values under a key of its own.
QString testKey() {
    // Needs a running test, because current_test_info() is null outside one. The suite name is not
    // part of the key, so WinRestore tests that use it need names that differ from each other.
    return QStringLiteral("Software\\Tests\\WinRestore\\") +
           QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Each call opens the key anew. A QSettings writes its pending changes when destroyed, so a
// one-line stored()->setValue(...) is written by the end of the statement.
std::unique_ptr<QSettings> stored() {
    return openRegistryKey(testKey());
}

} // namespace

TEST(Scramble, HexPairsRoundTrip) {
    const QString scrambled = ScrambleToHex("ab", "k");
    EXPECT_EQ(scrambled, "0a09"); // 'a' ^ 'k', 'b' ^ 'k'
    EXPECT_EQ(UnscrambleFromHex(scrambled, "k"), "ab");
    EXPECT_EQ(ScrambleToHex("AZ", ""), "415a");
    EXPECT_EQ(UnscrambleFromHex("415a7", ""), "AZ");   // a trailing odd character is ignored
    EXPECT_EQ(UnscrambleFromHex("41zz42", ""), "A B"); // not hexadecimal: 32
    // The text has a non-ASCII letter and is longer than its three-letter key; both must survive
    // the round trip.
    EXPECT_EQ(UnscrambleFromHex(ScrambleToHex("Brühl path", "key"), "key"), "Brühl path");
    // The length follows the text and not the key: one character gives one pair of digits.
    EXPECT_EQ(ScrambleToHex("x", "longer key").size(), 2);
}

TEST(AppValues, NamesAreUniqueWithoutRegardToCase) {
    TAppValues values;
    values.add("Skin", "Default");
    TAppValue& other = values.add("Other");
    try {
        other.setName("skin");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Value name must be unique.");
    }
    EXPECT_THROW(values.add("SKIN"), Error);
    // The uniqueness check has to leave out the value being renamed, or a change of case alone
    // would fail.
    values.find("skin")->setName("SKIN"); // its own name in another case
    EXPECT_EQ(values.at(0).Name(), "SKIN");
    EXPECT_EQ(values.value("sKiN").toString(), "Default");
    EXPECT_TRUE(values.value("missing").isNull());
    // Setting an unknown name adds it. The count goes from 2 to 3, which also shows that the
    // refused add("SKIN") left nothing behind.
    values.setValue("New", 5);
    EXPECT_EQ(values.count(), 3);
    EXPECT_EQ(TAppValues().add("").displayName(), "TAppValue");

    TAppValues copy;
    copy.add("Gone");
    // Assigning replaces the list and does not merge: "Gone" disappears, and the order is kept, so
    // index 2 is "New" with 5.
    copy.assign(values);
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.at(2).Value.toInt(), 5);
    EXPECT_FALSE(copy.find("Gone"));
}

TEST(WinRestore, FirstRunKeepsDefaultsAndCloseWritesEveryValue) {
    TzvWinRestore restore;
    restore.RegKey = testKey();
    restore.AppValues.add("Width", 175);
    restore.AppValues.add("Shown", true);
    restore.AppValues.add("Path", QString(""));
    restore.AppValues.add("Nothing");
    FakeWindow window;
    EXPECT_TRUE(restore.restorePending());
    // Relies on nothing being stored under the key yet; the window is then left where it is, but
    // the restore counts as done.
    restore.windowShown(window);
    EXPECT_FALSE(restore.restorePending());
    EXPECT_TRUE(window.steps.isEmpty());
    // Restored as text unless a handler says otherwise; an empty value stays empty.
    EXPECT_EQ(restore.AppValues.value("Width"), QVariant(QString("175")));
    EXPECT_EQ(restore.AppValues.value("Shown"), QVariant(QString("True")));
    EXPECT_FALSE(restore.AppValues.value("Nothing").isValid());

    restore.windowClosed(window);
    const auto ini = stored();
    EXPECT_EQ(ini->value("Width").toString(), "175");
    EXPECT_EQ(ini->value("Shown").toString(), "True");
    EXPECT_EQ(ini->value("Path").toString(), "");
    // A value that was never set is still written, so its name exists in the store.
    EXPECT_TRUE(ini->contains("Nothing"));
    EXPECT_EQ(ini->value("WinCoordinates").toByteArray().size(), 16);
    // The length is given because a QByteArray made from the bare literal would end at the first
    // zero byte and be empty.
    EXPECT_EQ(ini->value("WinState").toByteArray(), QByteArray("\0\0\0\0", 4));
}

TEST(WinRestore, StoredTextMustFitTheDefaultsType) {
    {
        // The block ends the life of this QSettings, so the values are written out before the
        // component opens the key.
        const auto ini = stored();
        ini->setValue("NavPaneWidth", "abc");
        ini->setValue("Count", "300");
        ini->setValue("Flag", "false");
        ini->setValue("BadFlag", "maybe");
        ini->setValue("Text", "anything");
        ini->setValue("Empty", "x");
    }
    TzvWinRestore restore;
    restore.RegKey = testKey();
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"NavPaneWidth", 175},
                                                                 {"Count", 1},
                                                                 {"Flag", true},
                                                                 {"BadFlag", true},
                                                                 {"Text", "t"},
                                                                 {"Empty", {}}})
        restore.AppValues.add(name, value);
    // A null window is accepted; the values are read all the same.
    restore.restore(nullptr);
    // "abc" is no number, so the default stays, still as the integer 175. "300" below fits and is
    // kept as text.
    EXPECT_EQ(restore.AppValues.value("NavPaneWidth"), QVariant(175));
    EXPECT_EQ(restore.AppValues.value("Count"), QVariant(QString("300")));
    EXPECT_EQ(restore.AppValues.value("Flag").toString(), "false");
    // The value is text here, but QVariant reads the text "false" as a false boolean.
    EXPECT_FALSE(restore.AppValues.value("Flag").toBool());
    EXPECT_EQ(restore.AppValues.value("BadFlag"), QVariant(true));
    EXPECT_EQ(restore.AppValues.value("Text").toString(), "anything");
    // A value without a default has no type to fit, so the stored "x" is not taken over.
    EXPECT_FALSE(restore.AppValues.value("Empty").isValid());
}

TEST(WinRestore, HandlersScramblingAndOrder) {
    TzvWinRestore restore;
    restore.RegKey = testKey();
    QStringList seen;
    // The reference is used after another add(), so the list must not move its items when it
    // grows.
    TAppValue& secret = restore.AppValues.add("Secret", QString("pw"));
    secret.KeyString = "k";
    TAppValue& skin = restore.AppValues.add("Skin", QString("Default"));
    skin.OnSave = [&](TAppValue& sender, QVariant& value) {
        seen << "save " + sender.Name();
        // What the handler leaves in value is what gets stored, in place of "Default".
        value = QString("Office2003");
    };
    skin.OnRestore = [&](TAppValue& sender, QVariant& value) {
        seen << "restore " + sender.Name() + " " + value.toString();
        // The handler's result is taken as it is, so the value ends as the integer 42 and not as
        // text.
        value = 42;
    };
    restore.save(nullptr);
    EXPECT_EQ(stored()->value("Secret").toString(), ScrambleToHex("pw", "k"));
    EXPECT_EQ(stored()->value("Skin").toString(), "Office2003");

    // Changed after saving, so that "pw" can only come back from the store, unscrambled.
    secret.Value = QString("other");
    restore.restore(nullptr);
    EXPECT_EQ(secret.Value.toString(), "pw");
    EXPECT_EQ(skin.Value, QVariant(42));
    EXPECT_EQ(seen, QStringList({"save Skin", "restore Skin Office2003"}));
}

TEST(WinRestore, BoundsAndState) {
    TzvWinRestore restore;
    restore.RegKey = testKey();
    restore.Defaults.setBounds({212, 154, 710, 527});
    FakeWindow window;
    window.m_bounds = {1, 2, 640, 480};
    window.m_state = wsMaximized;
    restore.save(&window);

    FakeWindow later;
    restore.restore(&later);
    // A maximised window first gets the default bounds, then its state.
    EXPECT_EQ(later.steps, QStringList({"bounds 1,2 640x480", "bounds 212,154 710x527", "state 2"}));

    // Four bytes, lowest first, make 1, the minimised state. It comes back as 0, so a window
    // closed while minimised does not reopen that way.
    stored()->setValue("WinState", QByteArray("\1\0\0\0", 4));
    FakeWindow minimised;
    restore.restore(&minimised);
    EXPECT_EQ(minimised.steps.last(), "state 0");
    EXPECT_EQ(minimised.m_bounds, (WindowBounds{212, 154, 710, 527}));

    // Both bounds and state are still stored; with the two options off neither may reach the
    // window.
    restore.Options = {false, false};
    FakeWindow untouched;
    restore.restore(&untouched);
    EXPECT_TRUE(untouched.steps.isEmpty());
}

TEST(WinRestore, AFaultyStoredBoundsKeepsTheRestorePending) {
    // Saved bounds take 16 bytes, so 20 cannot be valid. The error must come before the window is
    // touched and before the restore is marked as done.
    stored()->setValue("WinCoordinates", QByteArray(20, 'x'));
    TzvWinRestore restore;
    restore.RegKey = testKey();
    FakeWindow window;
    EXPECT_THROW(restore.windowShown(window), Error);
    EXPECT_TRUE(restore.restorePending());
    EXPECT_TRUE(window.steps.isEmpty());
}

TEST(WinRestore, DefaultsAreClamped) {
    TWinDefaultInfo defaults;
    defaults.setTop(-5);
    defaults.setLeft(-1);
    defaults.setHeight(100000);
    defaults.setWidth(100000);
    const QSize screen = TWinDefaultInfo::screenSize();
    ASSERT_TRUE(screen.isValid());
    // Negative positions rise to 0, and the oversized 100000 comes down to the screen's width and
    // height.
    EXPECT_EQ(defaults.bounds(), (WindowBounds{0, 0, screen.width(), screen.height()}));
}

TEST(WinRestore, MainWindowValuesAndTheirDefaults) {
    TzvWinRestore restore;
    setupMainWindowValues(restore);
    EXPECT_EQ(restore.RegKey, "Software\\Orlenwick\\Tavistra\\Main");
    EXPECT_FALSE(restore.Options.SavePosition);
    EXPECT_FALSE(restore.Options.SaveState);
    EXPECT_EQ(restore.Defaults.Top(), 154);
    EXPECT_EQ(restore.Defaults.Left(), 212);
    QStringList names;
    // Names, texts and order are compared together, so adding, moving or changing a default means
    // changing this list too.
    for (int i = 0; i < restore.AppValues.count(); ++i)
        names << restore.AppValues.at(i).Name() + "=" + appValueText(restore.AppValues.at(i).Value);
    EXPECT_EQ(names, QStringList({"Skin=Default",
                                  "ViewStatusBar=True",
                                  "ViewNavPane=True",
                                  "NavPaneWidth=205",
                                  "BurnApp=-1",
                                  "BurnAppPath=",
                                  "BackupDir=",
                                  "LastOpen1=Empty",
                                  "LastOpen2=Empty",
                                  "LastOpen3=Empty",
                                  "LastOpen4=Empty",
                                  "UpdateURL=",
                                  "Schedule=3",
                                  "CheckDay=0",
                                  "CheckTime=2:00:00 AM",
                                  "AccessType=0",
                                  "ProxyServer=",
                                  "ProxyPort=8080",
                                  "ProxyBypass=127.0.0.1,",
                                  "ProxyUsername=",
                                  "ProxyPassword=",
                                  "CreateBackup=False"}));

    // The proxy password lives only as long as the program runs.
    restore.AppValues.setValue("ProxyPassword", "pr0xy-secret");
    restore.save(nullptr);
    EXPECT_EQ(restore.AppValues.value("ProxyPassword").toString(), "pr0xy-secret");
    // Reads the raw bytes of the settings file, so the password in clear would be found under
    // whichever name it was written.
    QFile file(openRegistryKey(restore.RegKey)->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_TRUE(stored.contains("ProxyPassword=")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("pr0xy-secret"));
}
