#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;

namespace parvel {

class AppContext;
class ButtonPanel;
class HoverButton;
struct OffsetTexts;

// "整体偏移": moves the whole printout of a template right or down in steps of 0.1 cm and
// corrects its paper size; saved in one transaction, effective at the next preview or print.
class OffsetDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 520;
    static constexpr int kDesignHeight = 330;

    // `currentTemplate`: the entry window's chosen template, selected in the list; empty (or a
    // name not listed) selects the first entry.
    OffsetDialog(AppContext& context, const QString& currentTemplate, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* addBox(QWidget* parent, const QString& name, const QString& caption, int y,
                      const QString& unit);
    void listClick();
    void step(QLineEdit* box, const QString& caption, double deltaCm);
    void radioClick();
    void save();
    OffsetTexts shownTexts() const;

    AppContext& m_context;
    QListWidget* m_list = nullptr;
    QLineEdit* m_left = nullptr;
    QLineEdit* m_top = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QRadioButton* m_across = nullptr;
    QRadioButton* m_along = nullptr;
    QLabel* m_acrossPicture = nullptr;
    QLabel* m_alongPicture = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_save = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
