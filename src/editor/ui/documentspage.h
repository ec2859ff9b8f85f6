#pragma once

#include <QWidget>

namespace tavistra {

class DocumentsEditor;
class TfrmDocument;
class TzvListView;

// The "Documents" page of the main window: the open report's documents list with a check box per
// entry, and "&Add", "&Edit", "&Delete". The list sorts by a clicked column; every row carries the
// index of its entry among the editor's rows, so the sorting never loses the entry.
class DocumentsPage : public QWidget {
    Q_OBJECT
public:
    DocumentsPage(DocumentsEditor& editor, TfrmDocument& dialog, QWidget* parent = nullptr);

    TzvListView* list() const { return m_list; }
    // Reads the documents list again (a report was opened or closed). The sort stays.
    void refill();

    void add();
    void edit();
    void remove();

private:
    void fill();
    int selectedEntry() const;
    // Selects the row showing entry `entry`, re-applies the sort and shows the row.
    void showEntry(int entry);

    DocumentsEditor& m_editor;
    TfrmDocument& m_dialog;
    TzvListView* m_list;
    bool m_filling = false;
};

} // namespace tavistra
