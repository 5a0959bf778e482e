/*
 * Runs the poppler command-line tools pdftotext and pdfinfo on a PDF and turns their output into
 * word boxes, plain text or page sizes, all in millimetres. Every public function goes through
 * run, so any tool failure ends as a std::runtime_error carrying the tool's error output.
 */
#include "pdf_words.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <stdexcept>

namespace parvel::test {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that runs longer than 60 seconds, crashes or exits with a non-zero code counts as
    // failed, and its output is never parsed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed: %2")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QList<PdfWord> pdfWords(const QString& pdfPath)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // A single pattern matches both page starts and word elements, so words keep document order
    // and each word takes the number of the last page tag before it.
    static const QRegularExpression pageOrWord(
        QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
                       R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    // Starts at -1 so the first page tag makes it 0; a word before any page tag would keep -1.
    int page = -1;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // "&amp;" is replaced last, so an escaped "&amp;lt;" becomes the literal text "&lt;" and
        // not "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        const double x0 = m.captured(1).toDouble() * kMmPerPoint;
        const double y0 = m.captured(2).toDouble() * kMmPerPoint;
        const double x1 = m.captured(3).toDouble() * kMmPerPoint;
        const double y1 = m.captured(4).toDouble() * kMmPerPoint;
        words.append({page, text, QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return words;
}

// Matches the whole word exactly and keeps words from all pages, in input order; an empty result
// means no such word.
QList<PdfWord> findWords(const QList<PdfWord>& words, const QString& text)
{
    QList<PdfWord> found;
    for (const PdfWord& word : words)
        if (word.text == text)
            found.append(word);
    return found;
}

QString pdfText(const QString& pdfPath)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
}

QList<QSizeF> pdfPageSizes(const QString& pdfPath)
{
    // With "-f 1 -l 9999" pdfinfo prints a "Page N size:" line for each page instead of only the
    // first page's size.
    const QString info =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("9999"), pdfPath});
    static const QRegularExpression sizeLine(
        QStringLiteral(R"(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)"));
    QList<QSizeF> sizes;
    for (auto it = sizeLine.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint));
    }
    return sizes;
}

} // namespace parvel::test
