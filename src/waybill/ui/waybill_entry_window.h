#pragma once

#include "addressbook/contact_table.h"
#include "shell/ui/child_window.h"
#include "waybill/waybill_editor_values.h"
#include "waybill/waybill_saver.h"

#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QTableView;
class QToolButton;

namespace parvel {

class ColumnHeaderMenu;
class ContactSearchModel;
class Database;
class ItemEditors;
class ReportPreviewWindow;

// "快递开单" (Fkdd): a waybill typed over the scanned form of the chosen template, each item in
// an editor where it will be printed. New waybills ("XZ") start on the remembered template with
// the next number proposed; a saved waybill ("JYLC_CK") is shown for preview and print only.
// Several may be open; the one the user worked in last (or opened last) is current().
class WaybillEntryWindow : public ChildWindow, public WaybillEditorValues
{
    Q_OBJECT

public:
    enum class Mode { New, ViewSaved };

    static constexpr const char* kWindowClass = "Fkdd";
    static QString caption() { return QStringLiteral("快递开单"); }
    // The layout row of the window (search grid widths A1..A8, template position A41).
    static QString layoutKey() { return QStringLiteral("快递单"); }
    static constexpr int kTemplateSlot = 41;

    WaybillEntryWindow(AppContext& context, MainWindow* frame, Mode mode = Mode::New);
    ~WaybillEntryWindow() override;

    // The entry window pickers and the address recognition fill.
    static WaybillEntryWindow* current();
    void makeCurrent();

    Mode mode() const { return m_mode; }
    QString modeCode() const;
    ItemEditors& editors() const { return *m_editors; }

    // Chooses the template entry (the separator gives way to a neighbour) and shows it.
    void chooseTemplate(int index);
    QString currentTemplate() const;
    // Places the editors and picker icons from the current template's placement rows.
    void layoutItemEditors();
    // "新增": empties the editors, refills the lists, proposes the next number, enables saving.
    void newWaybill();

    // Fills the sixteen sender or recipient items from the contact; false when no contact has
    // the code.
    bool fillFromContact(ContactKind kind, const QString& code);
    // The nine texts of an address paste: company, contact, province, city, town, address,
    // mobile, telephone, postcode.
    void pasteSender(const QStringList& texts);
    void pasteRecipient(const QStringList& texts);
    // Shows a saved waybill: its template, image and every value, its stored number kept.
    bool loadSavedWaybill(int serial);

    // WaybillEditorValues
    QString templateName() const override { return currentTemplate(); }
    QList<EditorValue> placedEditors() const override;

    // "保存": saves the waybill (its new sender and recipient, serial, number, log row); after a
    // save the saving controls stay disabled until "新增". Refusals and failures are shown.
    bool saveWaybill();
    // "保存寄件人" / "保存收件人": the sender or recipient into the quick-save group.
    bool quickSave(ContactKind kind);
    // What a save reads: every item's value and the items placed.
    WaybillDraft draft() const;

    // The contact search grid under a typed chooser.
    QTableView* searchGrid() const { return m_grid; }
    void chooseSearchRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void storeLayout() override;

private:
    void buildToolBar();
    void buildFormPanel();
    void buildSearchGrid();
    QToolButton* toolButton(const QString& name, const QString& caption);
    void restoreLayout();
    void applyRights();
    bool granted(int right) const;
    void fillTemplateChoices();
    // Stored templates changed (added, renamed, disabled, deleted, a new image).
    void templatesChanged();
    void templateChosen(bool proposeNumber);
    void showTemplateImage(const QString& name);
    void placePickerIcons(const QString& name);
    void wireItemEditors();
    void refillCascade(int provinceItem);
    void itemChanged(int item);
    void capitalDigitTyped(int item);
    void searchContacts(int item);
    void hideSearchGrid();
    void focusFirstEditor();
    void openPicker(ContactKind kind);
    void proposeNumber();
    void recogniseAddress();
    // Builds the page of the waybill being edited and hands it over in a preview window.
    void withPage(const std::function<void(ReportPreviewWindow&)>& use);
    void preview();
    void print();
    void openOffsetDialog();
    void openDesigner();
    void setSavingEnabled(bool on);
    void paste(ContactKind kind, const QStringList& texts);
    bool moveToNextEditor(QObject* watched);
    const Database& main() const;

    Mode m_mode;
    bool m_filling = false;
    int m_searchItem = -1;
    int m_rememberedTemplate = 0;
    QWidget* m_toolBar = nullptr;
    QList<QToolButton*> m_buttons; // SpeedButton1 .. SpeedButton12
    QComboBox* m_chooser = nullptr;
    QScrollArea* m_panel = nullptr;
    QWidget* m_canvas = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_senderIcon = nullptr;
    QLabel* m_recipientIcon = nullptr;
    ItemEditors* m_editors = nullptr;
    QTableView* m_grid = nullptr;
    ContactSearchModel* m_searchModel = nullptr;
    ColumnHeaderMenu* m_columnMenu = nullptr;
};

} // namespace parvel
