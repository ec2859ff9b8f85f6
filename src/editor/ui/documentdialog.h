#pragma once

#include "editor/documentslist.h"

#include <QDialog>
#include <functional>

class QComboBox;

namespace tavistra {

class Prompter;
class TzvButton;
class TzvCheckBox;
class TzvEdit;

// The document dialog: adds an entry to the documents list or updates one. Saving hands the fields
// to the documents editor, which decides whether the dialog may close.
class TfrmDocument : public QDialog {
    Q_OBJECT
public:
    // Asks for a file to copy, starting in a folder; empty when the person cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;

    TfrmDocument(DocumentsEditor& editor, Prompter& prompter, QWidget* parent = nullptr);

    // Prepare the dialog for a mode (what showing it does), then exec() it.
    void prepareAdd();
    void prepareUpdate(int row);
    // Shows the dialog modally; true when it was saved.
    bool runAdd();
    bool runUpdate(int row);

    DocumentEntry entry() const;
    DocumentForm::Mode mode() const { return m_form.mode(); }
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    void browse();
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reset(const DocumentEntry& entry, DocumentForm::Mode mode);
    void showFileField(const DocumentForm::FileField& field);
    void referenceChanged();

    DocumentsEditor& m_editor;
    DocumentForm m_form;
    FileChooser m_chooser;
    QString m_browseFolder; // where the file dialog starts; follows the last chosen file
    int m_row = -1;
    TzvEdit* m_title;
    TzvCheckBox* m_checkByDefault;
    TzvEdit* m_topic;
    QComboBox* m_reference;
    TzvEdit* m_file;
    TzvButton* m_browse;
    TzvEdit* m_publisher;
    TzvEdit* m_isbn;
    TzvEdit* m_cost;
    TzvEdit* m_website;
};

} // namespace tavistra
