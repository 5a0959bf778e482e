/*
 * Shows every template's numbering settings in one editable grid and saves them together. The
 * constructor builds the grid, its model and the confirm and quit buttons. The stored window size,
 * the column widths and the rows are read only at the first show. done writes the layout back, but
 * only if that first show happened. confirm commits any open cell editor and hands the model's
 * rows to NumberingSettings::save; it then closes the dialog or keeps it open on the refused row.
 */
#include "waybill/ui/numbering_window.h"

#include "common/screen_metrics.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/confirm_quit_buttons.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/row_band_delegate.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/window_title_label.h"
#include "waybill/ui/choice_delegate.h"
#include "waybill/ui/numbering_model.h"

#include <QHeaderView>
#include <QShortcut>
#include <QTableView>
#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

// Local names for the model columns this file addresses; they equal the model's enum values, so
// they serve directly as view column numbers.
enum Column {
    Prefix = NumberingModel::Prefix,
    Current = NumberingModel::Current,
    CheckRule = NumberingModel::CheckRule,
};
// One design width per model column in column order, 700 pixels in all; also passed to
// restoreColumnWidths when the stored layout is applied.
const QVector<int> kDesignWidths{40, 150, 70, 80, 140, 70, 80, 70};

} // namespace

NumberingWindow::NumberingWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_frame(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("Fdjbhpz"));
    setWindowTitle(NumberingSettings::kWindowCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_title = new WindowTitleLabel(NumberingSettings::kWindowCaption, this);
    buildGrid();

    m_panel = new ButtonPanel(this);
    const ConfirmQuitButtons buttons =
        addConfirmQuitButtons(m_panel, this, &NumberingWindow::confirm, QStringLiteral("Ctrl+C"));
    m_confirm = buttons.confirm;
    m_quit = buttons.quit;

    resize(kDesignWidth, kDesignHeight);
}

NumberingWindow::~NumberingWindow() = default;

void NumberingWindow::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_model = new NumberingModel(m_grid);
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->setItemDelegate(new RowBandDelegate(m_grid));
    // This delegate replaces the row band delegate only in the 效验 column, offering the choices
    // NumberingSettings supplies.
    m_grid->setItemDelegateForColumn(CheckRule,
                                     new ChoiceDelegate(NumberingSettings::checkRuleChoices(), m_grid));
    // The cell being edited shows black text on white, not the selection colours.
    m_grid->setStyleSheet(QStringLiteral("QTableView QLineEdit { color: black; background: white; }"));
    for (int i = 0; i < kDesignWidths.size(); ++i)
        m_grid->setColumnWidth(i, kDesignWidths.at(i));
}

void NumberingWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show. The flag limits the layout restore and the database read to
    // the first one.
    if (m_shown)
        return;
    m_shown = true;
    restoreLayout();
    try {
        // On a read failure m_loaded keeps its previous value, which is empty at the first show,
        // so the grid opens without rows instead of the dialog failing.
        m_loaded = NumberingSettings(m_context.data()->main()).readRows();
    } catch (const std::exception& e) {
        qWarning().noquote() << "numbering configuration not read:" << e.what();
    }
    fillRows();
}

void NumberingWindow::restoreLayout()
{
    const LayoutStore store(m_context.data()->config());
    try {
        store.ensureLayoutRow(kLayoutKey);
        const LayoutRow row = store.read(kLayoutKey);
        // A stored size of zero or less is treated as unset and the design size is used. Example:
        // a stored 0 × 500 opens at 760 × 500 before clamping to the main window.
        int w = row.width() > 0 ? row.width() : kDesignWidth;
        int h = row.height() > 0 ? row.height() : kDesignHeight;
        if (m_frame) {
            w = clampToMainWidth(w, m_frame->width());
            h = clampToMainHeight(h, m_frame->height());
        }
        resize(w, h);
        restoreColumnWidths(m_grid, row, kDesignWidths);
    } catch (const std::exception& e) {
        qWarning().noquote() << "numbering configuration: layout not read:" << e.what();
    }
    // The header menu is created even when the read failed, with the same store and key.
    m_columnMenu = new ColumnHeaderMenu(m_grid, store, kLayoutKey);
}

void NumberingWindow::storeLayout()
{
    try {
        const LayoutStore store(m_context.data()->config());
        // The row is read before it is changed, so whatever else it holds is written back
        // unchanged.
        LayoutRow row = store.read(kLayoutKey);
        row.setSize(width(), height());
        storeColumnWidths(m_grid, row);
        store.write(row);
    } catch (const std::exception& e) {
        qWarning().noquote() << "numbering configuration: layout not stored:" << e.what();
    }
}

void NumberingWindow::done(int result)
{
    // A dialog closed before it was ever shown would otherwise overwrite the stored layout with
    // its unrestored size.
    if (m_shown)
        storeLayout();
    QDialog::done(result);
}

void NumberingWindow::fillRows()
{
    m_model->setRows(m_loaded);
    // The cursor starts on the first row's 前缀 cell, the first text column the user can type in.
    // With no rows the view has no current cell.
    if (!m_loaded.isEmpty())
        m_grid->setCurrentIndex(m_model->index(0, Prefix));
}

QList<NumberingSettingsRow> NumberingWindow::editedRows() const
{
    return m_model->rows();
}

void NumberingWindow::confirm()
{
    // Moving the current cell away and back commits an open cell editor.
    const QModelIndex current = m_grid->currentIndex();
    m_grid->setCurrentIndex(QModelIndex());
    m_grid->setCurrentIndex(current);

    const NumberingSaveResult result =
        NumberingSettings(m_context.data()->main()).save(editedRows(), m_context.currentUserCode());
    showTip(TipKind::Asterisk, result.message);
    if (result.status == NumberingSaveResult::Status::Refused) {
        // result.row is used as a model row. The cursor lands on its 当前编号 cell for correction and
        // the dialog stays open.
        m_grid->setCurrentIndex(m_model->index(result.row, Current));
        return;
    }
    // Any status other than Done or Refused closes the dialog as rejected, after its message was
    // shown.
    if (result.status == NumberingSaveResult::Status::Done)
        accept();
    else
        reject();
}

void NumberingWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int adjust = layoutMarginAdjust(m_context.configuration().layoutMargin());
    const int w = width();
    const int h = height();
    m_title->move(scaleToScreen(8), scaleToScreen(6));
    m_panel->setGeometry(0, h - m_panel->height(), w, m_panel->height());
    const int top = m_title->geometry().bottom() + scaleToScreen(8);
    // Example: if scaleToScreen(adjust + 6) is 6 and scaleToScreen(4) is 4, a 760-wide window
    // gives right = 754 and a grid 750 wide from x = 4. The qMax calls keep the grid at least 80 ×
    // 40 on very small windows.
    const int bottom = m_panel->y() - qMax(2, scaleToScreen(adjust + 6));
    const int right = w - qMax(2, scaleToScreen(adjust + 6));
    m_grid->setGeometry(scaleToScreen(4), top, qMax(80, right - scaleToScreen(4)), qMax(40, bottom - top));
}

} // namespace parvel
