/*
 * Runs the waybill entry form. The form is a scroll panel holding the template image, item editors
 * placed by the chosen template, two contact picker icons, and a contact search grid that drops
 * down under a search editor. Editor changes flow into itemChanged(), which dispatches to contact
 * search, district cascades, amount capitals, date parts or capital digits. The m_filling flag,
 * set by FlagGuard, stops text set by code from starting those reactions again. A static list of
 * open windows tracks the most recently active one, so address recognition pastes into the right
 * form. Save rights, print rights and the New or ViewSaved mode decide which buttons stay enabled.
 */
#include "waybill/ui/waybill_entry_window.h"

#include "addressbook/contact_store.h"
#include "addressbook/district_store.h"
#include "addressbook/reference_list_store.h"
#include "addressbook/ui/address_recognition_dialog.h"
#include "addressbook/ui/contact_picker.h"
#include "common/screen_metrics.h"
#include "db/data_module.h"
#include "db/database.h"
#include "report/last_printer_store.h"
#include "report/ui/report_preview_window.h"
#include "shell/app_context.h"
#include "shell/failure_text.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/main_window.h"
#include "shell/ui/row_band_delegate.h"
#include "shell/ui/tip_window.h"
#include "waybill/entry_contact_search.h"
#include "waybill/entry_rules.h"
#include "waybill/placement_store.h"
#include "waybill/template_store.h"
#include "waybill/ui/contact_search_model.h"
#include "waybill/ui/item_combo_box.h"
#include "waybill/ui/item_editors.h"
#include "waybill/ui/offset_dialog.h"
#include "waybill/ui/template_designer_window.h"
#include "waybill/waybill_numbering.h"
#include "waybill/waybill_record.h"
#include "waybill/waybill_report_builder.h"
#include "waybill/waybill_saver.h"
#include "waybill/waybill_store.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <functional>

namespace parvel {
namespace {

using C = ItemCatalogue;

const QString kRightsModule = QStringLiteral("快递");
const QString kRightsWindow = QStringLiteral("快递单");
// These are the right numbers passed to hasRight() for this module and window.
constexpr int kSaveRight = 2;
constexpr int kPrintRight = 3;
constexpr int kAdjustRight = 4;
// This caps how many template names the chooser lists before it scrolls.
constexpr int kChooserLines = 40;
// This is the fixed height of the drop-down search grid. Its width is computed in
// searchContacts().
constexpr int kGridHeight = 250;
const QVector<int> kGridDesignWidths{40, 80, 120, 60, 60, 60, 220, 100, 100};
// Where the picker icons sit when the template has no row for them.
const QRect kSenderIconBox(4, 4, 20, 20);
const QRect kRecipientIconBox(28, 4, 20, 20);

// Buttons by number (SpeedButton1 .. SpeedButton12).
enum Button {
    // Starting at 1 matches the SpeedButton numbers. The enumerators follow the caption order in
    // buildToolBar(), so m_buttons.at(k - 1) is button k, and both lists must be changed together.
    kNew = 1,
    kRecognise,
    kSaveSender,
    kSaveRecipient,
    kSave,
    kPreview,
    kPrint,
    kPrintAndSave,
    kBatchPrint,
    kOffset,
    kDesign,
    kClose
};

QList<QPointer<WaybillEntryWindow>>& openWindows()
{
    // The list holds guarded pointers, so a destroyed window becomes null instead of dangling. The
    // last entry is the current window.
    static QList<QPointer<WaybillEntryWindow>> windows;
    return windows;
}

// Reactions and fills show a database error and leave the editors as they are.
void guarded(const std::function<void()>& action)
{
    // Only std::exception is caught. The action stops at the throw, and what it already changed
    // stays.
    try {
        action();
    } catch (const std::exception& e) {
        showTip(TipKind::Asterisk, failureText(e, "waybill entry"));
    }
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Sets a flag for the lifetime of the guard.
class FlagGuard
{
public:
    // The old value is restored, not false, so nested guards keep the flag set until the outermost
    // one ends.
    explicit FlagGuard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

WaybillEntryWindow::WaybillEntryWindow(AppContext& context, MainWindow* frame, Mode mode)
    : ChildWindow(QString::fromLatin1(kWindowClass), caption(), context, frame), m_mode(mode)
{
    buildToolBar();
    buildFormPanel();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_panel, 1);
    // The editors live on the canvas, so placing them means positioning them on the template
    // image.
    m_editors = new ItemEditors(loadItemCatalogue(main()), m_canvas);
    for (int item = 0; item < m_editors->count(); ++item) {
        QWidget* editor = m_editors->editor(item);
        // The filter is also put on each child line edit, so Enter and Down are caught inside
        // compound editors too.
        editor->installEventFilter(this);
        for (QLineEdit* line : editor->findChildren<QLineEdit*>())
            line->installEventFilter(this);
    }
    connect(m_editors, &ItemEditors::changed, this, &WaybillEntryWindow::itemChanged);
    connect(m_editors, &ItemEditors::pickerRequested, this, [this](int item) {
        // Only items with a search target have a picker.
        if (const auto target = EntryRules::searchTarget(item))
            openPicker(target->kind);
    });
    buildSearchGrid();
    // The layout must be read before the template is chosen below, because it supplies
    // m_rememberedTemplate.
    restoreLayout();
    // Filling the editors and choosing the template can fail on the database. A failure shows a
    // tip, and the window still opens.
    guarded([this] {
        wireItemEditors();
        fillTemplateChoices();
        // Only a new waybill starts on the remembered template. A window for a saved waybill waits
        // for loadSavedWaybill().
        if (m_mode == Mode::New)
            chooseTemplate(m_rememberedTemplate);
    });
    applyRights();
    if (frame)
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this)
                makeCurrent();
        });
    makeCurrent();
    resize(1000, 640);
    // Once shown, typing starts in the first editor.
    QTimer::singleShot(0, this, &WaybillEntryWindow::focusFirstEditor);
}

