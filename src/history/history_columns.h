#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace parvel {

// The 92 columns of the history list: 0 the row number, 1..91 the ExpressList fields in the
// order the grid shows them. Other windows address cells by these numbers.
class HistoryColumns
{
public:
    static constexpr int kCount = 92;
    static constexpr int kRowNumber = 0;
    static constexpr int kSerial = 1;
    static constexpr int kTemplate = 2;
    static constexpr int kAddDate = 3;
    static constexpr int kSignTime = 4;
    static constexpr int kSigned = 5;
    static constexpr int kSenderMobile = 14;
    static constexpr int kSenderPhone = 15;
    static constexpr int kRecipientMobile = 32;
    static constexpr int kRecipientPhone = 33;
    static constexpr int kWaybillNumber = 44;
    static constexpr int kFirstCheck = 72;
    static constexpr int kLastCheck = 91;

    // The groups of the column menu's "添加一列".
    struct Group
    {
        QString caption;
        int first;
        int last;
    };

    static QStringList headers();
    static QString header(int column);
    // The ExpressList column a grid column shows; empty for the row number.
    static QString field(int column);
    // Fields of columns 1..91 in grid order (what a listing selects).
    static QStringList fields();
    static bool isCheckColumn(int column) { return column >= kFirstCheck && column <= kLastCheck; }
    static QList<Group> groups();
    // Widths a fresh layout gives the columns (indexed like the grid): row numbers, serials and
    // telephone numbers fit whole in the grid's font.
    static QList<int> designWidths(const QFontMetrics& metrics);

    // How a signed waybill reads in column 5, and a ticked box in an export.
    static QString signedText() { return QStringLiteral("已签收"); }
    static QString tickText() { return QStringLiteral("√"); }
};

} // namespace parvel
