#include "addressbook/positional_address_split.h"

namespace parvel {
namespace {

// Cuts `rest` at the first `separator` unless it is missing or the last character: the part
// before goes into `field`, `rest` keeps what follows. Otherwise nothing changes.
void takePart(QString& rest, QChar separator, QString& field)
{
    const qsizetype at = rest.indexOf(separator);
    if (at < 0 || at == rest.size() - 1)
        return;
    field = rest.left(at);
    rest = rest.mid(at + 1);
}

} // namespace

RecognizedAddress splitAddressPositionally(const QString& text, const RecognizedAddress& previous)
{
    const QChar comma(0xFF0C); // ，
    const QChar blank(u' ');
    RecognizedAddress result = previous;
    result.regionCandidates.clear();
    QString rest = text;
    takePart(rest, comma, result.name);
    takePart(rest, comma, result.mobile);
    takePart(rest, comma, result.phone);
    takePart(rest, comma, result.province);
    result.postcode = rest;

    rest = result.province;
    takePart(rest, blank, result.province);
    takePart(rest, blank, result.city);
    takePart(rest, blank, result.district);
    result.detail = rest;
    return result;
}

QString positionalSampleText()
{
    return QStringLiteral(
        "王小明，86-13912345678，86-0571-87654321，浙江省 杭州市 西湖区 文三路188号 ，310012");
}

} // namespace parvel