void WaybillEntryWindow::focusFirstEditor()
{
    // Never pull the focus out of another window.
    const QMdiSubWindow* active = frame() ? frame()->mdiArea()->activeSubWindow() : nullptr;
    if (active && active->widget() != this)
        return;
    const QList<QWidget*> order = m_editors->tabOrder();
    // An empty order or a disabled first editor leaves the focus where it is.
    if (!order.isEmpty() && order.first()->isEnabled())
        order.first()->setFocus(Qt::OtherFocusReason);
}

WaybillEntryWindow::~WaybillEntryWindow()
{
    // Nulls left by other windows that were destroyed are cleared at the same time.
    openWindows().removeAll(this);
    openWindows().removeAll(nullptr);
}

WaybillEntryWindow* WaybillEntryWindow::current()
{
    QList<QPointer<WaybillEntryWindow>>& windows = openWindows();
    windows.removeAll(nullptr);
    // Nulls are dropped first, so the window returned is always a live one, or nullptr when none
    // is open.
    return windows.isEmpty() ? nullptr : windows.last().data();
}

void WaybillEntryWindow::makeCurrent()
{
    openWindows().removeAll(this);
    // The window is moved to the end of the list, so each window appears at most once and the last
    // one activated is current.
    openWindows().append(this);
}

QString WaybillEntryWindow::modeCode() const
{
    return m_mode == Mode::New ? QStringLiteral("XZ") : QStringLiteral("JYLC_CK");
}

const Database& WaybillEntryWindow::main() const
{
    return context().data()->main();
}

QToolButton* WaybillEntryWindow::toolButton(const QString& name, const QString& caption)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(56, 28);
    // m_buttons gets the buttons in creation order, which the Button enum relies on.
    m_buttons << button;
    return button;
}

