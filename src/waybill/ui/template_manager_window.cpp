/*
 * Runs the template list window: a tool bar, a grid backed by TemplateListModel, and a bottom
 * button panel laid out by hand in resizeEvent(). The first show loads the saved column widths and
 * the list. Every later change, whether add, edit, delete, import, the designer or a failed mark
 * write, ends in refreshTemplateList(), which reloads rows from the template store and restores
 * the current row. The 常用/停用 marks go from a tool button or a ticked box through the model's
 * setData() and markToggled() into writeMark(), which stores them. gridClick() keeps the two
 * toggle captions in step with the current row, and the toggles read those captions to decide
 * which way to set the mark.
 */
#include "waybill/ui/template_manager_window.h"

#include "common/screen_metrics.h"
#include "db/data_module.h"
#include "db/database.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/dialog_inputs.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/main_window.h"
#include "shell/ui/row_band_delegate.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/tool_bar.h"
#include "waybill/template_file.h"
#include "waybill/template_manager.h"
#include "waybill/template_store.h"
#include "waybill/template_transfer.h"
#include "waybill/ui/offset_dialog.h"
#include "waybill/ui/template_dialog.h"
#include "waybill/ui/template_list_model.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

// These aliases let the window name the two check columns without spelling out the model's enum
// each time.
constexpr int kUsuallyColumn = TemplateListModel::Usually;
constexpr int kStopColumn = TemplateListModel::Stop;
// The default widths follow the model's four columns in order. They are applied at build time and
// are the fallback when no layout has been stored.
const QVector<int> kDesignWidths{40, 260, 80, 80};
// The filter offers template files by their suffix first, then all files. It is shared by the
// import and export dialogs.
const QString kTemplateFileFilter =
    QStringLiteral("快递模板文件 (*.%1);;所有文件 (*)").arg(TemplateFile::kFileSuffix);

} // namespace

TemplateManagerWindow::TemplateManagerWindow(AppContext& context, MainWindow* frame)
    : ChildWindow(kWindowClass, TemplateManager::kWindowCaption, context, frame)
{
    // The tools are added in display order. The object names are the keys the tool bar is
    // addressed by.
    m_toolBar = new ToolBar(this);
    m_add = m_toolBar->addTool(QStringLiteral("SpeedButton1"), QStringLiteral("新增"));
    m_edit = m_toolBar->addTool(QStringLiteral("SpeedButton2"), QStringLiteral("编辑"));
    m_delete = m_toolBar->addTool(QStringLiteral("SpeedButton3"), QStringLiteral("删除"));
    m_usually = m_toolBar->addTool(QStringLiteral("SpeedButton4"), QStringLiteral("设为常用"));
    m_stop = m_toolBar->addTool(QStringLiteral("SpeedButton5"), QStringLiteral("设为停用"));
    m_import = m_toolBar->addTool(QStringLiteral("SpeedButton6"), QStringLiteral("模板导入"));
    m_export = m_toolBar->addTool(QStringLiteral("SpeedButton7"), QStringLiteral("模板导出"));
    m_design = m_toolBar->addTool(QStringLiteral("SpeedButton9"), QStringLiteral("设计模板"));
    // This button is kept only as a local, because its handler is a lambda and nothing else
    // touches it afterwards.
    QToolButton* offset = m_toolBar->addTool(QStringLiteral("SpeedButton12"), QStringLiteral("整体偏移"));
    m_find = m_toolBar->addTool(QStringLiteral("SpeedButton10"), QStringLiteral("查找"));
    m_close = m_toolBar->addTool(QStringLiteral("SpeedButton11"), QStringLiteral("关闭"));
    // The designer button stays disabled until setDesignerOpener() supplies an opener.
    m_design->setEnabled(false);
    connect(m_add, &QToolButton::clicked, this, &TemplateManagerWindow::addTemplate);
    connect(m_edit, &QToolButton::clicked, this, &TemplateManagerWindow::editTemplate);
    connect(m_delete, &QToolButton::clicked, this, &TemplateManagerWindow::deleteTemplate);
    connect(m_usually, &QToolButton::clicked, this, &TemplateManagerWindow::toggleFrequentlyUsed);
    connect(m_stop, &QToolButton::clicked, this, &TemplateManagerWindow::toggleDisabled);
    connect(m_import, &QToolButton::clicked, this, &TemplateManagerWindow::importTemplate);
    connect(m_export, &QToolButton::clicked, this, &TemplateManagerWindow::exportTemplate);
    connect(m_design, &QToolButton::clicked, this, &TemplateManagerWindow::openDesigner);
    connect(m_find, &QToolButton::clicked, this, &TemplateManagerWindow::findTemplate);
    // Offsets can be set before any waybill is entered: the dialog opens on the current row.
    connect(offset, &QToolButton::clicked, this, [this] {
        // The dialog gets the current row's name, which is empty when the list has no templates.
        OffsetDialog dialog(this->context(), currentName(), this);
        dialog.exec();
    });
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);

    // The grid must exist before the panel is placed, because resizeEvent() positions all three.
    buildGrid();

    m_panel = new ButtonPanel(this);
    m_print = m_panel->addButton(QStringLiteral("DY"), QStringLiteral("打 印(P)"));
    m_quit = m_panel->addButton(QStringLiteral("TC"), QStringLiteral("退出(Q)"));
    m_panel->placeAtRight({m_print, m_quit});
    // The list has no print layout of its own.
    m_print->setEnabled(false);
    connect(m_quit, &QPushButton::clicked, this, &QWidget::close);
    // WidgetWithChildrenShortcut limits Ctrl+Q to this window and its children, so it does not
    // close other windows in the frame.
    auto* quitKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    quitKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(quitKey, &QShortcut::activated, this, &QWidget::close);

    // Smallest usable: every tool in reach, a few rows of the list, the bottom buttons apart.
    setMinimumSize(m_toolBar->sizeHint().width(),
                   m_toolBar->sizeHint().height() + scaleToScreen(120) + m_panel->height());
    // This is only the starting size. resizeEvent() lays everything out from whatever size the
    // window gets.
    resize(760, 480);
}

