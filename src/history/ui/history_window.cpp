/*
 * Builds the history window: a tool bar, a date-window list on the left, a paged grid with a fixed
 * footer row under it, and a button panel at the bottom. The first show restores the stored
 * layout, lists the selected date window and enables buttons from the user's rights. Every listing
 * goes through fillHistoryGrid, which opens a HistoryListing, loads it into the model and lets
 * DeferredLength finish a provisional count later. Opener setters may come before or after the
 * first show, because both paths recompute each opener button from its right and whether an opener
 * is set.
 */
#include "history/ui/history_window.h"

#include "db/data_module.h"
#include "db/database.h"
#include "history/history_columns.h"
#include "history/history_export.h"
#include "history/ui/history_list_model.h"
#include "history/ui/waybill_search_dialog.h"
#include "history/waybill_removal.h"
#include "history/waybill_sign_off.h"
#include "report/ui/report_preview_window.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/deferred_length.h"
#include "shell/ui/dialog_inputs.h"
#include "shell/ui/failure_tip.h"
#include "shell/ui/frozen_columns.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/main_window.h"
#include "shell/ui/row_band_delegate.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/tool_bar.h"
#include "waybill/template_store.h"
#include "waybill/waybill_report_builder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtDebug>

namespace parvel {
namespace {

// Module name under which hasRight looks up this window's permissions.
const QString kModule = QStringLiteral("快递");
// The sign button's caption doubles as its state: toggleSignOff compares it with kSignCaption to
// choose between signing and unsigning.
const QString kSignCaption = QStringLiteral("确认签收");
const QString kUnsignCaption = QStringLiteral("取消签收");
// The printer last chosen for waybills is remembered under this key.
const QString kWaybillPrinterKey = QStringLiteral("KDD");
// Layout slot holding the index of the selected date window.
constexpr int kDateWindowSlot = 96;
// 行号 and 流水号.
constexpr int kFrozenColumns = 2;
// Layout slot holding whether the date-window list is shown.
constexpr int kListToggleSlot = 0;

QSet<int> checkColumns()
{
    QSet<int> columns;
    for (int c = HistoryColumns::kFirstCheck; c <= HistoryColumns::kLastCheck; ++c)
        columns << c;
    return columns;
}

// Copies each column group's caption and first/last column range into the form the header menu
// takes.
QList<ColumnHeaderMenu::Group> menuGroups()
{
    QList<ColumnHeaderMenu::Group> groups;
    for (const HistoryColumns::Group& group : HistoryColumns::groups())
        groups << ColumnHeaderMenu::Group{group.caption, group.first, group.last};
    return groups;
}

} // namespace

// Only builds widgets; the layout, the listing and the rights wait for the first show.
HistoryWindow::HistoryWindow(AppContext& context, MainWindow* frame)
    : ChildWindow(QStringLiteral("Flskdd"), layoutKey(), context, frame)
{
    m_toolBar = new ToolBar(this);
    m_open = m_toolBar->addTool(QStringLiteral("SpeedButton1"), QStringLiteral("打开"));
    m_delete = m_toolBar->addTool(QStringLiteral("SpeedButton2"), QStringLiteral("删除"));
    m_sign = m_toolBar->addTool(QStringLiteral("SpeedButton3"), kSignCaption);
    m_track = m_toolBar->addTool(QStringLiteral("SpeedButton4"), QStringLiteral("快递跟踪"));
    m_batchTrack = m_toolBar->addTool(QStringLiteral("SpeedButton5"), QStringLiteral("批量跟踪"));
    m_sms = m_toolBar->addTool(QStringLiteral("SpeedButton6"), QStringLiteral("发送短信"));
    m_print = m_toolBar->addTool(QStringLiteral("SpeedButton7"), QStringLiteral("打印"));
    m_import = m_toolBar->addTool(QStringLiteral("SpeedButton8"), QStringLiteral("导入"));
    m_export = m_toolBar->addTool(QStringLiteral("SpeedButton9"), QStringLiteral("导出"));
    m_find = m_toolBar->addTool(QStringLiteral("SpeedButton10"), QStringLiteral("查找"));
    m_listToggle = m_toolBar->addTool(QStringLiteral("SpeedButton11"), QStringLiteral("检索"));
    m_close = m_toolBar->addTool(QStringLiteral("SpeedButton12"), QStringLiteral("关闭"));
    // Checked by default so the list shows unless the stored layout says otherwise; toggling
    // re-lays the window through placeList.
    m_listToggle->setCheckable(true);
    m_listToggle->setChecked(true);
    // Text messages have no service behind them.
    m_sms->setEnabled(false);
    connect(m_open, &QToolButton::clicked, this, &HistoryWindow::openCurrent);
    connect(m_delete, &QToolButton::clicked, this, &HistoryWindow::deleteCurrent);
    connect(m_sign, &QToolButton::clicked, this, &HistoryWindow::toggleSignOff);
    // The three dialog buttons go through runGridAction so a provisional row count is completed
    // before a dialog walks the rows.
    connect(m_track, &QToolButton::clicked, this, [this] { runGridAction(m_openTracking); });
    connect(m_batchTrack, &QToolButton::clicked, this, [this] { runGridAction(m_openBatchTracking); });
    connect(m_import, &QToolButton::clicked, this, [this] { runGridAction(m_openImport); });
    connect(m_print, &QToolButton::clicked, this, &HistoryWindow::reprintCurrent);
    connect(m_export, &QToolButton::clicked, this, &HistoryWindow::exportList);
    connect(m_find, &QToolButton::clicked, this, &HistoryWindow::search);
    connect(m_listToggle, &QToolButton::toggled, this, &HistoryWindow::placeList);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->addItems(HistoryFilter::dateWindowCaptions());
    m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemClicked, this, &HistoryWindow::refreshDateWindow);

