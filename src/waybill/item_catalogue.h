#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace parvel {

class Database;

// The editor a catalogue item gets on the entry window (ReportItem.ItemLX).
enum class ItemKind { Edit, ComboBox, DateTimePicker, CheckBox };

QString itemKindText(ItemKind kind);
std::optional<ItemKind> itemKindFromText(const QString& text);

// One row of the catalogue as read from ReportItem.
struct CatalogueItem
{
    QString name;
    ItemKind kind = ItemKind::Edit;
};

// The fixed catalogue of 104 waybill items. Behaviour and saved columns are bound to an item's
// index (its place in ReportItem ordered by PaLi), so the binding lives here, in code; the
// names in ReportItem are display texts apart from the few the program compares.
class ItemCatalogue
{
public:
    static constexpr int kItemCount = 104;

    // Indexes the program refers to by meaning.
    static constexpr int kSenderChooser = 0;
    static constexpr int kSenderName = 1;
    static constexpr int kSenderCompany = 2;
    static constexpr int kSenderProvince = 5;
    static constexpr int kSenderCity = 6;
    static constexpr int kSenderTown = 7;
    static constexpr int kSenderAddress = 8;
    static constexpr int kSenderMobile = 9;
    static constexpr int kSenderPhone = 10;
    static constexpr int kSenderSignature = 18;
    static constexpr int kRecipientChooser = 19;
    static constexpr int kRecipientName = 20;
    static constexpr int kRecipientCompany = 21;
    static constexpr int kRecipientProvince = 24;
    static constexpr int kRecipientCity = 25;
    static constexpr int kRecipientTown = 26;
    static constexpr int kRecipientAddress = 27;
    static constexpr int kRecipientMobile = 28;
    static constexpr int kRecipientPhone = 29;
    static constexpr int kGoods = 37;
    static constexpr int kWaybillNumber = 40;
    static constexpr int kAmountPayable = 54;
    static constexpr int kAmountPayableInCapitals = 55;
    static constexpr int kCashOnDelivery = 56;
    static constexpr int kCashOnDeliveryInCapitals = 57;
    static constexpr int kCalendar = 58;
    static constexpr int kYear = 59;
    static constexpr int kMonth = 60;
    static constexpr int kDay = 61;
    static constexpr int kHour = 62;
    static constexpr int kFirstCapitalDigit = 63; // 亿
    static constexpr int kLastCapitalDigit = 73;  // 分
    static constexpr int kFirstFreeField = 74;
    static constexpr int kFirstTickBox = 84;
    static constexpr int kLastTickBox = 103;

    static bool isValidIndex(int index) { return index >= 0 && index < kItemCount; }
    // The editor kind bound to the index (Edit for an index outside the catalogue).
    static ItemKind kindOf(int index);
    // The ExpressList column the item is saved in ("ZY1", "QT4", "QY1", "GX20" ...); empty for
    // an index outside the catalogue. Items 0/1 share ZY1 and 19/20 share DW1.
    static QString columnOf(int index);
    // The index whose value is stored in the column when the waybill is read back: for the
    // shared name columns the name box (1, 20). -1 for a column of no item.
    static int indexOfColumn(const QString& column);
    // Every ExpressList item column once, in catalogue order.
    static QStringList savedColumns();
};

// The catalogue in index order: "SELECT * FROM ReportItem WHERE ItemName<>'' ORDER BY PaLi".
// A row whose ItemLX is not one of the four kinds takes the kind bound to its index.
QList<CatalogueItem> loadItemCatalogue(const Database& db);

} // namespace parvel
