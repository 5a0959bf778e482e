#pragma once

#include "shell/edit_mode.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace parvel {

class AppContext;
class HoverButton;

// "其它资料" (Fqtxxxz): adds an item to a reference list or changes its item `current`. After
// every save it signals the item the list shows as current next.
class ReferenceItemDialog : public QDialog
{
    Q_OBJECT

public:
    ReferenceItemDialog(EditMode mode, const QString& listName, const QString& current, AppContext& context,
                        QWidget* parent);

    EditMode mode() const { return m_mode; }
    // "确 定(S)" or Enter in the text.
    void save();

signals:
    void saved(const QString& item);

private:
    QString m_listName;
    AppContext& m_context;
    EditMode m_mode;
    QString m_current;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_keep = nullptr;
    HoverButton* m_save = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
