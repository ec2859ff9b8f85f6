#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class ClientPage;
}

namespace tavistra {

class BoundFields;
class GeneralInfo;
class Prompter;

// The main window's "Client" page: the booking of the open report (client, inspector, payment) as the
// general document holds it, with the payment method and status and the general comments to edit.
class ClientPage : public QWidget {
    Q_OBJECT
public:
    explicit ClientPage(Prompter& prompter, QWidget* parent = nullptr);
    ~ClientPage() override;

    // Shows a general document and binds the editable fields to its elements.
    void showGeneral(const GeneralInfo& general);
    // Empties every field and unbinds them.
    void clear();
    // Writes the text of a field being edited into the general document, whether the focus left it or not.
    void commitEdits();

    // The payment method and status as shown, which the setup dialog takes over in edit mode.
    QString paymentMethod() const;
    QString paymentStatus() const;

signals:
    // "Modify" was clicked.
    void modifyRequested();
    // A field is writing a changed value into the general document.
    void generalChanged();

private:
    std::unique_ptr<Ui::ClientPage> ui;
    BoundFields* m_fields;
};

} // namespace tavistra
