/*
 * Ties the main window to the workspace in three directions. Persisted view values call into the
 * window when they are restored and read it back when they are saved. Signals of the report
 * session choose the page shown and refresh the status bar, the commands and the report list.
 * Commands run small handlers, which change the window's view directly or hand the work to the
 * session, the preferences, the desktop or the prompter. The handlers keep no state of their own:
 * they read the selection or a check mark at the moment they run.
 */
#include "app/ui/mainwiring.h"

#include "app/help.h"
#include "app/menustyles.h"
#include "app/ui/homepage.h"
#include "app/ui/mainwindow.h"
#include "app/weblinks.h"
#include "app/workspace.h"
#include "store/preferences.h"
#include "store/reportsession.h"
#include "support/desktop.h"
#include "support/prompter.h"

#include <QAction>
#include <QPushButton>

namespace tavistra {

namespace {

// These names are the lookup keys in AppValues, used both to attach the callbacks and to detach
// them, so a name changed here must also change where the value is registered.
const QString kSkin = QStringLiteral("Skin");
const QString kViewStatusBar = QStringLiteral("ViewStatusBar");
const QString kViewNavPane = QStringLiteral("ViewNavPane");
const QString kNavPaneWidth = QStringLiteral("NavPaneWidth");

} // namespace

// The window becomes the QObject parent and so deletes this object. All callbacks capture this
// object, so it has to live as long as they can be called.
MainWiring::MainWiring(TForm1& form, Workspace& workspace)
    : QObject(&form), m_form(form), m_workspace(workspace) {
    attachViewValues();
    followSession();
    installHandlers();
}

// Works through m_workspace alone. When the window deletes its children, its own members are
// already gone, so m_form must not be touched here.
MainWiring::~MainWiring() {
    // The values outlive the window: they must not call back into it.
    for (const QString& name : {kSkin, kViewStatusBar, kViewNavPane, kNavPaneWidth}) {
        if (TAppValue* value = m_workspace.mainValues().AppValues.find(name)) {
            value->OnRestore = nullptr;
            value->OnSave = nullptr;
        }
    }
}

// The four values must already be in AppValues when the constructor runs, because the results of
// find are used directly. OnRestore pushes a stored value into the window, and OnSave overwrites
// the passed QVariant with the window's current state.
void MainWiring::attachViewValues() {
    TAppValues& values = m_workspace.mainValues().AppValues;
    TAppValue* skin = values.find(kSkin);
    skin->OnRestore = [this](TAppValue&, QVariant& value) {
        m_form.applyMenuStyle(menuStyleForSkin(value.toString()));
    };
    // The style is stored as its theme name, not as a number, so menuStyleForSkin has to recognise
    // each themeName that is written here.
    skin->OnSave = [this](TAppValue&, QVariant& value) {
        value = menuStyleInfo(m_form.menuStyle()).themeName;
    };
    TAppValue* statusBarValue = values.find(kViewStatusBar);
    statusBarValue->OnRestore = [this](TAppValue&, QVariant& value) {
        m_form.setStatusBarVisible(value.toBool());
    };
    statusBarValue->OnSave = [this](TAppValue&, QVariant& value) { value = m_form.isStatusBarVisible(); };
    TAppValue* paneValue = values.find(kViewNavPane);
    paneValue->OnRestore = [this](TAppValue&, QVariant& value) {
        m_form.setNavigationPaneVisible(value.toBool());
    };
    paneValue->OnSave = [this](TAppValue&, QVariant& value) { value = m_form.isNavigationPaneVisible(); };
    TAppValue* widthValue = values.find(kNavPaneWidth);
    // QVariant::toInt gives 0 for a text that is not a number, so setNavigationPaneWidth has to
    // cope with 0.
    widthValue->OnRestore = [this](TAppValue&, QVariant& value) {
        m_form.setNavigationPaneWidth(value.toInt());
    };
    // Reads the remembered width, not the widget's, so saving while the pane is hidden still keeps
    // the last width.
    widthValue->OnSave = [this](TAppValue&, QVariant& value) { value = m_form.navigationPaneWidth(); };
}

// The session never calls the window itself; page changes that follow from opening or closing a
// report arrive through these signals, whichever command caused them.
void MainWiring::followSession() {
    ReportSession* session = &m_workspace.session();
    // Moving the focus to the Close button takes it from the field being edited, so work that
    // field does on losing focus happens before the save goes on.
    connect(session, &ReportSession::aboutToSave, &m_form, [this] {
        if (QPushButton* close = m_form.commandButton(QStringLiteral("btnClose")))
            close->setFocus(Qt::OtherFocusReason);
    });
    // The number is fetched afresh from the session on each change, and the enable rules are
    // applied again in the same step, so status bar and buttons show the same state.
    connect(session, &ReportSession::stateChanged, &m_form, [this] {
        m_form.setStatusReportNo(m_workspace.session().reportNo());
        m_form.updateCommands();
    });
    connect(session, &ReportSession::reportShown, &m_form,
            [this] { m_form.followLink(Navigation::kClient); });
    connect(session, &ReportSession::masterTemplatesShown, this,
            [this] { m_form.followLink(Navigation::kRoofing); });
    connect(session, &ReportSession::reportClosed, &m_form, [this] { m_form.followLink(Navigation::kHome); });
    connect(session, &ReportSession::indexChanged, &m_form, [this] { m_form.refillReportList(); });
}

// Handlers capture only this object and, in the loops, the command by value. Each loop pass
// therefore keeps its own command: the handler for Reopen3 still asks recentSlot for Reopen3 after
// the loop has ended.
void MainWiring::installHandlers() {
    using enum Command;
    m_form.setCommandHandler(ShowReports, [this] { m_form.followLink(Navigation::kHome); });
    m_form.setCommandHandler(OpenSelectedReport,
                             [this] { m_workspace.session().open(m_form.homePage()->selectedPosition()); });
    m_form.setCommandHandler(DeleteSelectedReport, [this] {
        m_workspace.session().deleteReport(m_form.homePage()->selectedPosition());
    });
    // The selection in the report list is cleared first, so no report stays marked while the
    // master templates are opened.
    m_form.setCommandHandler(OpenMasterTemplates, [this] {
        m_form.homePage()->clearSelection();
        m_workspace.session().openMasterTemplates();
    });
    for (Command reopen : {Reopen1, Reopen2, Reopen3, Reopen4})
        m_form.setCommandHandler(reopen,
                                 [this, reopen] { m_workspace.session().reopen(recentSlot(reopen)); });
    m_form.setCommandHandler(Save, [this] { m_workspace.session().save(); });
    m_form.setCommandHandler(CloseReport, [this] { m_workspace.session().close(); });
    m_form.setCommandHandler(Exit, [this] { m_form.close(); });
    for (Command style : {StyleXpVista, StyleOfficeXp, StyleOffice2003, StyleOfficeAdaptive})
        m_form.setCommandHandler(style, [this, style] { m_form.applyMenuStyle(styleOfCommand(style)); });
    // Inside this function NavigationPane is the enumerator brought in by "using enum", which
    // hides the class of the same name. The handler copies the item's check mark instead of
    // flipping the pane, so running it twice with the same mark changes nothing.
    m_form.setCommandHandler(NavigationPane, [this] {
        m_form.setNavigationPaneVisible(
            m_form.commandAction(QStringLiteral("mnuNavigationPane"))->isChecked());
    });
    m_form.setCommandHandler(StatusBar, [this] {
        m_form.setStatusBarVisible(m_form.commandAction(QStringLiteral("mnuStatusBar"))->isChecked());
    });
    // Unlike the pane and the status bar, which are stored through OnSave, this setting is written
    // to the configuration file at once.
    m_form.setCommandHandler(AutoSpellCheck, [this] {
        m_workspace.preferences().setFlag(
            Pref::AutoSpellCheck, m_form.commandAction(QStringLiteral("mnuAutoSpellCheck"))->isChecked());
        m_workspace.preferences().saveToFile(m_workspace.folders().configFile());
    });
    m_form.setCommandHandler(MoreDictionaries,
                             [this] { m_workspace.desktop().openUrl(dictionariesWebsite()); });
    m_form.setCommandHandler(Help, [this] {
        m_workspace.desktop().openUrl(helpUrl(m_workspace.folders().program(), HelpMainWindow));
    });
    m_form.setCommandHandler(CheckForUpdates, [this] {
        m_workspace.prompter().show({QStringLiteral("Tavistra"),
                                     QStringLiteral("A newer version of this software was not found. "),
                                     PromptIcon::Information, PromptButtons::Ok});
    });
    m_form.setCommandHandler(Website, [this] { m_workspace.desktop().openUrl(programWebsite()); });
}

} // namespace tavistra
