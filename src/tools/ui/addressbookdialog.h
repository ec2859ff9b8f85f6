#pragma once

#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tavistra {

class Desktop;
class Prompter;
class TzvConfig;
class TzvContacts;
class TzvListView;

// "Address Book": the contacts with a category filter, their details, "&Add" and "&Delete". Every
// detail control writes its field when it is left; the store is written to contacts.dat every time
// the window closes, and a write that fails keeps the window open.
class TfrmAddrBook : public QDialog {
    Q_OBJECT
public:
    // `preferences` gives the default state or province and country of a new contact.
    TfrmAddrBook(TzvContacts& contacts, QString contactsFile, const TzvConfig& preferences,
                 Prompter& prompter, Desktop& desktop, QWidget* parent = nullptr);

    // Reads contacts.dat into the store (start-up and after a restore). A damaged file is kept aside and
    // its read error raised; the contacts read before the fault stay.
    void loadStore();

    int currentContact() const { return m_current; }
    TzvListView* list() const { return m_list; }

public slots:
    void refreshContactList();
    void addContact();
    void deleteContact();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* detailPanel();
    QLineEdit* lineEdit(const QString& name, int tag);
    QComboBox* comboBox(const QString& name, int tag, const QStringList& entries, bool editable);
    void clearContactFields();
    void selectRow(int row);
    void rowSelected(int row, bool selected);
    void loadContact(int position);
    void storeControl(QWidget* control);
    QString controlText(QWidget* control) const;
    void setControlText(QWidget* control, const QString& text);

    TzvContacts& m_contacts;
    const QString m_file;
    const TzvConfig& m_preferences;
    Prompter& m_prompter;
    Desktop& m_desktop;

    int m_current = -1;
    int m_currentRow = -1;
    bool m_sortedOnce = false;

    QComboBox* m_filter = nullptr;
    TzvListView* m_list = nullptr;
    QHash<int, QWidget*> m_controls; // by tag
};

} // namespace tavistra
