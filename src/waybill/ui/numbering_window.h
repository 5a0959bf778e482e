/*
 * Declares the numbering settings dialog, a QDialog that owns the grid, its model, a title label
 * and a confirm and quit panel. It opens at kDesignWidth × kDesignHeight unless a layout stored
 * under kLayoutKey gives another size.
 */
#pragma once

#include "waybill/numbering_settings.h"

#include <QDialog>

class QTableView;

namespace parvel {

class AppContext;
class ButtonPanel;
class ColumnHeaderMenu;
class HoverButton;
class NumberingModel;
class WindowTitleLabel;

// "单据编号配置": the numbering settings of every template in one grid, saved all at once.
class NumberingWindow : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kLayoutKey = QStringLiteral("单据编号配置");
    static constexpr int kDesignWidth = 760;
    static constexpr int kDesignHeight = 440;

    NumberingWindow(AppContext& context, QWidget* parent);
    ~NumberingWindow() override;

    // The grid's rows as the user edited them.
    QList<NumberingSettingsRow> editedRows() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildGrid();
    void restoreLayout();
    void storeLayout();
    void fillRows();
    void confirm();

    AppContext& m_context;
    QWidget* m_frame = nullptr;
    // Set at the first showEvent; done() stores the layout only when it is true.
    bool m_shown = false;
    // The rows as read from the database, kept so fillRows can hand them to the model.
    QList<NumberingSettingsRow> m_loaded;
    WindowTitleLabel* m_title = nullptr;
    QTableView* m_grid = nullptr;
    NumberingModel* m_model = nullptr;
    ColumnHeaderMenu* m_columnMenu = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_confirm = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
