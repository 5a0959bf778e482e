#pragma once

#include "report/design_document.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

class QFrame;
class QListWidget;
class QListWidgetItem;
class QScrollArea;

namespace parvel {

class AppContext;
class DesignerTopBar;
class PageCanvas;
class ReportPreviewWindow;

// "快递单设计调整": places the catalogue items of one template on the template's image. Ticked
// items get a box on the image that is moved and resized with the mouse (frame of eight
// handles), the keyboard or the spin buttons; the top bar sets font, size, style, alignment,
// print and shrink flags and tab order. Every change is one undoable step; "保存" writes the
// template's placement rows in one transaction, "试打" previews and prints a calibration page.
class TemplateDesignerWindow : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kWindowName = QStringLiteral("Fkddtz");
    static inline const QString kLayoutKey = QStringLiteral("快递单设计调整");
    static inline const QString kSaveQuestion = QStringLiteral("是否保存修改？");
    // %1: the template's name.
    static inline const QString kNotLoaded = QStringLiteral("快递模板【%1】的布局读取失败，无法打开设计窗口");
    static constexpr int kDesignWidth = 1000;
    static constexpr int kDesignHeight = 660;
    static constexpr int kDefaultSplitterLeft = 163;
    // The design boxes' colour (a light green).
    static constexpr int kBoxColour = 12639424;

    TemplateDesignerWindow(AppContext& context, const QString& templateName, QWidget* parent);

    // Runs the designer modally for the template; true when a layout was saved, so the opener
    // lays its editors out again. A template whose layout cannot be read is not opened: the
    // user is told and nothing changes.
    static bool design(AppContext& context, const QString& templateName, QWidget* parent);

    DesignDocument& document() { return m_document; }
    PageCanvas* canvas() const { return m_canvas; }
    bool saved() const { return m_saved; }
    // False when the template or its placements could not be read; such a window never saves.
    bool isLoaded() const { return m_loaded; }
    int splitterLeft() const;
    void setSplitterLeft(int left);

    // "保存": true when stored; the dialog keeps the changes either way.
    bool save();
    // "试打": the calibration page in the preview, the form image under it.
    void testPrint();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList();
    void loadDesign();
    void restoreLayout();
    void storeLayout();
    bool confirmClose();
    void placeControls();

    void listTicked(QListWidgetItem* entry);
    void listSelected();
    void canvasSelected();
    void itemsChanged(const QStringList& names);
    // The top bar shows the current item: its box in the number boxes, its format when it is a
    // catalogue box (an icon has none).
    void showCurrent();
    // One selection serves the list, the canvas and every control: the canvas's selected items
    // with the last one current, or an unticked entry chosen in the list (no box on the form).
    QString currentName() const;
    const DesignItem* currentItem() const;
    // The current item when it is a catalogue box, not an icon.
    const DesignItem* selectedBox() const;
    // The boxes a format control changes: every selected catalogue box, or the unticked entry.
    QStringList formatTargets() const;
    void changeFormatTargets(const QString& description, const std::function<void(DesignItem&)>& edit);
    void growSelectedEntry();
    void showRecentFonts();

    void chooseFamily();
    void chooseSize();
    void writeItemFormat();
    void spin(int number, int step);
    void applyNumber(int number);

    AppContext& m_context;
    QString m_templateName;
    QImage m_image;
    DesignDocument m_document;
    bool m_saved = false;
    bool m_loaded = false;
    // The item whose format the top bar shows, without its box.
    std::optional<DesignItem> m_shownFormat;
    bool m_syncing = false;
    // The fonts of this template's boxes, the last chosen first.
    QStringList m_recentFonts;

    DesignerTopBar* m_bar = nullptr;
    QListWidget* m_list = nullptr;
    QFrame* m_splitter = nullptr;
    QScrollArea* m_pagePanel = nullptr;
    PageCanvas* m_canvas = nullptr;
    int m_splitterLeft = kDefaultSplitterLeft;
    bool m_draggingSplitter = false;
};

} // namespace parvel