void WaybillEntryWindow::buildToolBar()
{
    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* tools = new QHBoxLayout(m_toolBar);
    tools->setContentsMargins(4, 2, 4, 2);
    tools->setSpacing(2);
    const QStringList captions{
        QStringLiteral("新增"),       QStringLiteral("地址识别"),   QStringLiteral("保存寄件人"),
        QStringLiteral("保存收件人"), QStringLiteral("保存"),       QStringLiteral("预览"),
        QStringLiteral("打印"),       QStringLiteral("打印并保存"), QStringLiteral("批量打印"),
        QStringLiteral("整体偏移"),   QStringLiteral("设计调整"),   QStringLiteral("关闭")};
    for (int i = 0; i < captions.size(); ++i)
        tools->addWidget(toolButton(QStringLiteral("SpeedButton%1").arg(i + 1), captions.at(i)));
    tools->addSpacing(12);
    auto* label = new QLabel(QStringLiteral("切换样式"), m_toolBar);
    tools->addWidget(label);
    m_chooser = new QComboBox(m_toolBar);
    m_chooser->setObjectName(QStringLiteral("ComboBox1"));
    m_chooser->setMaxVisibleItems(kChooserLines);
    m_chooser->setMinimumContentsLength(14);
    m_chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(m_chooser);
    tools->addWidget(m_chooser);
    tools->addStretch();

    connect(m_buttons.at(kNew - 1), &QToolButton::clicked, this,
            [this] { guarded([this] { newWaybill(); }); });
    connect(m_buttons.at(kRecognise - 1), &QToolButton::clicked, this, &WaybillEntryWindow::recogniseAddress);
    connect(m_buttons.at(kSaveSender - 1), &QToolButton::clicked, this,
            [this] { quickSave(ContactKind::Sender); });
    connect(m_buttons.at(kSaveRecipient - 1), &QToolButton::clicked, this,
            [this] { quickSave(ContactKind::Recipient); });
    connect(m_buttons.at(kSave - 1), &QToolButton::clicked, this, &WaybillEntryWindow::saveWaybill);
    connect(m_buttons.at(kPrintAndSave - 1), &QToolButton::clicked, this, [this] {
        // The page is printed whatever the save answered.
        saveWaybill();
        print();
    });
    connect(m_buttons.at(kPreview - 1), &QToolButton::clicked, this, &WaybillEntryWindow::preview);
    connect(m_buttons.at(kPrint - 1), &QToolButton::clicked, this, &WaybillEntryWindow::print);
    connect(m_buttons.at(kOffset - 1), &QToolButton::clicked, this, &WaybillEntryWindow::openOffsetDialog);
    connect(m_buttons.at(kDesign - 1), &QToolButton::clicked, this, &WaybillEntryWindow::openDesigner);
    connect(m_buttons.at(kClose - 1), &QToolButton::clicked, this, &QWidget::close);
    // activated fires only on a user choice. Choices set by code block signals and call
    // templateChosen() themselves.
    connect(m_chooser, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { chooseTemplate(index); }); });
}

void WaybillEntryWindow::buildFormPanel()
{
    m_panel = new QScrollArea(this);
    m_panel->setObjectName(QStringLiteral("M_Panel"));
    // The canvas keeps its own size, and layoutItemEditors() sets it, so the panel scrolls over a
    // large template instead of squeezing it.
    m_panel->setWidgetResizable(false);
    m_canvas = new QWidget;
    m_canvas->resize(831, 480);
    m_image = new QLabel(m_canvas);
    m_image->setObjectName(QStringLiteral("Img_Panel"));
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks on the image or the blank canvas hide the search grid; see eventFilter().
    m_image->installEventFilter(this);
    m_canvas->installEventFilter(this);
    const QPixmap icon = style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(20, 20);
    m_senderIcon = new QLabel(m_canvas);
    m_senderIcon->setObjectName(QStringLiteral("Image1"));
    m_senderIcon->setToolTip(QStringLiteral("点击寄件人"));
    m_recipientIcon = new QLabel(m_canvas);
    m_recipientIcon->setObjectName(QStringLiteral("Image2"));
    m_recipientIcon->setToolTip(QStringLiteral("点击收件人"));
    // Both icons share the same look, and a click on either opens its picker through the event
    // filter.
    for (QLabel* picker : {m_senderIcon, m_recipientIcon}) {
        picker->setPixmap(icon);
        picker->setScaledContents(true);
        picker->setCursor(Qt::PointingHandCursor);
        picker->installEventFilter(this);
    }
    m_senderIcon->setGeometry(kSenderIconBox);
    m_recipientIcon->setGeometry(kRecipientIconBox);
    m_panel->setWidget(m_canvas);
}

void WaybillEntryWindow::buildSearchGrid()
{
    m_grid = new QTableView(m_canvas);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_searchModel = new ContactSearchModel(m_grid);
    m_grid->setModel(m_searchModel);
    setUpListGrid(m_grid);
    // The grid is read-only. Choosing a row is done by double click, or by Enter through the event
    // filter.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid stays hidden until a search editor has text.
    m_grid->hide();
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { guarded([this, index] { chooseSearchRow(index.row()); }); });
    m_columnMenu = new ColumnHeaderMenu(m_grid, LayoutStore(context().data()->config()), layoutKey());
}

