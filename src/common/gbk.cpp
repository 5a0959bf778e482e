/*
 * Converts between Unicode text and GBK bytes and measures and cuts text by GBK byte counts.
 * characterLengths gives each UTF-16 unit its byte length, with 0 for the second half of a
 * surrogate pair, and byteLength, mid and cut are built on that list; the codec is looked up once
 * and shared.
 */
#include "common/gbk.h"

#include <QStringConverter>
#include <QTextCodec>
#include <QVector>

namespace parvel::gbk {
namespace {

QTextCodec* codec()
{
    static QTextCodec* const gbk = QTextCodec::codecForName("GBK");
    return gbk;
}

// GBK length of each character (surrogate pairs count as one character).
QVector<int> characterLengths(const QString& text)
{
    QVector<int> lengths;
    lengths.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // The whole pair counts as one byte, the '?' GBK writes for it; the 0 entry lets mid
            // skip the low half without splitting the pair.
            lengths << 1;
            lengths << 0; // second half of the pair
            ++i;
            continue;
        }
        lengths << (c.unicode() < 0x80 ? 1 : codec()->fromUnicode(QString(c)).size());
    }
    return lengths;
}

} // namespace

QByteArray encode(const QString& text)
{
    return codec()->fromUnicode(text);
}

QString decode(const QByteArray& bytes)
{
    return codec()->toUnicode(bytes);
}

int byteLength(const QString& text)
{
    int total = 0;
    for (int length : characterLengths(text))
        total += length;
    return total;
}

bool isLeadByteAt(const QByteArray& bytes, int i)
{
    int pos = 0;
    while (pos < bytes.size()) {
        // A byte of 0x81 or more is a lead byte only when another byte follows; the last byte of
        // the string is always counted alone.
        const bool lead = static_cast<unsigned char>(bytes.at(pos)) >= 0x81 && pos + 1 < bytes.size();
        if (pos == i)
            return lead;
        // Walks from the start, since a byte's role depends on every byte before it: in a two-byte
        // character the trail byte is never a lead.
        pos += lead ? 2 : 1;
        if (pos > i)
            return false;
    }
    return false;
}

QString mid(const QString& text, int from, int count)
{
    const QVector<int> lengths = characterLengths(text);
    int start = -1, end = text.size();
    int bytes = 0;
    for (int i = 0; i < lengths.size(); ++i) {
        if (lengths[i] == 0)
            continue;
        if (start < 0 && bytes >= from)
            start = i;
        // Stops before a character that would pass the limit: for "a中b" with from 1 and count 2, 中
        // (bytes 1-2) is taken and b (byte 3) is not.
        if (start >= 0 && count >= 0 && bytes + lengths[i] - from > count) {
            end = i;
            break;
        }
        bytes += lengths[i];
    }
    if (start < 0)
        return {};
    return text.mid(start, end - start);
}

QString cut(const QString& text, int maxBytes)
{
    // A negative limit is treated as 0, which gives an empty text.
    return mid(text, 0, qMax(0, maxBytes));
}

} // namespace parvel::gbk
