#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace parvel {

// One record of an Excel 97-2003 (BIFF8) workbook stream with the CONTINUE records that follow
// it, read as one piece of data. Every read checks its bounds: reading past the data throws
// SpreadsheetError (a damaged workbook), never touches memory outside the stream.
class BiffRecord
{
public:
    BiffRecord() = default;
    BiffRecord(int type, QList<QByteArrayView> segments);

    int type() const { return m_type; }
    // Bytes left to read.
    qsizetype remaining() const { return m_remaining; }
    // The size of the record without its continuations.
    qsizetype firstSize() const { return m_segments.isEmpty() ? 0 : m_segments.first().size(); }

    quint8 u8();
    quint16 u16();
    quint32 u32();
    double f64();
    void skip(qsizetype count);
    // Characters of a string: one byte each (the high byte zero) or UTF-16, as `flags` bit 0
    // says. A continuation that starts inside the characters begins with a new flags byte.
    QString characters(qsizetype count, quint8 flags);
    // An XLUnicodeString: 16-bit count, flags, characters.
    QString unicodeString();
    // A ShortXLUnicodeString: 8-bit count, flags, characters.
    QString shortUnicodeString();
    // An XLUnicodeRichExtendedString (a shared string): its formatting runs and phonetic data
    // are skipped.
    QString richExtendedString();

private:
    void ensure(qsizetype count);
    void advance(qsizetype count);
    bool atSegmentEnd() const { return m_offset == m_segments.at(m_segment).size(); }

    int m_type = 0;
    QList<QByteArrayView> m_segments;
    qsizetype m_segment = 0;
    qsizetype m_offset = 0;
    qsizetype m_remaining = 0;
};

// Walks the records of a workbook stream from a position. A record that runs past the end of
// the stream is damage.
class BiffRecords
{
public:
    static constexpr int kContinue = 0x003C;

    BiffRecords(QByteArrayView stream, qsizetype from) : m_stream(stream), m_at(from) {}

    bool atEnd() const { return m_at >= m_stream.size(); }
    // The next record with its continuations; throws on damage.
    BiffRecord next();

private:
    QByteArrayView m_stream;
    qsizetype m_at;
};

} // namespace parvel
