#pragma once

#include "report/canvas_units.h"
#include "report/design_document.h"
#include "report/design_item.h"
#include "report/frame_geometry.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace parvel {

class FrameWidget;

// The one design page of the program: a background picture at its natural size and the items
// of a design document drawn over it, with frames of eight handles around the selected items.
// Clicks select (Ctrl+click adds or removes one item), dragging inside a frame moves every
// selected item together, dragging a handle resizes that item; arrows (plain or with Ctrl) move
// the selection 1 pixel, Shift+arrows change its width and height by 1, Delete takes removable
// items off the page. Over an item the cursor is the four-way move cursor. Every change goes to the document
// as an undoable step; a drag is one step.
class PageCanvas : public QWidget
{
    Q_OBJECT

public:
    enum class Interaction { Idle, Moving, Resizing };

    // Room kept right of and below the farthest item or picture edge.
    static constexpr int kMargin = 40;

    explicit PageCanvas(QWidget* parent = nullptr);

    void setDocument(DesignDocument* document);
    DesignDocument* document() const { return m_document; }
    void setBackground(const QImage& image);
    QSize backgroundSize() const { return m_background.size(); }
    // The fill of text items (the design boxes' colour).
    void setItemColour(const QColor& colour);
    const CanvasUnits& units() const { return m_units; }
    void setZoom(double zoom);
    // Design pixels items are kept in while moved and resized.
    QRect bounds() const { return m_bounds; }
    void setBounds(const QRect& bounds) { m_bounds = bounds; }

    Interaction interaction() const { return m_interaction; }
    FrameHandle activeHandle() const { return m_handle; }
    QStringList selection() const { return m_selection; }
    // The item clicked last among the selected ones; empty when nothing is selected.
    QString currentItem() const { return m_selection.isEmpty() ? QString() : m_selection.last(); }
    void select(const QString& name, bool add = false);
    // Draws the item above every other (until the document is reset); the document's order is
    // kept.
    void raiseItem(const QString& name);
    void clearSelection();
    FrameWidget* frameOf(const QString& name) const;
    QList<FrameWidget*> frames() const;
    // The item drawn at a canvas point (the top one); empty over the background.
    QString itemAt(const QPoint& canvasPos) const;
    // Where the item lies on the canvas, in screen pixels.
    QRect screenBox(const QString& name) const;

    // The keyboard's edits of the selection, each one undoable step.
    void moveSelection(const QPoint& delta);
    void resizeSelection(int dw, int dh);
    void removeSelection();

    QSize sizeHint() const override;

signals:
    void selectionChanged();
    // A plain or Ctrl click on an item (or its frame).
    void itemClicked(const QString& name);
    void backgroundClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void framePressed(const QString& name, FrameHandle handle, const QPoint& globalPos,
                      Qt::KeyboardModifiers modifiers);
    void toggle(const QString& name);
    void startGesture(FrameHandle handle, const QString& name, const QPoint& globalPos);
    void dragTo(const QPoint& globalPos);
    void endGesture();
    void itemsChanged(const QStringList& names);
    void documentReset();
    void syncFrames();
    void updateExtent();
    void paintItem(QPainter& painter, const DesignItem& item) const;
    // The document's items bottom to top: in their order, the raised ones last.
    QList<const DesignItem*> stacked() const;
    QRect paintedArea(const QRect& screenBox) const;

    QPointer<DesignDocument> m_document;
    QPixmap m_background;
    QColor m_itemColour = Qt::white;
    CanvasUnits m_units;
    QRect m_bounds{0, 0, 10000, 10000};
    QStringList m_selection;
    QHash<QString, FrameWidget*> m_frames;
    QHash<QString, QRect> m_shownBoxes;
    QStringList m_raised;

    Interaction m_interaction = Interaction::Idle;
    FrameHandle m_handle = FrameHandle::None;
    int m_gesture = 0;
    QPoint m_pressGlobal;
    QList<DesignItem> m_startItems;
};

} // namespace parvel