void TemplateManagerWindow::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    // The grid is the model's parent, so the model is deleted together with the grid.
    m_model = new TemplateListModel(m_grid);
    m_grid->setModel(m_model);
    // The two mark columns are passed on so the shared grid setup treats them as check columns.
    setUpListGrid(m_grid, {kUsuallyColumn, kStopColumn});
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int i = 0; i < kDesignWidths.size(); ++i)
        m_grid->setColumnWidth(i, kDesignWidths.at(i));
    // Every move of the current cell, by mouse or keyboard, updates the toggle captions.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TemplateManagerWindow::gridClick);
    connect(m_model, &TemplateListModel::markToggled, this, &TemplateManagerWindow::writeMark);
    // A double click on a check box column only toggles the box. Anywhere else on the row it opens
    // the edit dialog.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != kUsuallyColumn && index.column() != kStopColumn)
            editTemplate();
    });
}

void TemplateManagerWindow::setDesignerOpener(std::function<void(QWidget*)> open)
{
    m_openDesigner = std::move(open);
    // The designer button is enabled exactly when a non-empty opener is held, so clearing the
    // opener disables the button again.
    m_design->setEnabled(bool(m_openDesigner));
}

void TemplateManagerWindow::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    // The layout and list are loaded on the first show only. Showing the window again after it was
    // hidden keeps the current state.
    if (m_shown)
        return;
    m_shown = true;
    const LayoutStore store(context().data()->config());
    try {
        // The layout row is created if it is missing, so the read after it finds a row. Any
        // failure only logs, and the default widths stay.
        store.ensureLayoutRow(kLayoutKey);
        restoreColumnWidths(m_grid, store.read(kLayoutKey), kDesignWidths);
    } catch (const std::exception& e) {
        qWarning().noquote() << "template list: layout not read:" << e.what();
    }
    // The header menu is created even when reading the layout failed, using the same store and
    // key.
    m_columnMenu = new ColumnHeaderMenu(m_grid, store, kLayoutKey);
    refreshTemplateList();
    // The toggle captions are set once explicitly after the first fill.
    gridClick();
}

