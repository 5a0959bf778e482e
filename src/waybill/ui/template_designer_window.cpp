/*
 * Runs the template layout designer. It is a dialog with a top bar of format and geometry
 * controls, a check list of the template's boxes, a draggable splitter and a scrolling canvas over
 * the form image. Every edit goes through the DesignDocument as a named undo step, and the
 * document's itemsChanged signal updates the list ticks. The list, canvas and bar are kept in step
 * by listSelected, canvasSelected and showCurrent, with m_syncing breaking the loops between them.
 * design() builds the window, refuses one whose template did not load, and reports whether a save
 * succeeded; closing asks about unsaved changes and then stores the size and splitter position.
 */
#include "waybill/ui/template_designer_window.h"

#include "common/delphi_color.h"
#include "common/picture_reader.h"
#include "common/screen_metrics.h"
#include "db/data_module.h"
#include "report/ui/frame_widget.h"
#include "report/ui/page_canvas.h"
#include "report/ui/report_preview_window.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/tip_window.h"
#include "waybill/calibration_page.h"
#include "waybill/com_tag.h"
#include "waybill/designer_rules.h"
#include "waybill/item_format.h"
#include "waybill/template_design.h"
#include "waybill/template_store.h"
#include "waybill/ui/designer_top_bar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

// Fixed pixel layout of the left side: the list starts at x 2, the splitter is 3 wide, and 3
// pixels separate the list from the page panel.
constexpr int kListLeft = 2;
constexpr int kSplitterWidth = 3;
constexpr int kGap = 3;
const char* const kUndoKeys = "Ctrl+Z";
const char* const kRedoKeys = "Ctrl+Y";

// A small card with a person on it: the pickers' icons, blue for the sender, green for the
// recipient.
QImage pickerIcon(const QColor& colour)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(8, 4, 8, 8));
    // The head is a circle and the shoulders the upper half of an ellipse. Qt angles are in
    // sixteenths of a degree, so 180 * 16 is a half turn.
    p.drawChord(QRectF(4, 13, 16, 14), 0, 180 * 16);
    return image;
}

bool isUndoKey(const QKeyEvent* key)
{
    // Matches the standard undo and redo sequences and also Ctrl+Y itself, since the platform's
    // redo sequence need not be Ctrl+Y. eventFilter uses this to keep these keys for the window's
    // shortcuts.
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           QKeySequence(key->keyCombination()) == QKeySequence(kRedoKeys);
}

} // namespace

