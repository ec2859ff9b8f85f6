/*
 * Builds a fixed-size dialog with program details, web links and machine figures, and sends each
 * link and help page to the Desktop object it was given. The constructor creates the value labels
 * empty, and refresh() fills them, once before the size is fixed and again whenever the dialog is
 * shown. The dialog keeps only a reference to the Desktop, which must therefore outlive it.
 */
#include "app/ui/about.h"

#include "app/help.h"
#include "app/systemmemory.h"
#include "app/ui/splash.h"
#include "app/weblinks.h"
#include "support/desktop.h"
#include "support/systemfolders.h"

#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// Makes a clickable label whose clicks go through the given Desktop.
QLabel* linkLabel(const QString& name, const QString& text, const QUrl& url, Desktop& desktop,
                  QWidget* parent) {
    // Address and text are placed in rich text, so both are escaped; an ampersand in a query would
    // otherwise be read as the start of an entity.
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()),
                             parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this on, QLabel would open the address itself and not emit linkActivated, so the
    // Desktop would be bypassed.
    label->setOpenExternalLinks(false);
    // The parent is the connection's context, so the connection ends with it. The lambda holds the
    // Desktop by reference.
    QObject::connect(label, &QLabel::linkActivated, parent,
                     [&desktop](const QString& link) { desktop.openUrl(QUrl(link)); });
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(Desktop& desktop, const QString& programFolder, QWidget* parent)
    : QDialog(parent), m_desktop(desktop), m_programFolder(programFolder) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    // CustomizeWindowHint drops the default title bar hints, which leaves the title and close
    // button named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(12);

    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgProgram"));
    picture->setPixmap(QIcon(QStringLiteral(":/icons/tavistra.png")).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
    top->addSpacing(8);
    auto* names = new QVBoxLayout;
    auto* product = new QLabel(QStringLiteral("Tavistra"), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont productFont = product->font();
    // Scaled from the label's own font, so the name follows the user's text size: 10 points become
    // 16.
    productFont.setPointSizeF(productFont.pointSizeF() * 1.6);
    productFont.setBold(true);
    product->setFont(productFont);
    names->addWidget(product);
    auto* version = new QLabel(SplashWindow::versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    names->addWidget(version);
    names->addSpacing(6);
    names->addWidget(
        linkLabel(QStringLiteral("lnkWebsite"), programWebsite().host(), programWebsite(), m_desktop, this));
    names->addWidget(linkLabel(QStringLiteral("lnkBurnerWebsite"), QStringLiteral("Disc burning: xorriso"),
                               burnerWebsite(), m_desktop, this));
    names->addStretch(1);
    top->addLayout(names, 1);
    layout->addLayout(top);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto* details = new QFormLayout;
    details->setLabelAlignment(Qt::AlignLeft);
    // These three labels must exist before refresh() runs at the end of the constructor, because
    // it writes to them without a check.
    m_memory = valueLabel(QStringLiteral("lblPhysicalMemory"));
    m_load = valueLabel(QStringLiteral("lblMemoryLoad"));
    m_system = valueLabel(QStringLiteral("lblSystem"));
    m_system->setWordWrap(true);
    details->addRow(QStringLiteral("Physical Memory Available:"), m_memory);
    details->addRow(QStringLiteral("Memory Load:"), m_load);
    details->addRow(QStringLiteral("System:"), m_system);
    layout->addLayout(details);

    auto* buttons = new QHBoxLayout;
    auto* license = new QPushButton(QStringLiteral("License"), this);
    license->setObjectName(QStringLiteral("btnLicense"));
    auto* credits = new QPushButton(QStringLiteral("Credits"), this);
    credits->setObjectName(QStringLiteral("btnCredits"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Enter presses OK unless another button has the focus.
    ok->setDefault(true);
    connect(license, &QPushButton::clicked, this, [this] { openHelp(HelpLicense); });
    connect(credits, &QPushButton::clicked, this, [this] { openHelp(HelpCredits); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(license);
    buttons->addWidget(credits);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    // The labels need their text before the size hint is taken, or the fixed size would be worked
    // out for empty values. The width is at least 420 and the height follows the contents.
    refresh();
    setFixedSize(qMax(sizeHint().width(), 420), sizeHint().height());
}

// Creates an empty label whose text can be selected with the mouse, so that the user can copy a
// value.
QLabel* TfrmAbout::valueLabel(const QString& name) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void TfrmAbout::refresh() {
    // When the system gives no memory figures, both labels are cleared, so values from an earlier
    // showing do not remain.
    const auto memory = memoryStatus();
    m_memory->setText(memory ? physicalMemoryText(memory->totalBytes) : QString());
    m_load->setText(memory ? memoryLoadText(memory->loadPercent) : QString());
    m_system->setText(systemVersion().description);
    // Subtracting the dialog's own centre turns the screen centre into a top left corner: with a
    // width of 420 on a screen 1920 wide starting at 0, x is 959 - 209 = 750. Without a screen the
    // position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmAbout::showEvent(QShowEvent* event) {
    // Runs before the base handler, so the figures are renewed even when the same dialog object is
    // shown again.
    refresh();
    QDialog::showEvent(event);
}

void TfrmAbout::openHelp(int context) {
    // The address is built on each click from the program folder and the context number; the
    // dialog does not wait for the page.
    m_desktop.openUrl(helpUrl(m_programFolder, context));
}

} // namespace tavistra
