#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tavistra {

// A page of the main window's page stack: an optional heading, the page's content and a row for the
// page's command buttons. The windows that fill a page put their widget into it with setContent.
class PageFrame : public QWidget {
    Q_OBJECT
public:
    // headingName empty: no heading.
    PageFrame(const QString& objectName, const QString& headingName, const QString& heading,
              QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    // Replaces the content widget (the previous one is deleted). The frame takes ownership.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // The last row of command buttons; addButtonRow starts another one below it.
    QBoxLayout* buttonRow() const { return m_buttons; }
    QBoxLayout* addButtonRow();

private:
    QVBoxLayout* m_layout;
    QLabel* m_heading = nullptr;
    QWidget* m_content;
    QBoxLayout* m_buttons;
};

} // namespace tavistra