void WaybillEntryWindow::restoreLayout()
{
    // The default widths are set first, so they remain when the stored layout cannot be read.
    for (int c = 0; c < kGridDesignWidths.size(); ++c)
        m_grid->setColumnWidth(c, kGridDesignWidths.at(c));
    guarded([this] {
        const LayoutRow row = LayoutStore(context().data()->config()).read(layoutKey());
        restoreColumnWidths(m_grid, row, kGridDesignWidths);
        // Slot 0 is the default when nothing was stored. The slot holds the chooser index saved by
        // storeLayout().
        m_rememberedTemplate = row.slotInt(kTemplateSlot, 0);
    });
    m_columnMenu->rebuild();
}

void WaybillEntryWindow::storeLayout()
{
    // Only a new-waybill window saves its layout, so viewing a saved waybill does not overwrite
    // the remembered template.
    if (m_mode != Mode::New)
        return;
    guarded([this] {
        const LayoutStore store(context().data()->config());
        LayoutRow row = store.read(layoutKey());
        // An empty chooser, with index -1, is stored as 0.
        row.setSlot(kTemplateSlot, qMax(0, m_chooser->currentIndex()));
        storeColumnWidths(m_grid, row);
        store.write(row);
    });
}

bool WaybillEntryWindow::granted(int right) const
{
    return hasRight(context().permissions(), kRightsModule, kRightsWindow, right);
}

void WaybillEntryWindow::applyRights()
{
    // Preview and print share the print right; offset and design share the adjust right.
    m_buttons.at(kPreview - 1)->setEnabled(granted(kPrintRight));
    m_buttons.at(kPrint - 1)->setEnabled(granted(kPrintRight));
    m_buttons.at(kOffset - 1)->setEnabled(granted(kAdjustRight));
    m_buttons.at(kDesign - 1)->setEnabled(granted(kAdjustRight));
    // Batch printing has no action.
    m_buttons.at(kBatchPrint - 1)->setEnabled(false);
    // The saving controls start enabled only for a new waybill.
    setSavingEnabled(m_mode == Mode::New);
}

// The controls of a waybill not saved yet. The save rights are asked every time: "打印并保存"
// saves, so it needs the save right besides the print right.
void WaybillEntryWindow::setSavingEnabled(bool on)
{
    m_chooser->setEnabled(on);
    m_buttons.at(kRecognise - 1)->setEnabled(on);
    // Turning saving on still needs the save right. Turning it off disables these buttons whatever
    // the rights are.
    const bool save = on && granted(kSaveRight);
    for (int button : {kSaveSender, kSaveRecipient, kSave})
        m_buttons.at(button - 1)->setEnabled(save);
    m_buttons.at(kPrintAndSave - 1)->setEnabled(save && granted(kPrintRight));
}

WaybillDraft WaybillEntryWindow::draft() const
{
    return EntryRules::draft(currentTemplate(), m_editors->values(), m_editors->placedItems());
}

bool WaybillEntryWindow::saveWaybill()
{
    hideSearchGrid();
    const WaybillSaveResult result =
        WaybillSaver(main(), context().currentUserCode(), caption()).saveWaybill(draft());
    // A message is shown whether or not the save worked, so notes on a successful save also reach
    // the user.
    if (!result.message.isEmpty())
        showTip(TipKind::Asterisk, result.message);
    if (!result.done())
        return false;
    // A waybill is saved once: "新增" starts the next one.
    setSavingEnabled(false);
    return true;
}

bool WaybillEntryWindow::quickSave(ContactKind kind)
{
    hideSearchGrid();
    const WaybillSaver saver(main(), context().currentUserCode(), caption());
    const WaybillSaveResult result =
        kind == ContactKind::Sender ? saver.quickSaveSender(draft()) : saver.quickSaveRecipient(draft());
    if (!result.message.isEmpty())
        showTip(TipKind::Asterisk, result.message);
    return result.done();
}

void WaybillEntryWindow::fillTemplateChoices()
{
    // Signals are blocked while refilling, so clearing and adding items does not look like a
    // user's choice.
    const QSignalBlocker blocker(m_chooser);
    m_chooser->clear();
    m_chooser->addItems(TemplateStore(main()).listTemplateChoices());
}