TemplateDesignerWindow::TemplateDesignerWindow(AppContext& context, const QString& templateName,
                                               QWidget* parent)
    : QDialog(parent), m_context(context), m_templateName(templateName)
{
    setObjectName(kWindowName);
    setWindowTitle(TemplateDesign::kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    m_bar = new DesignerTopBar(this);
    setMinimumWidth(DesignerTopBar::kMinimumWidth);
    m_bar->showTemplateName(templateName);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_splitter = new QFrame(this);
    m_splitter->setObjectName(QStringLiteral("Left_Panel"));
    m_splitter->setCursor(Qt::SplitHCursor);
    m_splitter->setFrameShape(QFrame::VLine);
    m_splitter->installEventFilter(this);
    m_pagePanel = new QScrollArea(this);
    m_pagePanel->setObjectName(QStringLiteral("M_Panel"));
    m_pagePanel->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas;
    m_canvas->setObjectName(QStringLiteral("Img_Panel"));
    m_canvas->setItemColour(fromDelphiColor(kBoxColour));
    m_canvas->setDocument(&m_document);
    // The canvas is limited to kMaxBoxPx on both axes, the same limit applyNumber keeps typed
    // sizes and positions within.
    m_canvas->setBounds(QRect(0, 0, WaybillTemplate::kMaxBoxPx, WaybillTemplate::kMaxBoxPx));
    m_pagePanel->setWidget(m_canvas);

    connect(m_list, &QListWidget::itemChanged, this, &TemplateDesignerWindow::listTicked);
    connect(m_list, &QListWidget::currentRowChanged, this, &TemplateDesignerWindow::listSelected);
    connect(m_canvas, &PageCanvas::selectionChanged, this, &TemplateDesignerWindow::canvasSelected);
    connect(&m_document, &DesignDocument::itemsChanged, this, &TemplateDesignerWindow::itemsChanged);

    QUndoStack* undo = m_document.undoStack();
    connect(m_bar->undoButton(), &QToolButton::clicked, undo, &QUndoStack::undo);
    connect(m_bar->redoButton(), &QToolButton::clicked, undo, &QUndoStack::redo);
    // From here on the buttons follow the stack. These signals fire only on a change, so both
    // buttons are disabled by hand after loading.
    connect(undo, &QUndoStack::canUndoChanged, m_bar->undoButton(), &QToolButton::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, m_bar->redoButton(), &QToolButton::setEnabled);
    onShortcut(this, QKeySequence(QString::fromLatin1(kUndoKeys)), [undo] { undo->undo(); });
    onShortcut(this, QKeySequence(QString::fromLatin1(kRedoKeys)), [undo] { undo->redo(); });
    onShortcut(this, QKeySequence(QStringLiteral("Shift+Down")), &TemplateDesignerWindow::growSelectedEntry);
    // Undo and redo are the window's, also while a text box of the top bar has the focus.
    // (A chooser hands the key to its line edit directly, past that box's filters.)
    for (QLineEdit* box : m_bar->findChildren<QLineEdit*>())
        box->installEventFilter(this);
    for (QComboBox* chooser : m_bar->findChildren<QComboBox*>())
        chooser->installEventFilter(this);

    connect(m_bar, &DesignerTopBar::familyChosen, this, &TemplateDesignerWindow::chooseFamily);
    connect(m_bar, &DesignerTopBar::sizeChosen, this, &TemplateDesignerWindow::chooseSize);
    connect(m_bar, &DesignerTopBar::formatClicked, this, &TemplateDesignerWindow::writeItemFormat);
    connect(m_bar, &DesignerTopBar::spun, this, &TemplateDesignerWindow::spin);
    connect(m_bar, &DesignerTopBar::entered, this, &TemplateDesignerWindow::applyNumber);
    connect(m_bar, &DesignerTopBar::testPrintClicked, this, &TemplateDesignerWindow::testPrint);
    connect(m_bar, &DesignerTopBar::saveClicked, this, &TemplateDesignerWindow::save);
    connect(m_bar, &DesignerTopBar::closeClicked, this, &TemplateDesignerWindow::reject);

    loadDesign();
    m_bar->undoButton()->setEnabled(false);
    m_bar->redoButton()->setEnabled(false);
    restoreLayout();
}

bool TemplateDesignerWindow::design(AppContext& context, const QString& templateName, QWidget* parent)
{
    // The window lives on the stack and runs modally; its loaded and saved flags are read before
    // it is destroyed.
    TemplateDesignerWindow window(context, templateName, parent);
    if (!window.isLoaded()) {
        // An empty designer would save every box as hidden: the layout is never shown half read.
        showTip(TipKind::Asterisk, kNotLoaded.arg(templateName));
        return false;
    }
    window.exec();
    // True if any save during the session succeeded, even when later changes were discarded on
    // close.
    return window.saved();
}

void TemplateDesignerWindow::loadDesign()
{
    const Database& main = m_context.data()->main();
    QList<DesignItem> items;
    try {
        const std::optional<WaybillTemplate> found = TemplateStore(main).readByName(m_templateName);
        if (!found) {
            qWarning().noquote() << "layout designer: no template" << m_templateName;
            // Returning before m_loaded is set makes design() refuse to open the window and keeps
            // save() from writing.
            return;
        }
        // Decoded within the limits of an accepted form image (a 6000 × 6000 scan needs more
        // memory than the decoder's usual cap).
        m_image = PictureReader::templateImage().read(found->image).image;
        // An image that cannot be decoded only logs a warning: the designer still opens, with no
        // background under the boxes.
        if (m_image.isNull() && !found->image.isEmpty())
            qWarning().noquote() << "layout designer: form image of" << m_templateName << "not decoded";
        items = TemplateDesign::load(main, m_templateName);
    } catch (const std::exception& e) {
        qWarning().noquote() << "layout designer: template not read:" << e.what();
        return;
    }
    m_loaded = true;
    // The sender and recipient icon items are recognised by name and get a drawn card, blue or
    // green; other items keep their pictures.
    for (DesignItem& item : items) {
        if (item.name == TemplateDesign::kSenderIcon)
            item.picture = pickerIcon(QColor(0x2F, 0x6F, 0xC8));
        else if (item.name == TemplateDesign::kRecipientIcon)
            item.picture = pickerIcon(QColor(0x2E, 0x9A, 0x4C));
    }
    m_canvas->setBackground(m_image);
    m_document.reset(items);
    buildList();
    // The recent fonts start as the families of the visible boxes, ordered by
    // DesignerRules::fontsByUse. Icons and hidden boxes do not count.
    QStringList boxFonts;
    for (const DesignItem& item : std::as_const(items))
        if (item.visible && !TemplateDesign::isIcon(item))
            boxFonts << item.font.family;
    m_recentFonts = DesignerRules::fontsByUse(boxFonts);
    showRecentFonts();
    // Nothing is selected yet.
    m_bar->setFormatEnabled(false);
    showCurrent();
}

void TemplateDesignerWindow::showRecentFonts()
{
    m_bar->setRecentFonts(m_recentFonts);
}

void TemplateDesignerWindow::buildList()
{
    // Blocking signals keeps clear() and the setCheckState calls below from reaching listSelected
    // and listTicked as if the user had acted.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const DesignItem& item : m_document.items()) {
        // Icons get no entry, so list rows do not line up with document item positions; entries
        // are always matched by name.
        if (TemplateDesign::isIcon(item))
            continue;
        auto* entry = new QListWidgetItem(item.name, m_list);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(item.visible ? Qt::Checked : Qt::Unchecked);
    }
}

