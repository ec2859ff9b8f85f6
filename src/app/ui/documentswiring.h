#pragma once

#include <QObject>
#include <memory>

namespace tavistra {

class DocumentsEditor;
class DocumentsPage;
class TForm1;
class TfrmDocument;
class TfrmSummary;
class Workspace;

// The Documents page with its document dialog, and the summary items viewer of the Finish page,
// attached to the main window and to the open report's life. The main window owns the object.
class DocumentsWiring : public QObject {
    Q_OBJECT
public:
    DocumentsWiring(TForm1& form, Workspace& workspace);
    ~DocumentsWiring() override;

    DocumentsEditor& editor() const { return *m_editor; }
    DocumentsPage& page() const { return *m_page; }
    TfrmDocument& dialog() const { return *m_dialog; }
    TfrmSummary& summaryViewer() const { return *m_summary; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns(bool first);

    std::unique_ptr<DocumentsEditor> m_editor;
    TfrmDocument* m_dialog;
    DocumentsPage* m_page;
    TfrmSummary* m_summary;
    bool m_columnsSpread = false;
};

} // namespace tavistra
