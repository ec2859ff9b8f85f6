#pragma once

#include <QDialog>

class QLabel;

namespace tavistra {

class Desktop;

// The about box: program name and version, this machine's memory and system, the License and Credits
// help pages and the two web sites.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(Desktop& desktop, const QString& programFolder, QWidget* parent = nullptr);

    // Reads the machine's memory and centres the box on the screen; runs each time it is shown.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* valueLabel(const QString& name);
    void openHelp(int context);

    Desktop& m_desktop;
    QString m_programFolder;
    QLabel* m_memory = nullptr;
    QLabel* m_load = nullptr;
    QLabel* m_system = nullptr;
};

} // namespace tavistra
