#pragma once

#include <QObject>

namespace tavistra {

class TForm1;
class Workspace;

// What the main window's own commands do, how its view follows the open report, and which of its view
// values are kept between runs (menu style, status bar, navigation pane and its width). The window owns it.
class MainWiring : public QObject {
    Q_OBJECT
public:
    MainWiring(TForm1& form, Workspace& workspace);
    ~MainWiring() override;

private:
    void attachViewValues();
    void followSession();
    void installHandlers();

    TForm1& m_form;
    Workspace& m_workspace;
};

} // namespace tavistra
