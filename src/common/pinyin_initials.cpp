#include "common/pinyin_initials.h"

#include "common/gbk.h"

#include <QFile>
#include <QtGlobal>
#include <array>

namespace parvel::pinyin {
namespace {

constexpr int EntrySize = 3;

// One table: the GBK region it covers and its entries, three bytes each.
struct Table
{
    uchar leadFirst;
    uchar leadLast;
    uchar trailFirst;
    uchar trailLast;
    bool skips7F; // the trail range 40-A0 has no 7F
    const char* file;
    QByteArray data;

    int entriesPerLead() const { return trailLast - trailFirst + 1 - (skips7F ? 1 : 0); }
    int size() const { return (leadLast - leadFirst + 1) * entriesPerLead() * EntrySize; }
};

struct Tables
{
    // Order matters: a code belongs to the first table whose ranges hold it.
    std::array<Table, 5> list{{
        {0xB0, 0xD7, 0xA1, 0xFE, false, ":/resources/pinyin/table1.txt", {}},
        {0xD8, 0xF7, 0xA1, 0xFE, false, ":/resources/pinyin/table2.txt", {}},
        {0x81, 0xA0, 0xA1, 0xFE, false, ":/resources/pinyin/table3.txt", {}},
        {0x81, 0xA0, 0x40, 0xA0, true, ":/resources/pinyin/table4.txt", {}},
        {0xB0, 0xFD, 0x40, 0xA0, true, ":/resources/pinyin/table5.txt", {}},
    }};

    Tables()
    {
        for (Table& table : list) {
            QFile file(QString::fromLatin1(table.file));
            if (!file.open(QIODevice::ReadOnly)) {
                qWarning("pinyin: cannot read %s", table.file);
                continue;
            }
            table.data = file.readAll();
            if (table.data.size() != table.size()) {
                qWarning("pinyin: %s has %lld bytes, expected %d", table.file,
                         static_cast<long long>(table.data.size()), table.size());
                table.data.clear();
            }
        }
    }

    // The entry of a code, or nullptr when no table covers it (or its table failed to load, in
    // which case the code is passed through rather than mapped to garbage).
    const char* entry(uchar lead, uchar trail) const
    {
        for (const Table& table : list) {
            if (lead < table.leadFirst || lead > table.leadLast || trail < table.trailFirst ||
                trail > table.trailLast || (table.skips7F && trail == 0x7F))
                continue;
            if (table.data.isEmpty())
                return nullptr;
            int k = (lead - table.leadFirst) * table.entriesPerLead() + (trail - table.trailFirst);
            if (table.skips7F && trail > 0x7F)
                --k;
            return table.data.constData() + k * EntrySize;
        }
        return nullptr;
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

} // namespace

QByteArray charInitials(const QByteArray& code, bool firstOnly)
{
    if (code.size() != 2)
        return code;
    const char* entry = tables().entry(uchar(code.at(0)), uchar(code.at(1)));
    if (!entry)
        return code;
    int length = 1;
    if (!firstOnly) {
        while (length < EntrySize && entry[length] != ' ')
            ++length;
    }
    return QByteArray(entry, length);
}

QString charInitials(const QString& character, bool firstOnly)
{
    const QByteArray code = gbk::encode(character);
    if (code.size() != 2)
        return character;
    return gbk::decode(charInitials(code, firstOnly));
}

QByteArray textInitials(const QByteArray& gbkText)
{
    const Tables& lookup = tables();
    // Never longer than the input: a two-byte code becomes one letter or stays as it is.
    QByteArray result;
    result.reserve(gbkText.size());
    const char* bytes = gbkText.constData();
    const qsizetype size = gbkText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80) {
            result.append(char(lead));
            continue;
        }
        if (i + 1 == size) { // a lead byte cut off from its trail byte
            result.append(char(lead));
            break;
        }
        const uchar trail = uchar(bytes[i + 1]);
        if (const char* entry = lookup.entry(lead, trail)) {
            result.append(entry[0]);
        } else {
            result.append(char(lead));
            result.append(char(trail));
        }
        ++i;
    }
    return result;
}

QString textInitials(const QString& text)
{
    return gbk::decode(textInitials(gbk::encode(text)));
}

} // namespace parvel::pinyin