void TemplateDesignerWindow::restoreLayout()
{
    LayoutRow row;
    // If the read fails, the default-constructed row is used as it stands. A non-positive size
    // then falls back to the design size and slot 0 to kDefaultSplitterLeft.
    try {
        const LayoutStore store(m_context.data()->config());
        store.ensureLayoutRow(kLayoutKey);
        row = store.read(kLayoutKey);
    } catch (const std::exception& e) {
        qWarning().noquote() << "layout designer: layout not read:" << e.what();
    }
    int width = row.width() > 0 ? row.width() : kDesignWidth;
    int height = row.height() > 0 ? row.height() : kDesignHeight;
    // When the dialog has a parent, the size is kept within the main window's width and height.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        width = clampToMainWidth(width, main->width());
        height = clampToMainHeight(height, main->height());
    }
    m_splitterLeft = row.slotInt(0, kDefaultSplitterLeft);
    resize(width, height);
    // The splitter is set after the resize because its bound depends on the new width().
    setSplitterLeft(m_splitterLeft);
}

void TemplateDesignerWindow::storeLayout()
{
    try {
        const LayoutStore store(m_context.data()->config());
        LayoutRow row = store.read(kLayoutKey);
        row.setSlot(0, splitterLeft());
        row.setSize(width(), height());
        store.write(row);
    } catch (const std::exception& e) {
        qWarning().noquote() << "layout designer: layout not stored:" << e.what();
    }
}

int TemplateDesignerWindow::splitterLeft() const
{
    return m_splitterLeft;
}

void TemplateDesignerWindow::setSplitterLeft(int left)
{
    // DesignerRules::splitterLeft bounds the position using the list's left edge and the window
    // width, and every change lays the controls out again.
    m_splitterLeft = DesignerRules::splitterLeft(left, kListLeft, width());
    placeControls();
}

void TemplateDesignerWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void TemplateDesignerWindow::placeControls()
{
    m_bar->setGeometry(0, 0, width(), DesignerTopBar::kHeight);
    // The user's layout margin widens or narrows the room kept below and right of the panels.
    const int margin =
        qMax(0, scaleToScreen(layoutMarginAdjust(m_context.configuration().layoutMargin()) + 2));
    const int top = DesignerTopBar::kHeight + 2;
    const int listHeight = qMax(20, height() - top - margin);
    // Example: with the splitter at 200 the list spans x 2 to 200 (199 wide), the splitter is
    // drawn from x 200, and the page panel starts at x 204.
    const int listWidth = m_splitterLeft - kListLeft + 1;
    m_list->setGeometry(kListLeft, top, listWidth, listHeight);
    m_splitter->setGeometry(m_splitterLeft, top - 1, kSplitterWidth, listHeight);
    const int pageLeft = kListLeft + listWidth + kGap;
    m_pagePanel->setGeometry(pageLeft, top - 1, qMax(20, width() - pageLeft - margin), listHeight);
}

