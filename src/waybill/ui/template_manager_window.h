#pragma once

#include "shell/edit_mode.h"
#include "shell/ui/child_window.h"

#include <functional>

class QTableView;
class QToolButton;
class QWidget;

namespace parvel {

class ButtonPanel;
class ToolBar;
class ColumnHeaderMenu;
class HoverButton;
class TemplateListModel;

// "快递模板管理": the list of waybill templates with their 常用/停用 marks, new and edit through
// the template dialog, delete, and transfer of templates to and from template files.
class TemplateManagerWindow : public ChildWindow
{
    Q_OBJECT

public:
    static inline const QString kWindowClass = QStringLiteral("Fkdmb");
    static inline const QString kLayoutKey = QStringLiteral("快递模板");
    static inline const QString kNewMode = QStringLiteral("KDMB_XZ");
    static inline const QString kEditMode = QStringLiteral("KDMB_XG");
    static inline const QString kDesignerMode = QStringLiteral("KDMB");

    TemplateManagerWindow(AppContext& context, MainWindow* frame);

    // Fills the list anew in name order and keeps the row of `selectCode` current when given
    // (otherwise the row that was current).
    void refreshTemplateList(int selectCode = 0);
    // Code and name of the current row; 0 and empty when the list is empty.
    int currentCode() const;
    QString currentName() const;
    bool selectTemplate(int code);

    // Where "模板导入"/"模板导出" get their file path instead of their file dialog
    // ("ImportDialog"/"ExportDialog"): given the dialog's name and the suggested path, returns the
    // chosen path or an empty text for a cancel.
    using FileChooser = std::function<QString(const QString& dialogName, const QString& suggestedPath)>;
    void setFileChooser(FileChooser choose) { m_chooseFile = std::move(choose); }

    // The layout designer opens through this; "设计模板" stays off until it is set.
    void setDesignerOpener(std::function<void(QWidget* parent)> open);

    void addTemplate();
    void editTemplate();
    void deleteTemplate();
    void toggleFrequentlyUsed();
    void toggleDisabled();
    void importTemplate();
    void exportTemplate();
    void findTemplate();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void storeLayout() override;

private:
    void buildGrid();
    void gridClick();
    void writeMark(int row, int column, bool on);
    void openDialog(EditMode mode);
    void openDesigner();
    QString importUnderNewName(const QString& name);
    bool rowHasTemplate(int row) const;
    bool currentTicked(int column) const;

    bool m_shown = false;
    std::function<void(QWidget*)> m_openDesigner;
    FileChooser m_chooseFile;
    ToolBar* m_toolBar = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_usually = nullptr;
    QToolButton* m_stop = nullptr;
    QToolButton* m_import = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_design = nullptr;
    QToolButton* m_find = nullptr;
    QToolButton* m_close = nullptr;
    QTableView* m_grid = nullptr;
    TemplateListModel* m_model = nullptr;
    ColumnHeaderMenu* m_columnMenu = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_print = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