QString WaybillEntryWindow::currentTemplate() const
{
    // A chooser without a current item gives an empty name, and the stores then find no template.
    return m_chooser->currentIndex() < 0 ? QString() : m_chooser->currentText();
}

void WaybillEntryWindow::chooseTemplate(int index)
{
    QStringList choices;
    for (int i = 0; i < m_chooser->count(); ++i)
        choices << m_chooser->itemText(i);
    {
        const QSignalBlocker blocker(m_chooser);
        // EntryRules::templateChoiceIndex() maps the requested index onto the current choice list.
        // Signals are blocked only around this assignment, and templateChosen() is then called
        // directly.
        m_chooser->setCurrentIndex(EntryRules::templateChoiceIndex(choices, index));
    }
    templateChosen(true);
}

void WaybillEntryWindow::templateChosen(bool propose)
{
    hideSearchGrid();
    showTemplateImage(currentTemplate());
    layoutItemEditors();
    // Whether a number is proposed is left to EntryRules::proposesNumber(). It gets whether the
    // number editor is placed, and the inverted propose flag.
    if (EntryRules::proposesNumber(m_editors->isPlaced(C::kWaybillNumber), !propose))
        proposeNumber();
}

void WaybillEntryWindow::showTemplateImage(const QString& name)
{
    const std::optional<WaybillTemplate> chosen = TemplateStore(main()).readByName(name);
    // When the template has no image, or the JPEG does not load, the previous image stays shown.
    if (!chosen || chosen->image.isEmpty())
        return;
    QPixmap picture;
    if (!picture.loadFromData(chosen->image, "JPEG"))
        return;
    m_image->setPixmap(picture);
    // The image label is sized to the picture, so its geometry is the picture area that
    // layoutItemEditors() measures.
    m_image->setGeometry(QRect(QPoint(0, 0), picture.size()));
}

void WaybillEntryWindow::placePickerIcons(const QString& name)
{
    const PlacementStore store(main());
    // An icon moves only when the template has a row for it. Otherwise it stays where it was.
    if (const auto box = store.readPickerIcon(name, PlacementStore::kSenderPickerIconRow))
        m_senderIcon->setGeometry(*box);
    if (const auto box = store.readPickerIcon(name, PlacementStore::kRecipientPickerIconRow))
        m_recipientIcon->setGeometry(*box);
}

void WaybillEntryWindow::layoutItemEditors()
{
    const QString name = currentTemplate();
    placePickerIcons(name);
    const QList<QWidget*> order = m_editors->place(PlacementStore(main()).readPlacements(name));
    // Each placed editor is chained to the next, so Tab follows the order that place() returned.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // The panel shows the image at its natural size and every placed editor.
    QRect used = m_image->geometry();
    for (QWidget* editor : order)
        used |= editor->geometry();
    used |= m_senderIcon->geometry() | m_recipientIcon->geometry();
    // The canvas is sized to the union of everything on it: an 800 by 500 image at 0,0 with all
    // editors inside it gives an 800 by 500 canvas.
    m_canvas->resize(used.right() + 1, used.bottom() + 1);
    // The icons are raised above the image and editors, and the search grid above everything.
    m_senderIcon->raise();
    m_recipientIcon->raise();
    m_grid->raise();
}

void WaybillEntryWindow::wireItemEditors()
{
    // The whole fill runs under the flag, so setting lists and texts here never starts searches or
    // cascades.
    const FlagGuard filling(m_filling);
    const ReferenceListStore lists(main());
    const DistrictStore districts(main());
    const QStringList provinces = districts.provinces();
    for (int item = 0; item < m_editors->count(); ++item) {
        const QString list = EntryRules::referenceListOf(item);
        // Reference lists go only to items that are combo boxes.
        if (!list.isEmpty() && m_editors->kind(item) == ItemKind::ComboBox)
            m_editors->setList(item, lists.items(list));
    }
    for (int province : {C::kSenderProvince, C::kRecipientProvince})
        m_editors->setList(province, provinces);
    const QDate today = QDate::currentDate();
    m_editors->setDate(C::kCalendar, today);
    for (int part : {C::kYear, C::kMonth, C::kDay})
        m_editors->setText(part, *EntryRules::datePart(part, today));
    m_editors->setText(C::kHour, EntryRules::hourText(QTime::currentTime()));
}