bool TemplateDesignerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isUndoKey(static_cast<QKeyEvent*>(event))) {
        // Left unaccepted, the key goes to the window's shortcut instead of the box's own undo.
        event->ignore();
        return true;
    }
    // Only the splitter is dragged here. Events of the bar's text boxes and choosers that are not
    // undo keys go to the base filter.
    if (watched != m_splitter)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a left press starts a drag; a press of any other button is swallowed as well.
        m_draggingSplitter = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseMove:
        if (m_draggingSplitter)
            setSplitterLeft(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()).x());
        return true;
    case QEvent::MouseButtonRelease:
        m_draggingSplitter = false;
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

QString TemplateDesignerWindow::currentName() const
{
    // The list follows the canvas, so its entry is the current box, or an unticked entry that
    // has no box on the form while nothing there is selected.
    const QString onCanvas = m_canvas->currentItem();
    if (!onCanvas.isEmpty())
        return onCanvas;
    const QListWidgetItem* entry = m_list->currentItem();
    return entry ? entry->text() : QString();
}

const DesignItem* TemplateDesignerWindow::currentItem() const
{
    return m_document.item(currentName());
}

const DesignItem* TemplateDesignerWindow::selectedBox() const
{
    const DesignItem* item = currentItem();
    return item && !TemplateDesign::isIcon(*item) ? item : nullptr;
}

void TemplateDesignerWindow::listTicked(QListWidgetItem* entry)
{
    const DesignItem* box = m_document.item(entry->text());
    // m_syncing is set while itemsChanged copies ticks from the document, so those programmatic
    // ticks are not recorded as new undo steps.
    if (!box || m_syncing)
        return;
    DesignItem ticked = *box;
    ticked.visible = entry->checkState() == Qt::Checked;
    // Each tick or untick is one undo step named by its direction. Undoing it changes the tick
    // back through itemsChanged.
    m_document.change(ticked.visible ? QStringLiteral("勾选") : QStringLiteral("取消勾选"), {ticked});
    if (!ticked.visible)
        return;
    // A newly placed box comes to the front, selected, so it can be moved at once.
    m_canvas->raiseItem(ticked.name);
    m_list->setCurrentItem(entry);
    m_canvas->select(ticked.name);
}

void TemplateDesignerWindow::listSelected()
{
    if (m_syncing)
        return;
    const QListWidgetItem* entry = m_list->currentItem();
    const DesignItem* box = entry ? m_document.item(entry->text()) : nullptr;
    // m_syncing stops canvasSelected from moving the list back while the canvas follows it.
    m_syncing = true;
    // A hidden box has nothing on the canvas to select, so the selection is cleared while its
    // entry stays current.
    if (box && box->visible)
        m_canvas->select(box->name);
    else
        m_canvas->clearSelection();
    m_syncing = false;
    showCurrent();
}

void TemplateDesignerWindow::canvasSelected()
{
    if (m_syncing)
        return;
    // The list shows the current box's entry; an icon or an empty selection has none.
    const QString current = m_canvas->currentItem();
    const DesignItem* box = m_document.item(current);
    const QList<QListWidgetItem*> entries = box && !TemplateDesign::isIcon(*box)
                                                ? m_list->findItems(current, Qt::MatchExactly)
                                                : QList<QListWidgetItem*>{};
    QListWidgetItem* entry = entries.isEmpty() ? nullptr : entries.first();
    // An unticked entry stays chosen while the canvas has nothing selected.
    const bool keepHiddenEntry = current.isEmpty() && m_list->currentItem() &&
                                 !m_document.item(m_list->currentItem()->text())->visible;
    if (!keepHiddenEntry && m_list->currentItem() != entry) {
        m_syncing = true;
        m_list->setCurrentItem(entry);
        m_syncing = false;
    }
    showCurrent();
}

void TemplateDesignerWindow::showCurrent()
{
    const DesignItem* item = currentItem();
    m_bar->setGeometryEnabled(item != nullptr);
    if (item)
        m_bar->showGeometry(item->box);
    else
        m_bar->clearGeometry();
    const DesignItem* box = selectedBox();
    // A drag changes only the box: the format controls are shown again only when their item
    // or its format differs.
    std::optional<DesignItem> format;
    if (box) {
        format = *box;
        format->box = QRect();
    }
    // Example: a drag changes only the box rectangle, which is blanked in both copies. The copies
    // then compare equal, and the format controls are not filled again.
    if (format == m_shownFormat)
        return;
    m_shownFormat = format;
    m_bar->setFormatEnabled(box != nullptr);
    if (box)
        m_bar->showFormat(*box);
    else
        m_bar->clearFormat();
}

