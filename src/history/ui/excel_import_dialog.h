#pragma once

#include "history/import_fields.h"
#include "spreadsheet/spreadsheet.h"

#include <QDialog>
#include <QMap>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStringListModel;
class QTableView;

namespace parvel {

class AppContext;
class HoverButton;
class SheetGridModel;

// "Excel导入": the user picks a workbook (.xls, .xlsx or .csv) and one of its first three
// worksheets, sees the sheet in a grid, chooses the header row (guessed: title rows above the
// header are passed over) and for each waybill field the sheet column that feeds it, and
// imports every data row as a saved waybill in one transaction.
class ExcelImportDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 900;
    static constexpr int kDesignHeight = 640;
    static const QString kLayoutKey;

    ExcelImportDialog(AppContext& context, QWidget* parent = nullptr);

    // Opens the dialog modally (the history window's "导入").
    static void run(AppContext& context, QWidget* parent);

    // What "浏览文件" does after the file chooser: opens the workbook and shows its first sheet.
    // False (with the reader's message shown) when the file cannot be read.
    bool openWorkbook(const QString& path);
    ImportMapping mapping() const;

protected:
    void done(int result) override;

private:
    QWidget* buildMappingBoxes();
    void browse();
    void loadSheet();
    void headerRowChosen();
    void fillMappingBoxes(const ImportMapping& chosen);
    void updatePreview();
    void import();
    // Asks whether to go on when mapped cells hold numbers whose last digits the sheet lost.
    bool confirmLostDigits(const ImportMapping& chosen);
    // While rows go in: "停止" is the one button that works.
    void setImporting(bool on);
    QString formatFile() const;

    AppContext& m_context;
    QLineEdit* m_path = nullptr;
    QComboBox* m_sheets = nullptr;
    QComboBox* m_headerRow = nullptr;
    QCheckBox* m_remember = nullptr;
    QTableView* m_grid = nullptr;
    SheetGridModel* m_model = nullptr;
    QLabel* m_preview = nullptr;
    QProgressBar* m_progress = nullptr;
    HoverButton* m_import = nullptr;
    HoverButton* m_quit = nullptr;
    HoverButton* m_stop = nullptr;
    bool m_importing = false;
    bool m_stopAsked = false;
    QMap<QString, QComboBox*> m_boxes;
    // The boxes' one list of sheet columns ("", "A1", "A2" ...), shared so that a sheet of
    // many columns costs one list, not one per box.
    QStringListModel* m_columns = nullptr;
    std::unique_ptr<Spreadsheet> m_book;
};

} // namespace parvel