void WaybillEntryWindow::itemChanged(int item)
{
    // Changes made by code under FlagGuard are ignored here. Only user edits reach the reactions.
    if (m_filling)
        return;
    guarded([this, item] {
        // The order of the tests decides which reaction wins. An item that is a search target is
        // never treated as a province, a city or an amount.
        if (EntryRules::searchTarget(item)) {
            searchContacts(item);
        } else if (EntryRules::cityItemOf(item) >= 0) {
            refillCascade(item);
        } else if (const int town = EntryRules::townItemOf(item); town >= 0) {
            // The town list is filled only when the town editor is placed, from the province and
            // city texts.
            if (m_editors->isPlaced(town))
                m_editors->setList(
                    town, DistrictStore(main()).towns(m_editors->text(EntryRules::provinceItemOf(item)),
                                                      m_editors->text(item)));
        } else if (const int capitals = EntryRules::capitalsItemOf(item); capitals >= 0) {
            const auto text = EntryRules::amountCapitals(m_editors->text(item));
            // Capitals are written only when the amount converts and the capitals editor is
            // placed. The flag keeps that write from being seen as a user edit.
            if (text && m_editors->isPlaced(capitals)) {
                const FlagGuard filling(m_filling);
                m_editors->setText(capitals, *text);
            }
        } else if (item == C::kCalendar) {
            const FlagGuard filling(m_filling);
            for (int part : {C::kYear, C::kMonth, C::kDay})
                if (m_editors->isPlaced(part))
                    m_editors->setText(part, *EntryRules::datePart(part, m_editors->date(item)));
        } else if (EntryRules::isCapitalDigitItem(item)) {
            capitalDigitTyped(item);
        }
    });
}

void WaybillEntryWindow::refillCascade(int provinceItem)
{
    const FlagGuard filling(m_filling);
    const int city = EntryRules::cityItemOf(provinceItem);
    // The town is worked out from the province item, and is cleared along with its list because
    // any old town belongs to the old city.
    const int town = EntryRules::townItemOf(provinceItem);
    if (m_editors->isPlaced(city))
        m_editors->setList(city, DistrictStore(main()).cities(m_editors->text(provinceItem)));
    if (m_editors->isPlaced(town)) {
        m_editors->setList(town, {});
        m_editors->setText(town, QString());
    }
}

void WaybillEntryWindow::capitalDigitTyped(int item)
{
    const QString text = m_editors->text(item);
    {
        const FlagGuard filling(m_filling);
        // One character per box: a second one typed is not taken.
        if (text.size() > 1) {
            m_editors->setText(item, text.left(1));
            return;
        }
        // The single digit is replaced by its capital form. A box emptied this way still moves the
        // focus on.
        m_editors->setText(item, EntryRules::digitToCapital(text));
    }
    const int next = EntryRules::nextCapitalDigitItem(item);
    // The last box in the chain, or a next box that is not placed, keeps the focus.
    if (next < 0 || !m_editors->isPlaced(next))
        return;
    QWidget* editor = m_editors->editor(next);
    editor->setFocus(Qt::TabFocusReason);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        memo->selectAll();
}

void WaybillEntryWindow::searchContacts(int item)
{
    // This is only called for items whose searchTarget() has a value.
    const ContactSearchTarget target = *EntryRules::searchTarget(item);
    const QString text = m_editors->text(item);
    // Clearing the editor closes the grid instead of searching with an empty text.
    if (text.isEmpty()) {
        hideSearchGrid();
        return;
    }
    // The item is remembered so that choosing or escaping can return the focus to it.
    m_searchItem = item;
    m_searchModel->setResult(target.kind, EntryContactSearch(main()).find(target, text));
    const QRect box = m_editors->editor(item)->geometry();
    const int adjust = layoutMarginAdjust(context().configuration().layoutMargin());
    // The grid runs from the editor's left edge to 10 pixels before the canvas edge, and is at
    // least 200 wide: with a canvas 831 wide, no margin adjust and an editor at x 300, it is 521
    // wide.
    const int width = qMax(200, m_canvas->width() - adjust - box.left() - 10);
    m_grid->setGeometry(box.left(), box.bottom() + 1, width, kGridHeight);
    m_grid->show();
    m_grid->raise();
    // The header menu is rebuilt after each search, because setResult() may have changed the
    // columns.
    m_columnMenu->rebuild();
}

void WaybillEntryWindow::hideSearchGrid()
{
    m_grid->hide();
}

