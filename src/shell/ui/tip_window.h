#pragma once

#include <QDialog>

class QLabel;

namespace parvel {

class ButtonPanel;
class HoverButton;

// The message window through which every message and yes/no question reaches the user.
// "Asterisk": information picture and 确认(D); "Question": question picture, 确认(D) and
// 退出(Q); any other kind: no picture and no button (only the close box closes it).
class TipWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TipWindow(QWidget* parent = nullptr);

    // The one instance of the run, created on first use.
    static TipWindow* instance();

    // Shows the window modally; true when 确认(D) (or Ctrl+D) was pressed.
    bool ask(const QString& kind, const QString& text);
    // The question asked before unsaved changes are dropped: 保存 (QD), 不保存 (BC), 取消 (TC).
    enum class SaveChoice { Save, Discard, Cancel };
    SaveChoice askToSave(const QString& text);

    QString kind() const;
    QString text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyKind(const QString& kind);
    void layoutContent();
    void layoutButtons();

    QLabel* m_kind = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_infoPicture = nullptr;
    QLabel* m_questionPicture = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_confirm = nullptr;
    HoverButton* m_cancel = nullptr;
    HoverButton* m_discard = nullptr;
};

// What a message is: information (information picture and 确认(D)), a yes/no question
// (question picture, 确认(D) and 退出(Q)), or plain text (no picture, no button).
enum class TipKind { Asterisk, Question, Plain };

// The kind's name as the window keeps it ("Asterisk", "Question", "" for plain text).
QString tipKindName(TipKind kind);

// Every message of the program goes through here; true when 确认(D) was pressed.
bool showTip(TipKind kind, const QString& text);
// The save question ("是否保存修改？" and the like) with its three answers.
TipWindow::SaveChoice showSaveQuestion(const QString& text);

} // namespace parvel
