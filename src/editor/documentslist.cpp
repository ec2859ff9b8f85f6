/*
 * Reads a report's documents list into rows and entries, and carries out the changes a person
 * makes to it. Adding copies the chosen file into the documents folder, appends an entry, secures
 * the list through the context's writeCopy and then copies the entry to the master list. Updating,
 * removing and ticking change the XML through the element each row holds, then secure the list the
 * same way. The rows are a snapshot taken by refill(), so they must be refilled after the list
 * changes. DocumentForm separately tracks what the dialog's file field shows.
 */
#include "editor/documentslist.h"

#include "store/reportdocuments.h"
#include "support/command.h"
#include "support/error.h"
#include "support/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <unistd.h>

namespace tavistra {

namespace {

const QString kAddCaption = QStringLiteral("Add Document");
const QString kUpdateCaption = QStringLiteral("Update Document");
const QString kDeleteCaption = QStringLiteral("Delete Document");
const QString kReference = QStringLiteral("reference");
const QString kChk = QStringLiteral("chk");
const QString kFile = QStringLiteral("File");

// The children an entry is written with, in their order, and where each lives in an entry.
struct EntryField {
    const char* tag;
    QString DocumentEntry::*value;
};
// Drives reading, adding and updating alike, so a new text child needs one line here. File is left
// out because adding stores the name of the copy, not the path in the entry.
constexpr std::array<EntryField, 6> kTextFields{{
    {"Title", &DocumentEntry::title},
    {"Topic", &DocumentEntry::topic},
    {"Publisher", &DocumentEntry::publisher},
    {"ISBN", &DocumentEntry::isbn},
    {"Cost", &DocumentEntry::cost},
    {"Website", &DocumentEntry::website},
}};

// The column each child of an entry fills; the caption (column 0) is the title.
int columnOf(const QString& tag) {
    // The order must match documentColumns(): Cost is at index 6 here and has the seventh caption
    // there. An unknown tag gives -1, which documentRows() skips.
    static const QStringList tags{QStringLiteral("Title"),     QStringLiteral("Topic"),
                                  QStringLiteral("reference"), QStringLiteral("File"),
                                  QStringLiteral("Publisher"), QStringLiteral("ISBN"),
                                  QStringLiteral("Cost"),      QStringLiteral("Website")};
    return tags.indexOf(tag);
}

constexpr int kReferenceColumn = 2;
constexpr qint64 kCopyBlock = 256 * 1024;

Error readError(const QString& source, const QString& reason) {
    return Error(QStringLiteral("The document file %1 could not be read: %2")
                     .arg(QDir::toNativeSeparators(source), reason));
}

Error copyError(const QString& name, const QString& folder, const QString& reason) {
    return Error(QStringLiteral("The document file %1 could not be copied into %2: %3")
                     .arg(name, QDir::toNativeSeparators(folder), reason));
}

void copyContent(QFile& in, QFile& out, const QString& folder) {
    const QString name = QFileInfo(in.fileName()).fileName();
    while (!in.atEnd()) {
        const QByteArray block = in.read(kCopyBlock);
        // An empty block alone is no failure; only the file's error state tells a broken read from
        // the end of the data.
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            throw readError(in.fileName(), in.errorString());
        if (out.write(block) != block.size())
            throw copyError(name, folder, out.errorString());
    }
    // flush() hands Qt's buffer to the system and fsync() forces it to the disk, so the content is
    // written out before storeDocumentFile() gives the copy its name.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw copyError(name, folder, out.errorString());
}

void writeEntry(const XmlElement& element, const DocumentEntry& entry) {
    // Writes only the attributes; add() and update() write the children themselves, since one
    // creates them and the other changes them.
    element.setAttribute(kReference, entry.reference);
    element.setAttribute(kChk, yesNo(entry.checked));
}

} // namespace

QString notApplicable() {
    return QStringLiteral("Not Applicable");
}
QString referenceInclude() {
    return QStringLiteral("Include");
}
QString referenceAttach() {
    return QStringLiteral("Attach");
}
QString referenceLink() {
    return QStringLiteral("Link");
}
QStringList documentReferences() {
    return {referenceInclude(), referenceAttach(), referenceLink()};
}

const std::array<DocumentColumn, 8>& documentColumns() {
    static constexpr std::array<DocumentColumn, 8> columns{{
        {"Title", 200},
        {"Topic", 100},
        {"Reference", 80},
        {"File", 180},
        {"Publisher", 90},
        {"ISBN", 90},
        {"Cost", 75},
        {"Website", 150},
    }};
    return columns;
}

DocumentEntry readDocumentEntry(const XmlElement& element) {
    DocumentEntry entry;
    for (const EntryField& field : kTextFields) {
        const QString value = element.childValue(QLatin1String(field.tag));
        // A missing or empty child leaves the default, so an entry with an empty Cost reads as
        // $0.00.
        if (!value.isEmpty())
            entry.*field.value = value;
    }
    const QString file = element.childValue(kFile);
    if (!file.isEmpty())
        entry.file = file;
    entry.checked = isYes(element.attribute(kChk));
    const QString reference = element.attribute(kReference);
    // An empty reference shows no choice; one the list does not know stays at the default.
    if (reference.isEmpty() || documentReferences().contains(reference))
        entry.reference = reference.isNull() ? QString(QLatin1String("")) : reference;
    return entry;
}

QList<DocumentRow> documentRows(const XmlDocument& documentsList) {
    QList<DocumentRow> rows;
    for (XmlElement element = documentsList.documentElement().firstChild(); element;
         element = element.nextSibling()) {
        // Any child of the root becomes a row, whatever its name, so row indexes follow the
        // document order.
        DocumentRow row{element, QStringList(documentColumns().size(), QString()),
                        isYes(element.attribute(kChk))};
        if (element.hasAttribute(kReference))
            row.texts[kReferenceColumn] = element.attribute(kReference);
        for (XmlElement child = element.firstChild(); child; child = child.nextSibling()) {
            const int column = columnOf(child.name());
            const QString value = child.value();
            // The reference column is filled from the attribute alone. If a child occurs twice,
            // the last non-empty one wins.
            if (column >= 0 && column != kReferenceColumn && !value.isEmpty())
                row.texts[column] = value;
        }
        rows.append(row);
    }
    return rows;
}

QString numberedFileName(const QString& fileName, int number) {
    // With number 1, guide.pdf becomes guide-1.pdf, a.tar.gz becomes a.tar-1.gz, README becomes
    // README-1 and .profile becomes .profile-1.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot marks a hidden file, not an extension.
    const int split = dot > 0 ? dot : fileName.size();
    return fileName.left(split) + QLatin1Char('-') + QString::number(number) + fileName.mid(split);
}

QString storeDocumentFile(const QString& source, const QString& documentsFolder) {
    // Only the chosen file's own name ever becomes a name in the documents folder.
    const QString name = QFileInfo(source).fileName();
    if (name.isEmpty() || !QFileInfo(source).isFile())
        throw readError(source, QStringLiteral("not a file"));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw readError(source, in.errorString());
    const QDir folder(documentsFolder);
    // The bytes go to a hidden file first; the copy gets its name only once it is complete.
    QTemporaryFile part(folder.filePath(QStringLiteral(".copy-XXXXXX.part")));
    // The part file lies in the target folder, so the rename stays within one folder. Until
    // auto-remove is switched off, leaving by an exception deletes it.
    if (!part.open())
        throw copyError(name, documentsFolder, part.errorString());
    copyContent(in, part, documentsFolder);
    // QTemporaryFile creates its file for the owner alone; the copy in the shared folder must be
    // readable by others too.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // Renaming never replaces an existing file: a name taken in the meantime moves on to the next one.
    for (int number = 0;; ++number) {
        // With guide.pdf and guide-1.pdf taken, the third pass tries guide-2.pdf.
        const QString candidate = number == 0 ? name : numberedFileName(name, number);
        const QString target = folder.filePath(candidate);
        if (QFileInfo::exists(target))
            continue;
        if (part.rename(target)) {
            // Without this the destructor would delete the file under its new name.
            part.setAutoRemove(false); // it is the copy now
            return candidate;
        }
        // If the name exists now, someone took it after the check above and the next number is
        // tried. If it does not, the rename failed for another reason, and going on could loop
        // without end.
        if (!QFileInfo::exists(target))
            throw copyError(name, documentsFolder, part.errorString());
    }
}

// ---- DocumentsEditor --------------------------------------------------------------------------------------

DocumentsEditor::DocumentsEditor(ReportDocuments& documents, DocumentsContext context, Prompter& prompter)
    : m_documents(documents), m_context(std::move(context)), m_prompter(prompter) {}

void DocumentsEditor::refill() {
    // add(), update() and remove() do not touch m_rows themselves, so rows() shows their changes
    // only after another refill().
    m_rows = m_context.reportOpen() ? documentRows(m_documents.documentsList()) : QList<DocumentRow>();
}

XmlElement DocumentsEditor::element(int row) const {
    // An index out of range, such as -1 for no selection, gives a null element, which the callers
    // test for.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).element : XmlElement();
}

bool DocumentsEditor::canAdd() const {
    if (m_context.reportOpen())
        return true;
    m_prompter.info(kAddCaption, QStringLiteral("Cannot add document. Open a report first.  "));
    return false;
}

bool DocumentsEditor::canEdit(int row) const {
    if (!m_context.reportOpen()) {
        m_prompter.info(kUpdateCaption, QStringLiteral("Cannot update document. Open a report first.  "));
        return false;
    }
    if (element(row).isNull()) {
        m_prompter.info(kUpdateCaption, QStringLiteral("Cannot update document. Select a document first.  "));
        return false;
    }
    return true;
}

bool DocumentsEditor::checkFile(const QString& path) const {
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return true;
    m_prompter.info(kAddCaption, QStringLiteral("Not a valid filename. File does not exist.  "));
    return false;
}

bool DocumentsEditor::add(const DocumentEntry& entry) {
    const bool link = entry.reference == referenceLink();
    if (!link && !checkFile(entry.file))
        return false;
    QString stored = notApplicable();
    if (!link) {
        // The copy comes first: an entry never names a file that is not in the documents folder.
        try {
            // The stored name can differ from the chosen one: /home/x/guide.pdf is recorded as
            // guide-1.pdf when guide.pdf is taken.
            stored = storeDocumentFile(entry.file, m_context.documentsFolder);
        } catch (const Error& error) {
            m_prompter.error(kAddCaption, error.message());
            return false;
        }
    }
    const XmlElement element =
        m_documents.documentsList().documentElement().addChild(QStringLiteral("Document"));
    writeEntry(element, entry);
    for (const EntryField& field : kTextFields)
        element.addChild(QLatin1String(field.tag)).setValue(entry.*field.value);
    element.addChild(kFile).setValue(stored);
    // The entry is in the list from here on; a failure to secure it is told, the dialog still closes.
    runCommand(m_prompter, [&] {
        // If this throws, the master list is not touched.
        m_context.writeCopy();
        addToMasterList(element);
    });
    return true;
}

void DocumentsEditor::addToMasterList(const XmlElement& entry) const {
    if (m_context.masterTemplates())
        return; // the page is showing the master documents list itself
    const QString path =
        QDir(m_context.templatesFolder).filePath(ReportDocuments::fileName(ReportDocuments::kDocuments));
    if (!QFileInfo::exists(path)) {
        m_prompter.info(
            kAddCaption,
            QStringLiteral("Master document file could not be found. Master template not updated.  "));
        return;
    }
    // The list is loaded afresh for each entry, so the save keeps what the file held at that
    // moment.
    XmlDocument master;
    master.load(path);
    master.documentElement().insertCopy(entry);
    master.save(path);
}

void DocumentsEditor::update(int row, const DocumentEntry& entry) {
    const XmlElement target = element(row);
    if (target.isNull())
        return;
    writeEntry(target, entry);
    for (const EntryField& field : kTextFields)
        target.setChildValue(QLatin1String(field.tag), entry.*field.value);
    // entry.file is not used here: File keeps its stored name unless the reference is now Link.
    if (entry.reference == referenceLink())
        target.setChildValue(kFile, notApplicable());
    runCommand(m_prompter, m_context.writeCopy);
}

bool DocumentsEditor::remove(int row) {
    XmlElement target = element(row);
    if (target.isNull()) {
        m_prompter.info(kDeleteCaption, QStringLiteral("Cannot delete document. Select a document first.  "));
        return false;
    }
    if (!m_prompter.askYes(kDeleteCaption,
                           QStringLiteral("Are you sure you want to delete this document from the list?  ")))
        return false;
    // Only the entry goes; the copied file and the master list's entry stay.
    target.remove();
    runCommand(m_prompter, m_context.writeCopy);
    return true;
}

void DocumentsEditor::setChecked(int row, bool checked) {
    const XmlElement target = element(row);
    // An unchanged tick ends here, so it does not cause another writeCopy().
    if (target.isNull() || isYes(target.attribute(kChk)) == checked)
        return;
    target.setAttribute(kChk, yesNo(checked));
    // Kept in step by hand, so a tick needs no refill(). The index is in range, since element(row)
    // was not null.
    m_rows[row].checked = checked;
    runCommand(m_prompter, m_context.writeCopy);
}

// ---- DocumentForm -----------------------------------------------------------------------------------------

DocumentForm::FileField DocumentForm::start(Mode mode, const QString& file) {
    m_mode = mode;
    m_remembered = file;
    // The field is open only when adding, because an update copies no file.
    return {file, mode == Mode::Add};
}

DocumentForm::FileField DocumentForm::referenceChanged(const QString& reference, const QString& shown) {
    if (reference == referenceLink()) {
        // shown must be the text from before the switch, as it is what comes back later. When
        // adding, /tmp/a.pdf gives way to Not Applicable on Link and returns, editable, on Attach.
        m_remembered = shown;
        return {notApplicable(), false};
    }
    return {m_remembered, m_mode == Mode::Add};
}

} // namespace tavistra