    // The grid is built before the footer, which connects to the grid's header and scroll bar.
    buildGrid();
    buildFooter();

    m_panel = new ButtonPanel(this);
    m_listPrint = m_panel->addButton(QStringLiteral("DY"), QStringLiteral("打 印(P)"));
    m_quit = m_panel->addButton(QStringLiteral("TC"), QStringLiteral("退出(Q)"));
    m_panel->placeAtRight({m_listPrint, m_quit});
    // The list printing window comes later; until then the list is not printed.
    m_listPrint->setEnabled(false);
    connect(m_quit, &QPushButton::clicked, this, &QWidget::close);
    for (const char* keys : {"Ctrl+P", "Ctrl+F1"})
        onShortcut(this, QKeySequence(QString::fromLatin1(keys)), [this] { m_listPrint->click(); });
    for (const char* keys : {"Ctrl+Q", "Ctrl+F2"})
        onShortcut(this, QKeySequence(QString::fromLatin1(keys)), &QWidget::close);

    // Leaves room for the whole tool bar, the panel and about 160 scaled pixels of grid between
    // them.
    setMinimumSize(m_toolBar->sizeHint().width(),
                   m_toolBar->sizeHint().height() + scaleToScreen(160) + m_panel->height());
    resize(qMax(900, m_toolBar->sizeHint().width()), 520);
}

HistoryWindow::~HistoryWindow() = default;

// The model is owned by the grid; DeferredLength follows it to finish provisional counts.
void HistoryWindow::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_model = new HistoryListModel(m_grid);
    m_grid->setModel(m_model);
    m_wholeLength = new DeferredLength(m_model, m_grid);
    setUpListGrid(m_grid, checkColumns());
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Design widths come from the font; restoreLayout hands the same widths to
    // restoreColumnWidths.
    const QList<int> widths = HistoryColumns::designWidths(m_grid->fontMetrics());
    for (int c = 0; c < widths.size(); ++c)
        m_grid->setColumnWidth(c, widths.at(c));
    // The row number and the serial stay in view while the grid scrolls sideways.
    new FrozenColumns(m_grid, kFrozenColumns);
    // Every current-cell change updates the sign caption and the model's highlighted row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &HistoryWindow::gridClick);
    connect(m_grid, &QTableView::doubleClicked, this, &HistoryWindow::openCurrent);
    // Said after the painting that found it, not inside it.
    connect(
        m_model, &HistoryListModel::readFailed, this,
        [](const QString& message) { showTip(TipKind::Asterisk, message); }, Qt::QueuedConnection);
}