void TemplateDesignerWindow::itemsChanged(const QStringList& names)
{
    // Sets the ticks of the named items to match the document, for example after an undo.
    // m_syncing keeps listTicked from recording them again.
    m_syncing = true;
    for (const QString& name : names) {
        const DesignItem* box = m_document.item(name);
        const QList<QListWidgetItem*> entries = m_list->findItems(name, Qt::MatchExactly);
        if (box && !entries.isEmpty())
            entries.first()->setCheckState(box->visible ? Qt::Checked : Qt::Unchecked);
    }
    m_syncing = false;
    showCurrent();
}

QStringList TemplateDesignerWindow::formatTargets() const
{
    const DesignItem* current = selectedBox();
    if (!current)
        return {};
    // A hidden box is not on the canvas, so it is formatted alone. For a visible box, every
    // selected non-icon box is a target.
    if (!current->visible)
        return {current->name};
    QStringList names;
    for (const QString& name : m_canvas->selection())
        if (const DesignItem* box = m_document.item(name); box && !TemplateDesign::isIcon(*box))
            names << name;
    return names;
}

void TemplateDesignerWindow::changeFormatTargets(const QString& description,
                                                 const std::function<void(DesignItem&)>& edit)
{
    // Each target is copied, changed by `edit` and passed back in one document call, so a change
    // applied to several boxes is a single undo step.
    QList<DesignItem> changed;
    for (const QString& name : formatTargets()) {
        changed << *m_document.item(name);
        edit(changed.last());
    }
    if (!changed.isEmpty())
        m_document.change(description, changed);
}

void TemplateDesignerWindow::chooseFamily()
{
    const QString family = m_bar->familyText();
    if (family.isEmpty() || formatTargets().isEmpty())
        return;
    changeFormatTargets(QStringLiteral("字体"), [&family](DesignItem& box) { box.font.family = family; });
    // The most recent font comes first. Example: with recent fonts A, B, C, choosing C gives C, A,
    // B; a family not yet listed is simply put in front.
    m_recentFonts.removeAll(family);
    m_recentFonts.prepend(family);
    showRecentFonts();
}

void TemplateDesignerWindow::chooseSize()
{
    const std::optional<int> size = DesignerRules::fontSize(m_bar->sizeText());
    // A size DesignerRules cannot read is ignored, and no undo step is recorded.
    if (!size)
        return;
    changeFormatTargets(QStringLiteral("大小"), [&size](DesignItem& box) { box.font.pointSize = *size; });
}

void TemplateDesignerWindow::writeItemFormat()
{
    const DesignItem* entryBox = selectedBox();
    if (!entryBox)
        return;
    // The other selected boxes take only the controls the user changed, never the tab order.
    const QString entryName = entryBox->name;
    // `before` is the current box's format as stored and `after` is what the bar shows.
    // ItemFormatRules::carried passes to each other box only what differs between the two.
    const ItemFormat before = ItemFormatRules::read(*entryBox);
    const ItemFormat after = m_bar->format();
    changeFormatTargets(QStringLiteral("格式"), [&](DesignItem& box) {
        const ItemFormat format = box.name == entryName
                                      ? after
                                      : ItemFormatRules::carried(before, after, ItemFormatRules::read(box));
        box = ItemFormatRules::write(box, format);
    });
}

void TemplateDesignerWindow::growSelectedEntry()
{
    // Shift+Down from the list first gives the selected entry's box the focus, then makes it 1
    // pixel higher.
    const DesignItem* entryBox = selectedBox();
    if (FrameWidget* frame = entryBox ? m_canvas->frameOf(entryBox->name) : nullptr;
        frame && !frame->hasFocus())
        frame->setFocus();
    // Grows every selected box by one pixel of height, not only the entry's box.
    if (!m_canvas->selection().isEmpty())
        m_canvas->resizeSelection(0, 1);
}

