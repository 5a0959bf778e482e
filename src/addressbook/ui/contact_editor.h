/*
 * Declares the dialog that adds, copies, changes or classifies one contact for a ContactListHost
 * window, with the action fixed by the ContactEditMode it is built with. The host's currentGroup
 * and currentKey say where to add and which row to change, and its showSaved lists the result. The
 * sixteen field widgets sit in m_fields and are read and written by index through fieldText and
 * setFieldText.
 */
#pragma once

#include "addressbook/contact_table.h"
#include "addressbook/contact_tree.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace parvel {

class AppContext;
class ContactListHost;
class HoverButton;

// "收件人资料" (Fdwxxxz) / "寄件人资料" (Fzyxxxz): adds, copies, changes or classifies one
// contact of the window that opened it, as the mode it is built with says.
class ContactEditor : public QDialog
{
    Q_OBJECT

public:
    ContactEditor(ContactKind kind, const ContactEditMode& mode, AppContext& context, ContactListHost* host,
                  QWidget* parent);
    ~ContactEditor() override;

    ContactEditMode mode() const { return m_mode; }
    static QString layoutKeyOf(ContactKind kind);

    // "保存(S)".
    void save();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillLists();
    void loadRecord();
    void provinceChanged(const QString& text);
    void cityChanged(const QString& text);
    QString fieldText(int n) const;
    void setFieldText(int n, const QString& text);
    void clearFields();
    void updatePinyin();

    // A reference member, so the table it binds to must outlive the dialog.
    const ContactTable& m_table;
    AppContext& m_context;
    ContactListHost* m_host;
    ContactEditMode m_mode;
    bool m_closed = false;

    QLabel* m_nameLabel = nullptr;
    QLabel* m_pinyin = nullptr;
    QList<QWidget*> m_fields; // DW1..DW16 at 0..15
    QComboBox* m_province = nullptr;
    QComboBox* m_city = nullptr;
    QComboBox* m_district = nullptr;
    QCheckBox* m_keepFields = nullptr;
    HoverButton* m_save = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