// The fixed footer row under the grid: one empty row that follows the grid's columns and
// their scrolling.
void HistoryWindow::buildFooter()
{
    m_footer = new QTableView(this);
    m_footer->setObjectName(QStringLiteral("Footer"));
    // One row over the same kCount columns as the grid, so syncFooter can copy column by column.
    m_footer->setModel(new QStandardItemModel(1, HistoryColumns::kCount, m_footer));
    m_footer->horizontalHeader()->hide();
    m_footer->verticalHeader()->hide();
    m_footer->verticalHeader()->setDefaultSectionSize(22);
    m_footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_footer->setSelectionMode(QAbstractItemView::NoSelection);
    m_footer->setFocusPolicy(Qt::NoFocus);
    // Column resizes and scroll range changes copy widths, hidden state and position again; plain
    // scrolling only forwards the value.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &HistoryWindow::syncFooter);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &HistoryWindow::syncFooter);
    syncFooter();
    // Its first columns stay in view with the grid's.
    new FrozenColumns(m_footer, kFrozenColumns);
}

// The range is set before the value so the value is not clamped to a stale range.
void HistoryWindow::syncFooter()
{
    for (int c = 0; c < HistoryColumns::kCount; ++c) {
        m_footer->setColumnHidden(c, m_grid->isColumnHidden(c));
        m_footer->setColumnWidth(c, m_grid->columnWidth(c));
    }
    m_footer->horizontalScrollBar()->setRange(m_grid->horizontalScrollBar()->minimum(),
                                              m_grid->horizontalScrollBar()->maximum());
    m_footer->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value());
}

// A button that opens another window is usable only when the user has the right and an opener is
// set.
void HistoryWindow::setOpener(QToolButton* button, bool allowed, bool wired)
{
    button->setEnabled(allowed && wired);
}

void HistoryWindow::setWaybillOpener(SerialAction open)
{
    m_openWaybill = std::move(open);
    setOpener(m_open, m_rights[2], bool(m_openWaybill));
}

void HistoryWindow::setTrackingOpener(GridAction open)
{
    m_openTracking = std::move(open);
    setOpener(m_track, m_rights[5], bool(m_openTracking));
}

void HistoryWindow::setBatchTrackingOpener(GridAction open)
{
    m_openBatchTracking = std::move(open);
    setOpener(m_batchTrack, m_rights[5], bool(m_openBatchTracking));
}

void HistoryWindow::setImportOpener(GridAction open)
{
    m_openImport = std::move(open);
    setOpener(m_import, m_rights[6], bool(m_openImport));
}

// Reads rights 1 to 6 from the user's permissions: 2 opens, 4 deletes, 5 covers signing and both
// tracking buttons, 6 covers print, import and export. Until this runs every right is false.
void HistoryWindow::applyRights()
{
    for (int n = 1; n <= 6; ++n)
        m_rights[n] = hasRight(context().permissions(), kModule, layoutKey(), n);
    setOpener(m_open, m_rights[2], bool(m_openWaybill));
    m_delete->setEnabled(m_rights[4]);
    m_sign->setEnabled(m_rights[5]);
    setOpener(m_track, m_rights[5], bool(m_openTracking));
    setOpener(m_batchTrack, m_rights[5], bool(m_openBatchTracking));
    m_print->setEnabled(m_rights[6]);
    setOpener(m_import, m_rights[6], bool(m_openImport));
    m_export->setEnabled(m_rights[6]);
}

