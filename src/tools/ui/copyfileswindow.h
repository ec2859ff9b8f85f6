#pragma once

#include "support/zvwinrestore.h"
#include "tools/treecopy.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tavistra {

class Desktop;
class Pacer;
class Prompter;
class TzvEllipseLabel;

// What the backup and restore windows share: the folder field with "&Browse...", "Skip if file already
// exists", the progress bar with the path being copied, the action button and "&Close", which during a
// run asks the run to stop and only closes the window once it has. The folder field and the box are
// remembered ("BackupLocation", "SkipSame"); the main window's "BackupDir" is put into the field at
// every showing and takes the field's text when a run starts.
class CopyFilesWindow : public QDialog {
    Q_OBJECT
public:
    // Picks a folder: gets the folder to start at, returns the chosen one or an empty text.
    using FolderChooser = std::function<QString(const QString& start)>;

    bool isRunning() const { return m_running; }
    QString folder() const;
    void setFolder(const QString& folder);
    bool skipSame() const;
    void setSkipSame(bool skip);
    // Replaces the folder picker (tests).
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }

public slots:
    void browse();
    void start();
    // "&Close": during a run, asks it to stop.
    void requestClose();
    void reject() override;

protected:
    struct Texts {
        QString objectName;    // frmBackup
        QString caption;       // "Backup Files"
        QString labelName;     // lblBackup
        QString idleLabel;     // "Backup files to ..."
        QString actionName;    // btnBackup
        QString actionCaption; // "B&ackup"
    };

    CopyFilesWindow(const Texts& texts, Prompter& prompter, Desktop& desktop, Pacer& pacer,
                    QString applicationFolder, TAppValues& mainValues, QWidget* parent);

    // The folder for the field from a folder picked with "&Browse..."; empty to leave the field as it is.
    virtual QString folderFromChoice(const QString& chosen) = 0;
    // The command's checks, questions, run and end message.
    virtual void execute() = 0;

    // Runs the copy in the running layout and returns to the idle layout whatever happens.
    CopyOutcome runCopy(const std::function<CopyOutcome(const CopyProgress&)>& copy);
    // The field's text without a trailing separator, stored as BackupDir.
    QString takeFolder();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    Prompter& m_prompter;
    Desktop& m_desktop;
    const QString m_applicationFolder;
    const Texts m_texts;

private:
    void buildLayout();
    void setupValues();
    void setRunningLayout(bool running);
    CopyProgress progress();

    Pacer& m_pacer;
    TAppValues& m_mainValues;
    TzvWinRestore m_restore;
    FolderChooser m_chooser;
    bool m_running = false;
    bool m_cancelRequested = false;

    QLineEdit* m_folder;
    QPushButton* m_browse;
    QCheckBox* m_skipSame;
    QProgressBar* m_bar;
    TzvEllipseLabel* m_label;
    QPushButton* m_action;
    QPushButton* m_close;
};

// "Backup Files": copies the data folders into a backup folder.
class TfrmBackup : public CopyFilesWindow {
    Q_OBJECT
public:
    TfrmBackup(Prompter& prompter, Desktop& desktop, Pacer& pacer, const QString& applicationFolder,
               TAppValues& mainValues, QWidget* parent = nullptr);

protected:
    QString folderFromChoice(const QString& chosen) override;
    void execute() override;
};

// "Restore Files": brings the data folders of a backup back.
class TfrmRestore : public CopyFilesWindow {
    Q_OBJECT
public:
    TfrmRestore(Prompter& prompter, Desktop& desktop, Pacer& pacer, const QString& applicationFolder,
                TAppValues& mainValues, QWidget* parent = nullptr);

signals:
    // The data was restored completely: the report index, preferences and contacts must be read again.
    void restored();

protected:
    QString folderFromChoice(const QString& chosen) override;
    void execute() override;
};

} // namespace tavistra
