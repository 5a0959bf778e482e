#pragma once

#include "addressbook/district_index.h"
#include "addressbook/recognized_address.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;

namespace parvel {

class Database;
class HoverButton;

// Where the recognised contact goes in the waybill entry window.
enum class AddressPasteTarget { Recipient, Sender };

struct AddressPaste
{
    AddressPasteTarget target;
    // company, contact, province, city, town, address, mobile, telephone, post code
    QStringList texts;
};

// "地址识别" (Fdzxb): splits a pasted order text into the fields of a contact, lets the user
// correct them and hands them to its caller as recipient or sender. "识别以上内容" splits by
// position, "智能识别" recognises free text against the province/city/district table of `main`
// (read once, at the first smart recognition). The dialog does not know the entry window: it
// emits pasteRequested and keeps the choice for paste().
class AddressRecognitionDialog : public QDialog
{
    Q_OBJECT

public:
    static QString caption() { return QStringLiteral("地址识别"); }
    static QString supportMailbox() { return QStringLiteral("kefu@parvel.example"); }

    AddressRecognitionDialog(const Database* main, QWidget* parent);
    ~AddressRecognitionDialog() override;

    // Shows the dialog modally; the choice made, nothing when it was closed.
    static std::optional<AddressPaste> ask(const Database* main, QWidget* parent);

    RecognizedAddress fields() const;
    void setFields(const RecognizedAddress& fields);
    std::optional<AddressPaste> paste() const { return m_paste; }

    void splitText();        // "识别以上内容"
    void pasteAndSplit();    // "粘贴并识别"
    void showSample();       // "查看示例"
    void recognizeSmartly(); // "智能识别"

signals:
    void pasteRequested(AddressPasteTarget target, const QStringList& texts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTextFrame();
    QWidget* buildResultFrame();
    QLineEdit* addField(const QString& objectName, const QString& label, int row, int column, int span);
    void choose(AddressPasteTarget target);
    void takeCandidate(int index);
    void placeBottomButtons();

    const Database* m_main;
    std::optional<DistrictIndex> m_index;
    std::optional<AddressPaste> m_paste;
    QPlainTextEdit* m_memo = nullptr;
    QList<QLineEdit*> m_edits; // Edit1..Edit9
    QComboBox* m_candidates = nullptr;
    QWidget* m_bottom = nullptr;
    HoverButton* m_asRecipient = nullptr;
    HoverButton* m_asSender = nullptr;
    HoverButton* m_quit = nullptr;
    QGridLayout* m_grid = nullptr;
};

} // namespace parvel
