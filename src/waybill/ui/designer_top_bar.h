#pragma once

#include "waybill/item_format.h"

#include <QFrame>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace parvel {

class SpinButton;

// The layout designer's top bar T_Panel: the template name, the font chooser C2, the size
// chooser C3, the style and alignment buttons FrB1..FrB6, the number boxes Edit1..Edit5 with
// their spin buttons, the print and shrink flags, undo, redo, "试打", "保存" and "关闭". It only
// shows values and reports what the user did; the window decides what changes.
class DesignerTopBar : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kHeight = 64;
    // The controls end with "关闭" at 844 pixels; a narrower bar would cut buttons off.
    static constexpr int kMinimumWidth = 850;

    explicit DesignerTopBar(QWidget* parent);

    void showTemplateName(const QString& name);
    // C2, C3 and the format controls from a design box, without reporting a change.
    void showFormat(const DesignItem& box);
    ItemFormat format() const;
    // Empty format controls while no catalogue box is selected; disabled ones take no clicks.
    void clearFormat();
    void setFormatEnabled(bool enabled);
    // Edit1..Edit4: left, top, width, height.
    void showGeometry(const QRect& box);
    void clearGeometry();
    void setGeometryEnabled(bool enabled);
    // C2 lists these fonts first, then the usual ones and the system's.
    void setRecentFonts(const QStringList& fonts);
    QString familyText() const;
    QString sizeText() const;
    // Edit1..Edit5 by number.
    QLineEdit* edit(int number) const { return m_edits.value(number - 1); }

    QToolButton* undoButton() const { return m_undo; }
    QToolButton* redoButton() const { return m_redo; }

signals:
    void familyChosen();
    void sizeChosen();
    void formatClicked();
    // A spin button of Edit `number` was pressed: the box's value changes by `step` (the up
    // arrows of Edit1..Edit4 lower the value, the up arrow of Edit5 raises it).
    void spun(int number, int step);
    // Enter in Edit `number`.
    void entered(int number);
    void testPrintClicked();
    void saveClicked();
    void closeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> formatControls() const;
    QLabel* label(const QString& caption, const QRect& at);
    void addNumberBox(int number, const QString& caption, int x, int upStep);
    QToolButton* formatButton(const QString& name, const QString& caption, int x);
    QToolButton* toolButton(const QString& name, const QString& caption, const QRect& at);

    QLabel* m_templateName = nullptr;
    QComboBox* m_family = nullptr;
    QComboBox* m_size = nullptr;
    // C2 and C3 as the last shown box has them.
    QString m_shownFamily;
    QString m_shownSize;
    QList<QToolButton*> m_formatButtons;
    QList<QLineEdit*> m_edits;
    QList<QWidget*> m_spins;
    QCheckBox* m_printed = nullptr;
    QCheckBox* m_shrink = nullptr;
    QToolButton* m_undo = nullptr;
    QToolButton* m_redo = nullptr;
};

} // namespace parvel
