#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class SitePage;
}

namespace tavistra {

class BoundFields;
class Desktop;
class GeneralInfo;
class Prompter;

// The main window's "Site" page: what the inspector notes on site (times, people present, structure,
// weather, house photo) bound to the open report's general document, and the map of the site.
class SitePage : public QWidget {
    Q_OBJECT
public:
    // Asks for the picture to add; empty when the person chose none.
    using PictureChooser = std::function<QString()>;

    SitePage(Prompter& prompter, Desktop& desktop, QWidget* parent = nullptr);
    ~SitePage() override;

    // Shows a general document of the report in `reportFolder` and binds the fields to its elements;
    // builds the map query from its site address.
    void showGeneral(const GeneralInfo& general, const QString& reportFolder);
    // Empties every field and unbinds them. The map query of the last report shown stays.
    void clear();
    // Writes the text of a field being edited into the general document, whether the focus left it or not.
    void commitEdits();

    // The house size and year built as shown, which the setup dialog takes over in edit mode.
    QString houseSize() const;
    QString yearBuilt() const;
    // The temperature unit buttons (true: Celsius), as the preferences window sets them.
    void setTemperatureUnit(bool celsius);
    // The query "Get Map" opens; empty before the first report was shown.
    QUrl mapQuery() const { return m_mapQuery; }

    void setPictureChooser(PictureChooser chooser) { m_chooser = std::move(chooser); }

public slots:
    void addPhoto();
    void removePhoto();
    void getMap();

signals:
    // A field is writing a changed value into the general document.
    void generalChanged();

private:
    void fillLists();
    void bindTemperatureUnit(const GeneralInfo& general);
    void bindPeoplePresent(const GeneralInfo& general);
    QString choosePicture();

    std::unique_ptr<Ui::SitePage> ui;
    Prompter& m_prompter;
    Desktop& m_desktop;
    BoundFields* m_fields;
    PictureChooser m_chooser;
    QString m_lastFolder; // where the open-file dialog was left
    QString m_reportFolder;
    QUrl m_mapQuery;
};

} // namespace tavistra
