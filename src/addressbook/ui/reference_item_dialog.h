#pragma once

#include "shell/edit_mode.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace parvel {

class AppContext;
class HoverButton;
class ReferenceListWindow;

// "其它资料" (Fqtxxxz): adds an item to the shown list or changes the current one.
class ReferenceItemDialog : public QDialog
{
    Q_OBJECT

public:
    ReferenceItemDialog(EditMode mode, ReferenceListWindow& source, AppContext& context, QWidget* parent);

    EditMode mode() const { return m_mode; }
    // "确 定(S)" or Enter in the text.
    void save();

private:
    ReferenceListWindow& m_source;
    AppContext& m_context;
    EditMode m_mode;
    QString m_current;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_keep = nullptr;
    HoverButton* m_save = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