void TemplateManagerWindow::storeLayout()
{
    try {
        const LayoutStore store(context().data()->config());
        // The stored row is read first so that only the column widths in it are replaced before it
        // is written back.
        LayoutRow row = store.read(kLayoutKey);
        storeColumnWidths(m_grid, row);
        store.write(row);
    } catch (const std::exception& e) {
        qWarning().noquote() << "template list: layout not stored:" << e.what();
    }
}

void TemplateManagerWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int adjust = layoutMarginAdjust(context().configuration().layoutMargin());
    m_toolBar->setGeometry(0, 0, w, m_toolBar->sizeHint().height());
    m_panel->setGeometry(0, h - m_panel->height(), w, m_panel->height());
    // The grid starts 2 pixels under the tool bar and stops at least 2 pixels above the panel; the
    // margin setting can widen that gap.
    const int top = m_toolBar->geometry().bottom() + 2;
    const int bottom = m_panel->y() - qMax(2, scaleToScreen(adjust + 6));
    // The grid keeps a 6-pixel border on each side: a 760-wide window gives a grid 748 wide at x
    // 6. It never shrinks below 80 by 40.
    m_grid->setGeometry(6, top, qMax(80, w - 12), qMax(40, bottom - top));
}

void TemplateManagerWindow::refreshTemplateList(int selectCode)
{
    // The code to keep is taken before the reload, because setRows() resets the model and loses
    // the current index.
    const int keep = selectCode > 0 ? selectCode : currentCode();
    // The old row number is the fallback when the kept code is gone, for example after a delete.
    const int keepRow = qMax(0, m_grid->currentIndex().row());
    QList<TemplateListRow> rows;
    try {
        // If reading fails, the list is emptied and only the blank row shows.
        rows = TemplateStore(context().data()->main()).listTemplates();
    } catch (const std::exception& e) {
        qWarning().noquote() << "template list not read:" << e.what();
    }
    m_model->setRows(rows);
    if (!selectTemplate(keep))
        m_grid->setCurrentIndex(m_model->index(qMin(keepRow, m_model->rowCount() - 1), 1));
    // setCurrentIndex() does not emit currentChanged when the index happens to be equal, so the
    // captions are refreshed here anyway.
    gridClick();
}

bool TemplateManagerWindow::rowHasTemplate(int row) const
{
    return m_model->templateAt(row) != nullptr;
}

int TemplateManagerWindow::currentCode() const
{
    const TemplateListRow* row = m_model->templateAt(m_grid->currentIndex().row());
    // Codes start at 1, so 0 means there is no template. Callers test for a code greater than 0.
    return row ? row->code : 0;
}

QString TemplateManagerWindow::currentName() const
{
    const TemplateListRow* row = m_model->templateAt(m_grid->currentIndex().row());
    return row ? row->name : QString();
}

bool TemplateManagerWindow::selectTemplate(int code)
{
    // A code of 0 or less, or a code not in the list, leaves the current cell unchanged and
    // returns false.
    const int row = code > 0 ? m_model->rowOf(code) : -1;
    if (row < 0)
        return false;
    // The current column is kept but never set below 1, so selecting never lands on the row number
    // column.
    m_grid->setCurrentIndex(m_model->index(row, qMax(1, m_grid->currentIndex().column())));
    return true;
}