void WaybillEntryWindow::chooseSearchRow(int row)
{
    const QString code = m_searchModel->codeAt(row);
    // The focus is read before hiding, because hiding the grid moves the focus away from it.
    const bool fromKeyboard = m_grid->hasFocus();
    hideSearchGrid();
    QWidget* chooser = m_editors->editor(m_searchItem);
    // The empty row stands for "nothing found": it keeps what the user has typed.
    if (code.isEmpty() || !fillFromContact(m_searchModel->kind(), code)) {
        if (fromKeyboard && chooser)
            chooser->setFocus();
        return;
    }
    // Typing goes on in the editor after the chooser.
    if (chooser && (fromKeyboard || chooser->hasFocus()))
        moveToNextEditor(chooser);
}

bool WaybillEntryWindow::fillFromContact(ContactKind kind, const QString& code)
{
    // A code that no longer matches a contact returns false, and the editors keep their text.
    const std::optional<ContactRecord> contact = ContactStore(main(), kind).find(code);
    if (!contact)
        return false;
    const FlagGuard filling(m_filling);
    for (const FillTarget& target : EntryRules::contactFillTargets(kind))
        m_editors->setText(target.item, contact->field(target.field));
    hideSearchGrid();
    return true;
}

void WaybillEntryWindow::pasteSender(const QStringList& texts)
{
    paste(ContactKind::Sender, texts);
}

void WaybillEntryWindow::pasteRecipient(const QStringList& texts)
{
    paste(ContactKind::Recipient, texts);
}

void WaybillEntryWindow::paste(ContactKind kind, const QStringList& texts)
{
    const FlagGuard filling(m_filling);
    const QList<QList<int>> targets = EntryRules::pasteTargets(kind);
    for (int i = 0; i < targets.size(); ++i)
        for (int item : targets.at(i))
            m_editors->setText(item, texts.value(i));
}

bool WaybillEntryWindow::loadSavedWaybill(int serial)
{
    const std::optional<WaybillRecord> waybill = WaybillStore(main()).read(serial);
    // An unknown serial leaves the form untouched and returns false.
    if (!waybill)
        return false;
    {
        const FlagGuard filling(m_filling);
        const QSignalBlocker blocker(m_chooser);
        // An unknown template name gives index -1, so the chooser has no current item.
        m_chooser->setCurrentIndex(m_chooser->findText(waybill->templateName(), Qt::MatchExactly));
        for (int item = 0; item < m_editors->count(); ++item)
            m_editors->setValue(item, waybill->itemValue(item));
        // This runs inside the guard, so the re-layout does not trigger reactions on the values
        // just loaded.
        templateChosen(false);
    }
    if (m_mode == Mode::ViewSaved) {
        setSavingEnabled(false);
        // A waybill that is only viewed cannot be saved or replaced by a new one.
        m_buttons.at(kNew - 1)->setEnabled(false);
    }
    return true;
}

void WaybillEntryWindow::newWaybill()
{
    {
        const FlagGuard filling(m_filling);
        // The values are cleared under the flag so that emptying search editors does not open the
        // grid.
        m_editors->clearValues();
    }
    hideSearchGrid();
    // Lists, today's date and the hour are set again, as in a newly opened window.
    wireItemEditors();
    if (m_editors->isPlaced(C::kWaybillNumber))
        proposeNumber();
    setSavingEnabled(true);
    focusFirstEditor();
}

void WaybillEntryWindow::proposeNumber()
{
    const WaybillNumberResult next = nextWaybillNumber(main(), currentTemplate());
    // A failure shows its error and leaves the number editor as it was.
    if (!next.ok()) {
        showTip(TipKind::Asterisk, next.error);
        return;
    }
    const FlagGuard filling(m_filling);
    m_editors->setText(C::kWaybillNumber, next.number);
}

QList<EditorValue> WaybillEntryWindow::placedEditors() const
{
    return m_editors->placedValues();
}

void WaybillEntryWindow::openPicker(ContactKind kind)
{
    makeCurrent();
    hideSearchGrid();
    context().setOpenedFrom(QStringLiteral("KDD"));
    QString code;
    {
        ContactPicker picker(kind, context(), this);
        // The picker is scoped so that it closes and is destroyed before the form is filled.
        if (picker.exec() == QDialog::Accepted)
            code = picker.chosenCode();
    }
    if (!code.isEmpty())
        guarded([this, kind, code] { fillFromContact(kind, code); });
}