void TemplateDesignerWindow::spin(int number, int step)
{
    // The tab order belongs to the current box; the four boxes to what they show.
    if (!(number == 5 ? selectedBox() : currentItem()))
        return;
    QLineEdit* edit = m_bar->edit(number);
    const std::optional<int> value = DesignerRules::spun(edit->text(), step);
    // A step that is unreadable, or a tab order outside 0 to kMaxTabOrder, is dropped and leaves
    // the text box unchanged.
    if (!value || (number == 5 && (*value < 0 || *value > ComTag::kMaxTabOrder)))
        return;
    edit->setText(QString::number(*value));
    applyNumber(number);
}

void TemplateDesignerWindow::applyNumber(int number)
{
    // The tab order is part of the item format, so it is written together with the rest of the
    // bar's format.
    if (number == 5) {
        writeItemFormat();
        return;
    }
    const DesignItem* target = currentItem();
    bool ok = false;
    const int value = m_bar->edit(number)->text().toInt(&ok);
    // Text that is not a whole number is ignored, the same as having no current item.
    if (!target || !ok)
        return;
    DesignItem changed = *target;
    // Typed numbers stay within what a template may hold (a 10 m sheet).
    constexpr int limit = WaybillTemplate::kMaxBoxPx;
    // Example: a typed width of 0 is stored as 1, and any value beyond kMaxBoxPx as kMaxBoxPx.
    // Left and top may go as far below zero as above.
    switch (number) {
    case 1:
        changed.box.moveLeft(qBound(-limit, value, limit));
        break;
    case 2:
        changed.box.moveTop(qBound(-limit, value, limit));
        break;
    case 3:
        changed.box.setWidth(qBound(1, value, limit));
        break;
    case 4:
        changed.box.setHeight(qBound(1, value, limit));
        break;
    default:
        return;
    }
    // Numbers 1 and 2 are recorded as a move, 3 and 4 as a resize.
    m_document.change(number <= 2 ? QStringLiteral("移动") : QStringLiteral("调整大小"), {changed});
}

bool TemplateDesignerWindow::save()
{
    // An unloaded designer never writes, so an empty item list cannot replace the stored layout.
    if (!m_loaded)
        return false;
    const bool stored = TemplateDesign::save(m_context.data()->main(), m_templateName, m_document.items(),
                                             m_context.currentUserCode());
    if (stored) {
        // markSaved makes isModified false until the next change, so closing no longer asks to
        // save.
        m_document.markSaved();
        m_saved = true;
    }
    showTip(TipKind::Asterisk, stored ? TemplateDesign::kSaved : TemplateDesign::kNotSaved);
    return stored;
}

void TemplateDesignerWindow::testPrint()
{
    std::optional<WaybillTemplate> found;
    try {
        // The template row is read again here, but the boxes printed are the document's current
        // items, whether saved or not.
        found = TemplateStore(m_context.data()->main()).readByName(m_templateName);
    } catch (const std::exception& e) {
        qWarning().noquote() << "layout designer: template not read:" << e.what();
    }
    if (!found) {
        showTip(TipKind::Asterisk, QStringLiteral("快递模板【%1】不存在").arg(m_templateName));
        return;
    }
    const WaybillReport page = CalibrationPage::build(*found, m_document.items());
    ReportPreviewWindow preview(page.renderer(), &m_context.data()->config(), kLayoutKey, this);
    // The form image is laid under the calibration page so the printed boxes can be compared with
    // the form.
    preview.setUnderlay(m_image);
    preview.exec();
}

bool TemplateDesignerWindow::confirmClose()
{
    if (!m_document.isModified())
        return true;
    switch (showSaveQuestion(kSaveQuestion)) {
    case TipWindow::SaveChoice::Save:
        // The result of the save decides, so a failed save keeps the window open.
        return save();
    case TipWindow::SaveChoice::Discard:
        return true;
    case TipWindow::SaveChoice::Cancel:
        break;
    }
    return false;
}

void TemplateDesignerWindow::reject()
{
    if (!confirmClose())
        return;
    // The layout is stored only after closing is confirmed; a cancelled close leaves it untouched.
    storeLayout();
    QDialog::reject();
}

void TemplateDesignerWindow::closeEvent(QCloseEvent* event)
{
    // The close box takes the same way as "关闭": reject() asks and hides the dialog.
    event->ignore();
    reject();
}

} // namespace parvel
