/*
 * Stacks an optional heading, a stretching content area and rows of buttons in one vertical
 * layout, so that a page can swap its content without disturbing the rest.
 */
#include "app/ui/pageframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavistra {

PageFrame::PageFrame(const QString& objectName, const QString& headingName, const QString& heading,
                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(18, 14, 18, 14);
    m_layout->setSpacing(8);
    if (!headingName.isEmpty()) {
        m_heading = new QLabel(heading, this);
        m_heading->setObjectName(headingName);
        QFont font = m_heading->font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        font.setBold(true);
        m_heading->setFont(font);
        m_layout->addWidget(m_heading);
    }
    m_content = new QWidget(this);
    m_layout->addWidget(m_content, 1);
    addButtonRow();
}

QBoxLayout* PageFrame::addButtonRow() {
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    m_layout->addLayout(m_buttons);
    return m_buttons;
}

void PageFrame::setContent(QWidget* content) {
    content->setParent(this);
    // replaceWidget hands back the old widget's layout item and deletes neither, so the item and
    // the widget are freed separately. show is needed because setParent leaves the new widget
    // hidden.
    delete m_layout->replaceWidget(m_content, content);
    delete m_content;
    m_content = content;
    content->show();
}

} // namespace tavistra