void WaybillEntryWindow::recogniseAddress()
{
    makeCurrent();
    hideSearchGrid();
    // The entry window current when the dialog opened receives the paste.
    const QPointer<WaybillEntryWindow> target = current();
    const std::optional<AddressPaste> paste = AddressRecognitionDialog::ask(&main(), this);
    if (!paste || !target)
        return;
    if (paste->target == AddressPasteTarget::Recipient)
        target->pasteRecipient(paste->texts);
    else
        target->pasteSender(paste->texts);
}

void WaybillEntryWindow::withPage(const std::function<void(ReportPreviewWindow&)>& use)
{
    guarded([this, &use] {
        QString error;
        // The report is built from this window's state. Failing to build it shows the builder's
        // error.
        const std::optional<WaybillReport> report = WaybillReportBuilder(main()).build(*this, &error);
        if (!report) {
            showTip(TipKind::Asterisk, error);
            return;
        }
        // The preview window lives only for the callback, so preview and print each build a fresh
        // page.
        ReportPreviewWindow window(report->renderer(), &context().data()->config(),
                                   LastPrinterStore::kWaybill, this);
        use(window);
    });
}

void WaybillEntryWindow::preview()
{
    withPage([](ReportPreviewWindow& window) { window.exec(); });
}

void WaybillEntryWindow::print()
{
    withPage([](ReportPreviewWindow& window) { window.print(); });
}

void WaybillEntryWindow::openOffsetDialog()
{
    OffsetDialog dialog(context(), currentTemplate(), this);
    dialog.exec();
}

void WaybillEntryWindow::openDesigner()
{
    hideSearchGrid();
    context().setOpenedFrom(QStringLiteral("KDD"));
    // The boxes follow what the designer stored; the values typed so far stay.
    TemplateDesignerWindow::design(context(), currentTemplate(), this);
    // The layout is read again after the designer closes, because it may have moved the editors or
    // icons.
    guarded([this] { layoutItemEditors(); });
}

bool WaybillEntryWindow::moveToNextEditor(QObject* watched)
{
    const int item = m_editors->itemOf(watched);
    // The watched object is not an item editor, so the key is not taken here.
    if (item < 0)
        return false;
    // With a combo box's list open, Enter is left to the combo so it can choose the entry.
    if (auto* combo = qobject_cast<QComboBox*>(m_editors->editor(item)); combo && combo->view()->isVisible())
        return false;
    QList<QWidget*> order = m_editors->tabOrder();
    // Disabled editors are skipped, so the focus only lands where typing is possible.
    order.removeIf([](QWidget* w) { return !w->isEnabled(); });
    const qsizetype at = order.indexOf(m_editors->editor(item));
    // Enter is still consumed when there is nowhere to move.
    if (at < 0 || order.size() < 2)
        return true;
    // The index wraps around: Enter in the last editor goes back to the first one.
    QWidget* next = order.at((at + 1) % order.size());
    next->setFocus(Qt::TabFocusReason);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(next))
        memo->selectAll();
    return true;
}

bool WaybillEntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_image || watched == m_canvas)
            hideSearchGrid();
        else if (watched == m_senderIcon)
            openPicker(ContactKind::Sender);
        else if (watched == m_recipientIcon)
            openPicker(ContactKind::Recipient);
        // Mouse presses are never consumed, so the watched widgets still get their own clicks.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return ChildWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_grid) {
        if (isEnter(key)) {
            guarded([this] { chooseSearchRow(m_grid->currentIndex().row()); });
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hideSearchGrid();
            // Escape hides the grid and returns the focus to the editor that started the search.
            if (QWidget* chooser = m_editors->editor(m_searchItem))
                chooser->setFocus();
            return true;
        }
        return false;
    }
    const int item = m_editors->itemOf(watched);
    // Down moves from a search editor into the visible grid, with the first row selected.
    if (key->key() == Qt::Key_Down && m_grid->isVisible() && EntryRules::searchTarget(item)) {
        m_grid->setFocus();
        m_grid->selectRow(0);
        return true;
    }
    // Ctrl+Enter is not handled here and reaches the editor. Plain Enter moves to the next editor.
    if (isEnter(key) && !(key->modifiers() & Qt::ControlModifier))
        return moveToNextEditor(watched);
    return false;
}

} // namespace parvel
