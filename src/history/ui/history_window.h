#pragma once

#include "history/history_filter.h"
#include "history/ui/history_grid_access.h"
#include "shell/ui/child_window.h"

#include <QList>
#include <functional>

class QListWidget;
class QTableView;
class QToolButton;

namespace parvel {

class ButtonPanel;
class ToolBar;
class ColumnHeaderMenu;
class DeferredLength;
class HistoryListModel;
class HoverButton;

// "历史快递单" (Flskdd): every saved waybill by date window or by search, in a grid that reads
// its rows a page at a time. The current waybill is opened, deleted, signed off or un-signed,
// reprinted; the list is exported to an .xlsx workbook; the search, tracking and import dialogs
// work on the window they were opened from (HistoryGridAccess).
class HistoryWindow : public ChildWindow, public HistoryGridAccess
{
    Q_OBJECT

public:
    static QString layoutKey() { return QStringLiteral("历史快递单"); }
    static constexpr int kListWidth = 100;

    using SerialAction = std::function<void(int serial)>;
    using GridAction = std::function<void(HistoryGridAccess& grid)>;
    // Asks for the export's file name (the proposal given); empty = cancelled. Tests replace it.
    using FileChooser = std::function<QString(const QString& suggested)>;

    HistoryWindow(AppContext& context, MainWindow* frame);
    ~HistoryWindow() override;

    // "打开": the entry window showing a saved waybill read-only.
    void setWaybillOpener(SerialAction open);
    // "快递跟踪", "批量跟踪", "导入": dialogs that work on this window's grid.
    void setTrackingOpener(GridAction open);
    void setBatchTrackingOpener(GridAction open);
    void setImportOpener(GridAction open);
    void setFileChooser(FileChooser choose) { m_chooseFile = std::move(choose); }

    // Lists the waybills of `filter` (the search dialog's result); the date-window list keeps
    // its selection. A search for a common text is listed from a provisional count
    // (HistoryListing::open()); its whole length follows DeferredLength::kDelayMs later or at the
    // first key in the grid, whichever comes first.
    void fillHistoryGrid(const HistoryFilter& filter);
    // Lists the selected date window again (ending today).
    void refreshDateWindow();
    QTableView* grid() const { return m_grid; }
    HistoryListModel* model() const { return m_model; }

    // HistoryGridAccess
    int rowCount() const override;
    int currentRow() const override;
    QString cell(int row, int column) const override;
    void setCell(int row, int column, const QString& text) override;

    void openCurrent();
    void deleteCurrent();
    void toggleSignOff();
    void reprintCurrent();
    void exportList();
    void search();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void storeLayout() override;

private:
    void buildGrid();
    void buildFooter();
    void restoreLayout();
    void applyRights();
    void placeList();
    void gridClick();
    void syncFooter();
    int currentSerial() const;
    void runGridAction(const GridAction& action);
    void setOpener(QToolButton* button, bool allowed, bool wired);

    ToolBar* m_toolBar = nullptr;
    QToolButton* m_open = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_sign = nullptr;
    QToolButton* m_track = nullptr;
    QToolButton* m_batchTrack = nullptr;
    QToolButton* m_sms = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_import = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_find = nullptr;
    QToolButton* m_listToggle = nullptr;
    QToolButton* m_close = nullptr;
    QListWidget* m_list = nullptr;
    QTableView* m_grid = nullptr;
    QTableView* m_footer = nullptr;
    HistoryListModel* m_model = nullptr;
    DeferredLength* m_wholeLength = nullptr;
    ColumnHeaderMenu* m_columnMenu = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_listPrint = nullptr;
    HoverButton* m_quit = nullptr;

    SerialAction m_openWaybill;
    GridAction m_openTracking;
    GridAction m_openBatchTracking;
    GridAction m_openImport;
    FileChooser m_chooseFile;
    bool m_shown = false;
    bool m_rights[7] = {};
};

} // namespace parvel
