#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace parvel::test {

// One word of a PDF page as poppler's text extraction sees it, in millimetres from the page's
// top-left corner.
struct PdfWord
{
    int page = 0; // from 0
    QString text;
    QRectF box;
};

// The words of every page (`pdftotext -bbox`); throws when the tool fails.
QList<PdfWord> pdfWords(const QString& pdfPath);
// The words of one page that equal `text`.
QList<PdfWord> findWords(const QList<PdfWord>& words, const QString& text);
// The plain text of the file (`pdftotext -layout`), pages separated by form feeds.
QString pdfText(const QString& pdfPath);
// Page sizes in millimetres (`pdfinfo`).
QList<QSizeF> pdfPageSizes(const QString& pdfPath);

} // namespace parvel::test
