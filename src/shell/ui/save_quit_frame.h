#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QCheckBox;
class QDialog;
class QWidget;

namespace parvel {

class HoverButton;

// The controls of an editor dialog's bottom panel.
struct SaveQuitControls
{
    QCheckBox* keep = nullptr; // "保存后不清空", objectName CheckBox1
    HoverButton* save = nullptr;
    HoverButton* quit = nullptr;
};

// Lays out an editor dialog of the address book: `title` on top, `body` with an 8-pixel margin,
// and the bottom panel with "保存后不清空" at the left and the save (QD) and quit (TC) buttons at
// the right; sizes the dialog to `designSize` (scaled to the screen). The save button, Ctrl+S,
// the quit button and Ctrl+Q are wired to `save` and to reject().
SaveQuitControls layOutSaveQuitDialog(QDialog* dialog, QWidget* title, QWidget* body,
                                      const QString& saveCaption, const QString& quitCaption,
                                      QSize designSize, const std::function<void()>& save);

} // namespace parvel