// The layout is restored before the column menu, placeList and refreshDateWindow, so they see the
// stored toggle and date window.
void HistoryWindow::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    restoreLayout();
    m_columnMenu =
        new ColumnHeaderMenu(m_grid, LayoutStore(context().data()->config()), layoutKey(), menuGroups());
    // Needed even when the toggle kept its state, since setChecked then emits nothing and no
    // layout would run.
    placeList();
    refreshDateWindow();
    applyRights();
}

// A failure is only logged and the window keeps its defaults; ensureLayoutRow makes sure a row
// exists before it is read.
void HistoryWindow::restoreLayout()
{
    try {
        const LayoutStore store(context().data()->config());
        store.ensureLayoutRow(layoutKey());
        const LayoutRow row = store.read(layoutKey());
        // Clamped to the list: with, say, 5 captions a stored 9 selects index 4. Only a stored "0"
        // in the toggle slot hides the list.
        m_list->setCurrentRow(qBound(0, row.slotInt(kDateWindowSlot, 0), m_list->count() - 1));
        m_listToggle->setChecked(row.slot(kListToggleSlot).trimmed() != QStringLiteral("0"));
        restoreColumnWidths(m_grid, row, HistoryColumns::designWidths(m_grid->fontMetrics()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "history list: layout not read:" << e.what();
    }
    // Runs after a failure too, so the footer follows the grid's current widths.
    syncFooter();
}

// The stored row is read first and only this window's slots are changed before writing it back;
// failures are logged, not shown.
void HistoryWindow::storeLayout()
{
    try {
        const LayoutStore store(context().data()->config());
        LayoutRow row = store.read(layoutKey());
        row.setSlot(kDateWindowSlot, m_list->currentRow());
        row.setSlotBool(kListToggleSlot, m_listToggle->isChecked());
        storeColumnWidths(m_grid, row);
        store.write(row);
    } catch (const std::exception& e) {
        qWarning().noquote() << "history list: layout not stored:" << e.what();
    }
}

// Passes no event so resizeEvent skips the base class and just lays the children out at the
// current size.
void HistoryWindow::placeList()
{
    m_list->setVisible(m_listToggle->isChecked());
    resizeEvent(nullptr);
}

// Tool bar on top, panel at the bottom, list then grid with a 24-pixel footer between. With width
// 900 and the list shown, the grid starts at x 108 and is 788 wide; floors of 40 and 80 keep tiny
// sizes positive.
void HistoryWindow::resizeEvent(QResizeEvent* event)
{
    if (event)
        ChildWindow::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_toolBar->setGeometry(0, 0, w, m_toolBar->sizeHint().height());
    m_panel->setGeometry(0, h - m_panel->height(), w, m_panel->height());
    const int top = m_toolBar->geometry().bottom() + 2;
    const int bottom = m_panel->y() - 4;
    const int listWidth = m_listToggle->isChecked() ? kListWidth : 0;
    m_list->setGeometry(4, top, listWidth, qMax(40, bottom - top));
    const int left = 4 + listWidth + (listWidth > 0 ? 4 : 0);
    const int footerHeight = 24;
    const int gridWidth = qMax(80, w - left - 4);
    m_grid->setGeometry(left, top, gridWidth, qMax(40, bottom - top - footerHeight));
    m_footer->setGeometry(left, m_grid->geometry().bottom() + 1, gridWidth, footerHeight);
}

void HistoryWindow::refreshDateWindow()
{
    fillHistoryGrid(HistoryFilter::dateWindow(qMax(0, m_list->currentRow()), QDate::currentDate()));
}

// If opening the listing fails, a tip is shown and the grid keeps its previous listing. On success
// the old pending whole-length count is cancelled before the new listing is loaded.
void HistoryWindow::fillHistoryGrid(const HistoryFilter& filter)
{
    QProgressBar* progress = frame() ? frame()->progressBar() : nullptr;
    if (progress) {
        // Busy while the listing is counted; its rows come as the grid shows them.
        progress->setRange(0, 0);
        // Lets the busy bar paint before the count blocks, holding back user input so no other
        // action starts meanwhile.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    auto listing = std::make_shared<HistoryListing>(context().data()->main(), filter);
    HistoryListing::Opening opening;
    bool counted = true;
    try {
        opening = listing->open();
    } catch (const std::exception& e) {
        counted = false;
        showFailureTip(QStringLiteral("历史快递单读取不成功"), "history list: not read", e);
    }
    if (counted) {
        m_wholeLength->cancel();
        m_model->load(listing, opening.counted, opening.complete);
        if (!opening.complete)
            m_wholeLength->follow([listing] { return listing->count(); });
        // First row, current column kept but never column 0 (an unset column -1 also becomes 1).
        m_grid->setCurrentIndex(m_model->index(0, qMax(1, m_grid->currentIndex().column())));
    }
    if (progress) {
        progress->setRange(0, 100);
        progress->setValue(0);
    }
    // Runs on failure too, so the sign caption matches the current row.
    gridClick();
}

int HistoryWindow::rowCount() const
{
    return m_model->listedCount();
}

// Only listed rows count; the empty row of an empty listing gives -1.
int HistoryWindow::currentRow() const
{
    const int row = m_grid->currentIndex().row();
    return row >= 0 && row < m_model->listedCount() ? row : -1;
}

QString HistoryWindow::cell(int row, int column) const
{
    return m_model->cell(row, column);
}

// A dialog may set the signed column of the current row, so the caption is recomputed.
void HistoryWindow::setCell(int row, int column, const QString& text)
{
    m_model->setCell(row, column, text);
    if (row == currentRow())
        gridClick();
}

// 0 means no waybill; the four row actions below return early on it.
int HistoryWindow::currentSerial() const
{
    const int row = currentRow();
    return row < 0 ? 0 : m_model->serial(row);
}

// Signed when the signed column holds signedText(), and then the button offers to unsign. The
// model gets the raw view row, even -1, for highlighting.
void HistoryWindow::gridClick()
{
    const int row = currentRow();
    const bool isSigned = row >= 0 && cell(row, HistoryColumns::kSigned) == HistoryColumns::signedText();
    m_sign->setText(isSigned ? kUnsignCaption : kSignCaption);
    m_model->setCurrentRow(m_grid->currentIndex().row());
}

// Also reached by double-click, so it checks that the open button is enabled, which carries the
// user's right.
void HistoryWindow::openCurrent()
{
    const int serial = currentSerial();
    if (serial == 0 || !m_openWaybill || !m_open->isEnabled())
        return;
    context().setOpenedFrom(QStringLiteral("JYLC_CK"));
    m_openWaybill(serial);
}

// A false result means no waybill had that serial; the list is read again then too, but not after
// an exception.
void HistoryWindow::deleteCurrent()
{
    const int serial = currentSerial();
    if (serial == 0 || !showTip(TipKind::Question, QStringLiteral("数据删除后不能恢复，请确认删除")))
        return;
    try {
        if (!WaybillRemoval(context().data()->main()).remove(serial))
            showTip(TipKind::Asterisk, QStringLiteral("流水号【%1】的快递单不存在").arg(serial));
    } catch (const std::exception& e) {
        showFailureTip(QStringLiteral("删除不成功"), "history list: waybill not deleted", e);
        return;
    }
    refreshDateWindow();
}

// Signing writes the time signNow returns and the signed text into the row; an invalid time means
// not found. Unsigning clears both. The cells are set in the model by serial, so the change shows
// without listing again.
void HistoryWindow::toggleSignOff()
{
    // Taken with the serial before any dialog, so setCell targets the row the serial came from.
    const int row = currentRow();
    const int serial = currentSerial();
    if (serial == 0)
        return;
    const bool signing = m_sign->text() == kSignCaption;
    if (!showTip(TipKind::Question, signing ? QStringLiteral("您确认要签收当前单据吗?")
                                            : QStringLiteral("您确认要取消签收当前单据吗?")))
        return;
    const WaybillSignOff signOff(context().data()->main());
    bool found = false;
    try {
        if (signing) {
            const QDateTime written = signOff.signNow(serial);
            found = written.isValid();
            if (found) {
                setCell(row, HistoryColumns::kSignTime,
                        written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                setCell(row, HistoryColumns::kSigned, HistoryColumns::signedText());
            }
        } else {
            found = signOff.unsign(serial);
            if (found) {
                setCell(row, HistoryColumns::kSignTime, QString());
                setCell(row, HistoryColumns::kSigned, QString());
            }
        }
        if (!found)
            showTip(TipKind::Asterisk, QStringLiteral("流水号【%1】的快递单不存在").arg(serial));
    } catch (const std::exception& e) {
        showFailureTip(signing ? QStringLiteral("签收不成功") : QStringLiteral("取消签收不成功"),
                       "history list: sign-off not written", e);
    }
    gridClick();
}

// A null report carries its reason in error, shown as a tip; the preview runs modally on the
// stack.
void HistoryWindow::reprintCurrent()
{
    const int serial = currentSerial();
    if (serial == 0)
        return;
    QString error;
    std::optional<WaybillReport> report;
    try {
        report = WaybillReportBuilder(context().data()->main()).buildSaved(serial, &error);
    } catch (const std::exception& e) {
        showFailureTip(QStringLiteral("快递单读取不成功"), "history list: waybill not read for reprint", e);
        return;
    }
    if (!report) {
        showTip(TipKind::Asterisk, error);
        return;
    }
    ReportPreviewWindow preview(report->renderer(), &context().data()->config(), kWaybillPrinterKey, this);
    preview.exec();
}

// Nothing happens before a first listing; only columns with a nonzero width are exported, each at
// its grid width.
void HistoryWindow::exportList()
{
    const HistoryListing* listing = m_model->listing();
    if (!listing)
        return;
    const QString suggested = QDir::home().filePath(windowTitle() + QStringLiteral("_导出到Excel.xlsx"));
    const QString dialogName = QStringLiteral("ExportDialog");
    QString path = m_chooseFile ? m_chooseFile(suggested)
                                : chooseFileToSave(this, dialogName, QStringLiteral("请输入要保存的文件"),
                                                   QStringLiteral("Microsoft Excel (*.xlsx)"), suggested);
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    // Forces the suffix: "list.csv" becomes "list.xlsx" in the same folder.
    path = chosen.dir().filePath(chosen.completeBaseName() + QStringLiteral(".xlsx"));
    QList<HistoryExport::Column> columns;
    for (int c = 0; c < HistoryColumns::kCount; ++c)
        if (columnWidth(m_grid, c) > 0)
            columns << HistoryExport::Column{c, columnWidth(m_grid, c)};
    QProgressBar* progress = frame() ? frame()->progressBar() : nullptr;
    // The range is reset each step, at least 1 so a total of 0 does not turn the bar busy.
    const auto step = [progress](int written, int total) {
        if (!progress)
            return;
        progress->setRange(0, qMax(1, total));
        progress->setValue(written);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString error;
    bool written = false;
    try {
        written = HistoryExport(*listing, columns).write(path, step, &error);
    } catch (const std::exception& e) {
        error = loggedFailure(QStringLiteral("导出不成功"), "history list: export failed", e);
    }
    if (progress) {
        progress->setRange(0, 100);
        progress->setValue(0);
    }
    showTip(TipKind::Asterisk, written ? QStringLiteral("导出成功") : error);
}

// If template names cannot be read, the dialog opens with none; an accepted dialog lists its
// filter.
void HistoryWindow::search()
{
    QStringList names;
    try {
        for (const TemplateListRow& row : TemplateStore(context().data()->main()).listTemplates())
            names << row.name;
    } catch (const std::exception& e) {
        qWarning().noquote() << "template names not read:" << e.what();
    }
    WaybillSearchDialog dialog(names, this);
    if (dialog.exec() == QDialog::Accepted)
        fillHistoryGrid(dialog.filter());
}

void HistoryWindow::runGridAction(const GridAction& action)
{
    // The dialogs walk the grid's rows: all of them, not a provisional part.
    m_wholeLength->complete();
    if (action)
        action(*this);
}

} // namespace parvel
