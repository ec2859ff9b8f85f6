#pragma once

// A report's documents list: the reference documents (books, brochures, manuals, web pages) the
// finished report offers the client. Rows for the Documents page, the entries the document dialog
// adds and updates, the copies in the shared documents folder and the master documents list.

#include "store/xmldocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tavistra {

class Prompter;
class ReportDocuments;

// What an entry's `File` holds when the entry has no file of its own.
QString notApplicable();
// The three ways a report offers a document, as the `reference` attribute stores them.
QString referenceInclude();
QString referenceAttach();
QString referenceLink();
QStringList documentReferences();

// One entry as the document dialog edits it.
struct DocumentEntry {
    QString reference = referenceInclude();
    bool checked = false;
    QString title;
    QString topic;
    QString publisher;
    QString isbn;
    QString cost = QStringLiteral("$0.00");
    QString website = QStringLiteral("http://");
    // Adding: the path of the file to copy. Read from an entry: the stored file name.
    QString file;

    bool operator==(const DocumentEntry&) const = default;
};

// An entry as the dialog shows it when it updates: the defaults, then every non-empty child.
DocumentEntry readDocumentEntry(const XmlElement& entry);

// The columns of the list: caption and starting width, which is also the narrowest it may become.
struct DocumentColumn {
    const char* caption;
    int width;
};
const std::array<DocumentColumn, 8>& documentColumns();

// One row of the list: the entry it stands for and the eight column texts.
struct DocumentRow {
    XmlElement element;
    QStringList texts;
    bool checked = false;
};
QList<DocumentRow> documentRows(const XmlDocument& documentsList);

// `fileName` with "-" and the number inserted before its extension (the part from the last dot).
QString numberedFileName(const QString& fileName, int number);
// Copies a file into the documents folder under the first free name of its own name, name-1.ext,
// name-2.ext, ... and returns that bare name. The copy is
// complete before it gets its name, and never replaces a file already there. Throws Error with the
// reason when the source cannot be read or the copy cannot be written; nothing is left behind then.
QString storeDocumentFile(const QString& source, const QString& documentsFolder);

// What the documents list operations need besides the open report's documents.
struct DocumentsContext {
    std::function<bool()> reportOpen;      // a report or the master templates are open
    std::function<bool()> masterTemplates; // the master templates are the open report
    std::function<void()> writeCopy;       // secures the documents list in its temporary copy
    QString documentsFolder;               // the shared folder of the copied files
    QString templatesFolder;               // holds the master documents list
};

// The Documents page's operations on the open report's documents list. Rows are in document order;
// the page keeps its own sorting and refers to these rows by their index.
class DocumentsEditor {
public:
    DocumentsEditor(ReportDocuments& documents, DocumentsContext context, Prompter& prompter);

    // Reads the rows again from the documents list (empty when no report is open).
    void refill();
    const QList<DocumentRow>& rows() const { return m_rows; }

    // The checks before the dialog shows; each tells the person why not and answers false.
    bool canAdd() const;
    bool canEdit(int row) const;
    // Saving the dialog in add mode: checks the file and copies it (the dialog stays open on false, the
    // person told why), appends the entry, secures the list and adds the entry to the master documents
    // list. Failures after the entry is in the list are shown; none of these operations throws.
    bool add(const DocumentEntry& entry);
    // Saving the dialog in update mode. No file is copied or removed.
    void update(int row, const DocumentEntry& entry);
    // Asks, then removes the entry. False when nothing was removed.
    bool remove(int row);
    void setChecked(int row, bool checked);

    // A file the dialog may copy: an existing file. Otherwise tells the person and answers false.
    bool checkFile(const QString& path) const;

private:
    XmlElement element(int row) const;
    void addToMasterList(const XmlElement& entry) const;

    ReportDocuments& m_documents;
    DocumentsContext m_context;
    Prompter& m_prompter;
    QList<DocumentRow> m_rows;
};

// The document dialog's own rules: the file field follows the reference and the mode.
class DocumentForm {
public:
    enum class Mode { Add, Update };
    struct FileField {
        QString text;
        bool enabled = true;
    };

    // Shows the dialog: the remembered path starts from the entry's file (empty when adding).
    FileField start(Mode mode, const QString& file);
    // The reference changed; `shown` is the file field's text at that moment.
    FileField referenceChanged(const QString& reference, const QString& shown);
    // A file was chosen with the browse button.
    void fileChosen(const QString& path) { m_remembered = path; }
    Mode mode() const { return m_mode; }
    QString rememberedFile() const { return m_remembered; }

private:
    Mode m_mode = Mode::Add;
    QString m_remembered;
};

} // namespace tavistra