bool TemplateManagerWindow::currentTicked(int column) const
{
    const QModelIndex index = m_model->index(m_grid->currentIndex().row(), column);
    // The mark is read through the model's check-state role, which is its copy in memory, not the
    // database.
    return rowHasTemplate(index.row()) && index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TemplateManagerWindow::gridClick()
{
    // The caption says what a click will do. toggleFrequentlyUsed() and toggleDisabled() depend on
    // these exact texts.
    m_usually->setText(currentTicked(kUsuallyColumn) ? QStringLiteral("取消常用")
                                                     : QStringLiteral("设为常用"));
    m_stop->setText(currentTicked(kStopColumn) ? QStringLiteral("取消停用") : QStringLiteral("设为停用"));
}

void TemplateManagerWindow::writeMark(int row, int column, bool on)
{
    // The row is checked again because a refresh may have changed the list between the tick and
    // this call.
    if (!rowHasTemplate(row))
        return;
    const int code = m_model->templateAt(row)->code;
    bool written = false;
    try {
        const TemplateStore store(context().data()->main());
        // Each setter's result decides success. An exception leaves written false and is handled
        // the same way as a refused write.
        written = column == kUsuallyColumn ? store.setFrequentlyUsed(code, on) : store.setDisabled(code, on);
    } catch (const std::exception& e) {
        qWarning().noquote() << "template mark not written:" << e.what();
    }
    if (!written) {
        // Gone or not writable: show what the database holds.
        showTip(TipKind::Asterisk, TemplateManager::kSaveFailed);
        // The model already shows the new mark, so reloading is the only way to put back what the
        // database holds.
        refreshTemplateList();
        return;
    }
    // Captions change only when the ticked row is the current one; ticking another row leaves them
    // alone.
    if (m_grid->currentIndex().row() == row)
        gridClick();
}

void TemplateManagerWindow::toggleFrequentlyUsed()
{
    const int row = m_grid->currentIndex().row();
    if (!rowHasTemplate(row))
        return;
    // Setting the box writes the mark through writeMark().
    m_model->setData(m_model->index(row, kUsuallyColumn),
                     m_usually->text() == QStringLiteral("设为常用") ? Qt::Checked : Qt::Unchecked,
                     Qt::CheckStateRole);
    // gridClick() runs again here because writeMark() does not refresh the captions when the mark
    // is unchanged.
    gridClick();
}

void TemplateManagerWindow::toggleDisabled()
{
    const int row = m_grid->currentIndex().row();
    if (!rowHasTemplate(row))
        return;
    // This works like toggleFrequentlyUsed(), but for the 停用 column and its caption.
    m_model->setData(m_model->index(row, kStopColumn),
                     m_stop->text() == QStringLiteral("设为停用") ? Qt::Checked : Qt::Unchecked,
                     Qt::CheckStateRole);
    gridClick();
}

void TemplateManagerWindow::addTemplate()
{
    openDialog(EditMode::Add);
}

void TemplateManagerWindow::editTemplate()
{
    // Editing needs a template; an empty list offers nothing to edit.
    if (currentCode() > 0)
        openDialog(EditMode::Change);
}

void TemplateManagerWindow::openDialog(EditMode mode)
{
    // The opened-from mode is set on the shared context before the dialog is built. The dialog
    // gets code 0 from currentCode() when the list is empty.
    context().setOpenedFrom(mode == EditMode::Change ? kEditMode : kNewMode);
    TemplateDialog dialog(mode, currentCode(), context(), this);
    if (dialog.exec() == QDialog::Accepted)
        refreshTemplateList(dialog.savedCode());
}

void TemplateManagerWindow::openDesigner()
{
    if (!m_openDesigner || currentCode() <= 0)
        return;
    // The mode is recorded before the opener runs. The list is reloaded afterwards, whatever the
    // designer did.
    context().setOpenedFrom(kDesignerMode);
    m_openDesigner(this);
    refreshTemplateList();
}

void TemplateManagerWindow::deleteTemplate()
{
    const int code = currentCode();
    if (code <= 0)
        return;
    // The delete goes ahead only when the question is answered yes.
    if (!showTip(TipKind::Question, TemplateManager::kDeleteQuestion))
        return;
    // A failed delete is rolled back inside; the list shows what the database holds.
    TemplateManager(context().data()->main()).deleteTemplate(code, context().currentUserCode());
    refreshTemplateList();
}

void TemplateManagerWindow::importTemplate()
{
    const QString dialogName = QStringLiteral("ImportDialog");
    // A chooser set through setFileChooser() replaces the file dialog. An empty path from either
    // one means cancel.
    const QString path =
        m_chooseFile ? m_chooseFile(dialogName, QString())
                     : chooseFileToOpen(this, dialogName, QStringLiteral("模板导入"), kTemplateFileFilter);
    if (path.isEmpty())
        return;
    const TemplateTransfer transfer(context().data()->main());
    TemplateEditResult result = transfer.importTemplate(path);
    // Only a refusal with the name-exists message leads to a second try. Every other result is
    // shown as it stands.
    if (result.status == TemplateEditResult::Status::Refused &&
        result.message == TemplateManager::kNameExists) {
        QString error;
        // The file is read only to propose its template name. If the read fails, the proposal is
        // empty and the user types a name.
        const std::optional<TemplateFileContent> content = TemplateFile::read(path, &error);
        const QString name = importUnderNewName(content ? content->record.name : QString());
        // A null name means the user gave up, and nothing is shown.
        if (name.isNull())
            return;
        result = transfer.importTemplate(path, name);
    }
    if (!result.done()) {
        showTip(TipKind::Asterisk, result.message);
        return;
    }
    // The imported template's code becomes current after the reload.
    refreshTemplateList(result.code);
    showTip(TipKind::Asterisk, QStringLiteral("模板导入成功"));
}

// Asks for another name until one is free; a null text when the user gives up.
QString TemplateManagerWindow::importUnderNewName(const QString& name)
{
    QString proposal = name;
    const TemplateStore store(context().data()->main());
    for (;;) {
        QString typed;
        if (!askText(this, QStringLiteral("模板名称【%1】已存在，请输入新的模板名称").arg(proposal), proposal,
                     &typed))
            return QString();
        // If the lookup fails, the name counts as taken, so the user is asked again instead of
        // importing under an unchecked name.
        bool taken = true;
        try {
            taken = store.nameExists(typed);
        } catch (const std::exception& e) {
            qWarning().noquote() << "template name not checked:" << e.what();
        }
        if (!taken)
            return typed.isNull() ? QStringLiteral("") : typed;
        showTip(TipKind::Asterisk, TemplateManager::kNameExists);
        // The refused name is offered again as the starting text of the next prompt.
        proposal = typed;
    }
}

void TemplateManagerWindow::exportTemplate()
{
    const QString name = currentName();
    if (currentCode() <= 0)
        return;
    QString safeName = name;
    // Characters that are not allowed in Windows file names become underscores: a template named
    // "A/B" suggests "A_B" with the template suffix in the home folder.
    safeName.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString suggested = QDir::home().filePath((safeName.isEmpty() ? QStringLiteral("模板") : safeName) +
                                                    QLatin1Char('.') + TemplateFile::kFileSuffix);
    const QString dialogName = QStringLiteral("ExportDialog");
    const QString path = m_chooseFile ? m_chooseFile(dialogName, suggested)
                                      : chooseFileToSave(this, dialogName, QStringLiteral("模板导出"),
                                                         kTemplateFileFilter, suggested);
    if (path.isEmpty())
        return;
    // An existing file is overwritten only after the user confirms, whichever chooser gave the
    // path.
    if (QFileInfo::exists(path) && !showTip(TipKind::Question, QStringLiteral("文件已存在，要覆盖它吗？")))
        return;
    QString error;
    // The template is exported by name, so the file is written from the database, not from the
    // list.
    if (!TemplateTransfer(context().data()->main()).exportTemplate(name, path, &error)) {
        showTip(TipKind::Asterisk, error);
        return;
    }
    showTip(TipKind::Asterisk, QStringLiteral("模板导出成功"));
}

void TemplateManagerWindow::findTemplate()
{
    QString text;
    if (!askText(this, QStringLiteral("请输入要查找的模板名称"), QString(), &text) ||
        text.trimmed().isEmpty())
        return;
    // The row count includes the blank row of an empty list. rowHasTemplate() skips that row.
    const int rows = m_model->rowCount();
    const int start = qMax(0, m_grid->currentIndex().row());
    // From the row after the current one, round to the current one, so repeating moves on.
    for (int step = 1; step <= rows; ++step) {
        // With 5 rows and row 2 current, the search visits 3, 4, 0, 1 and finally 2. So repeating
        // the search moves on, and the current row is matched last.
        const int r = (start + step) % rows;
        // A match is any name that contains the trimmed text, in any letter case.
        if (rowHasTemplate(r) && m_model->templateAt(r)->name.contains(text.trimmed(), Qt::CaseInsensitive)) {
            m_grid->setCurrentIndex(m_model->index(r, 1));
            return;
        }
    }
    // The message repeats the trimmed search text back to the user.
    showTip(TipKind::Asterisk, QStringLiteral("没有找到名称含【%1】的模板").arg(text.trimmed()));
}

} // namespace parvel
