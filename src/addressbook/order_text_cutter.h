#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QRegularExpression;

namespace parvel {

// Cuts a pasted order text into chunks: at separators (commas, semicolons, new lines, tabs, full
// stops; not inside brackets), at labels ("收货人:", "详细地址" ...) and at the numbers it takes
// out (mobiles, landlines, identity numbers, post codes). Full-width letters and digits are read
// as ASCII. Blanks stay inside a chunk: they separate its words.
class OrderTextCutter
{
public:
    // What a label says about the text that follows it.
    enum class Kind { Plain, Name, Phone, Region, Address, Postcode, Company, Ignored };
    // Why a chunk ended (or began).
    enum class Break { Edge, Separator, Number, Label };

    struct Chunk
    {
        QString text;
        Kind kind = Kind::Plain;
        Break before = Break::Edge;
        Break after = Break::Edge;
        bool used = false;
    };

    // The numbers taken out of the text, in text order.
    struct Numbers
    {
        QStringList mobiles;
        QStringList phones;
        QString postcode;
    };

    explicit OrderTextCutter(const QString& text);

    QList<Chunk> cut(Numbers& numbers);

    static QString normalized(const QString& text);

private:
    struct Span
    {
        qsizetype start;
        qsizetype end;
        Kind kind;
        bool label; // a label, not a number
    };

    bool isFree(qsizetype start, qsizetype end) const;
    void addNumbers(const QRegularExpression& pattern, Kind kind, QStringList* values);
    void findNumbers(Numbers& numbers);
    void findMobiles(Numbers& numbers);
    void findLabels();
    qsizetype labelLengthAt(qsizetype pos, Kind& kind) const;
    QList<Chunk> chunks();
    void appendText(qsizetype from, qsizetype to);
    void flush(Break why);

    QString m_s;
    QList<Span> m_spans;
    QList<Chunk> m_chunks;
    Chunk m_current;
    int m_depth = 0;
};

} // namespace parvel
