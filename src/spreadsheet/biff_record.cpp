/*
 * Reads BIFF records from a byte stream. BiffRecords::next reads each 4-byte header of type and
 * length, slices the body, and gathers the CONTINUE records that follow into the same BiffRecord
 * as extra segments. BiffRecord then reads little-endian numbers and strings across those segments
 * with a cursor made of a segment index, an offset inside that segment and a count of bytes
 * remaining. Each read checks the remaining count first and throws SpreadsheetError on a short
 * record.
 */
#include "spreadsheet/biff_record.h"

#include "spreadsheet/spreadsheet_error.h"

#include <QtEndian>
#include <cstring>

namespace parvel {
namespace {

[[noreturn]] void throwDamaged()
{
    throw SpreadsheetError(spreadsheet_message::damaged());
}

quint16 u16At(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

} // namespace

BiffRecord::BiffRecord(int type, QList<QByteArrayView> segments)
    : m_type(type), m_segments(std::move(segments))
{
    // The remaining count covers all segments, so bounds checks see the whole logical record.
    for (const QByteArrayView segment : std::as_const(m_segments))
        m_remaining += segment.size();
}

void BiffRecord::advance(qsizetype count)
{
    // advance never changes segment; callers keep each step within the current one, and ensure
    // moves on when a segment is used up.
    m_offset += count;
    m_remaining -= count;
}

// Numbers never straddle a continuation in the writers we know of; one that would is read on
// from the next segment all the same.
void BiffRecord::ensure(qsizetype count)
{
    // The check is against the whole record's remaining bytes, not just the current segment.
    if (remaining() < count)
        throwDamaged();
    while (m_segment < m_segments.size() && atSegmentEnd()) {
        ++m_segment;
        m_offset = 0;
    }
}

quint8 BiffRecord::u8()
{
    ensure(1);
    const quint8 byte = quint8(m_segments.at(m_segment).at(m_offset));
    advance(1);
    return byte;
}

quint16 BiffRecord::u16()
{
    // Built byte by byte, low byte first, so a number can carry on into the next segment.
    const quint16 low = u8();
    return quint16(low | (u8() << 8));
}

quint32 BiffRecord::u32()
{
    const quint32 low = u16();
    return low | (quint32(u16()) << 16);
}

double BiffRecord::f64()
{
    const quint64 low = u32();
    // The eight little-endian bytes are reinterpreted as a double by memcpy.
    const quint64 bits = low | (quint64(u32()) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void BiffRecord::skip(qsizetype count)
{
    // A negative skip or one longer than the record is reported as damage, not clamped.
    if (count < 0 || remaining() < count)
        throwDamaged();
    while (count > 0) {
        ensure(1);
        // Skips in steps that never pass the end of the current segment.
        const qsizetype step = qMin(count, m_segments.at(m_segment).size() - m_offset);
        advance(step);
        count -= step;
    }
}

QString BiffRecord::characters(qsizetype count, quint8 flags)
{
    QString text;
    // Bit 0 of the flags is 1 for two-byte characters and 0 for one-byte characters.
    bool wide = flags & 0x01;
    while (count > 0) {
        if (m_segment < m_segments.size() && atSegmentEnd()) {
            // The characters go on in the next continuation, behind a byte that says their width.
            ensure(2);
            // ensure(2) requires the width byte plus at least one byte of character data.
            wide = u8() & 0x01;
        }
        ensure(wide ? 2 : 1);
        const QByteArrayView segment = m_segments.at(m_segment);
        // Only whole characters count: 7 bytes left in a wide segment give 3 characters.
        const qsizetype available = (segment.size() - m_offset) / (wide ? 2 : 1);
        const qsizetype take = qMin(count, available);
        // A segment that ends inside a character, such as one byte left for a wide one, cannot be
        // read on.
        if (take == 0)
            throwDamaged();
        const char* from = segment.data() + m_offset;
        if (wide) {
            QString part(take, Qt::Uninitialized);
            for (qsizetype i = 0; i < take; ++i)
                part[i] = QChar(u16At(segment, m_offset + 2 * i));
            text += part;
        } else {
            // One-byte characters are taken as Latin-1.
            text += QString::fromLatin1(from, take);
        }
        advance(take * (wide ? 2 : 1));
        count -= take;
    }
    return text;
}

QString BiffRecord::unicodeString()
{
    const quint16 count = u16();
    const quint8 flags = u8();
    return characters(count, flags);
}

QString BiffRecord::shortUnicodeString()
{
    const quint8 count = u8();
    const quint8 flags = u8();
    return characters(count, flags);
}

QString BiffRecord::richExtendedString()
{
    const quint16 count = u16();
    const quint8 flags = u8();
    // Bit 3 adds a count of formatting runs and bit 2 a length of phonetic data. Both counts
    // precede the characters, and the data they describe is skipped after them, 4 bytes per run.
    const quint16 runs = (flags & 0x08) ? u16() : 0;
    const quint32 phonetic = (flags & 0x04) ? u32() : 0;
    QString text = characters(count, flags);
    skip(qsizetype(runs) * 4);
    skip(qsizetype(phonetic));
    return text;
}

BiffRecord BiffRecords::next()
{
    const auto header = [this](int* type, qsizetype* size) {
        // The header needs 4 bytes, and the body then needs size more bytes.
        if (m_at + 4 > m_stream.size())
            throwDamaged();
        *type = u16At(m_stream, m_at);
        *size = u16At(m_stream, m_at + 2);
        if (m_at + 4 + *size > m_stream.size())
            throwDamaged();
    };
    int type = 0;
    qsizetype size = 0;
    header(&type, &size);
    QList<QByteArrayView> segments{m_stream.sliced(m_at + 4, size)};
    m_at += 4 + size;
    // Continuations: a record that the 8224-byte limit cut goes on in CONTINUE records.
    while (m_at + 4 <= m_stream.size() && u16At(m_stream, m_at) == kContinue) {
        int continued = 0;
        header(&continued, &size);
        segments << m_stream.sliced(m_at + 4, size);
        m_at += 4 + size;
    }
    // m_at now points at the header of the next record.
    return BiffRecord(type, std::move(segments));
}

} // namespace parvel
