/*
 * Translates a prompt's icon and buttons into a QMessageBox and the pressed button back into an
 * answer. The call returns only once the box is closed, while a nested event loop keeps running.
 */
#include "support/ui/messageboxprompter.h"

#include <QApplication>
#include <QMessageBox>

namespace tavistra {

namespace {

QMessageBox::Icon toIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toButtons(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

PromptAnswer toAnswer(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    // Ok, the sole button of its box, is also the answer when that box is closed with Escape.
    default:
        return PromptAnswer::Ok;
    }
}

} // namespace

PromptAnswer MessageBoxPrompter::show(const PromptMessage& message) {
    // Without a fixed parent, the active window is looked up at each call; if there is none, the
    // box has no parent.
    QWidget* parent = m_parent ? m_parent : QApplication::activeWindow();
    QMessageBox box(toIcon(message.icon), message.caption, message.text, toButtons(message.buttons), parent);
    // Makes Enter answer No. On a box without a No button this has no effect.
    if (message.noByDefault)
        box.setDefaultButton(QMessageBox::No);
    return toAnswer(box.exec());
}

} // namespace tavistra
