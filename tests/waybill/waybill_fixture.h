#pragma once

#include "db/database.h"
#include "db/schema.h"
#include "db/sql_values.h"
#include "test_databases.h"
#include "test_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>
#include <memory>

namespace parvel::test {

// A main database with the schema and the item catalogue of resources/seed/report_items.tsv,
// and nothing else (no demo template), so template tests control every row.
inline std::unique_ptr<Database> catalogueDatabase(const ScratchDatabase& scratch)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    QFile file(QStringLiteral(":/resources/seed/report_items.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("catalogue resource missing");
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Transaction transaction(*db);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(QLatin1Char('\t'));
        db->exec(QStringLiteral("INSERT INTO ReportItem(PaLi,ItemLX,ItemName) VALUES(?,?,?)"),
                 {f.at(0).toInt(), f.at(1), f.at(2)});
    }
    transaction.commit();
    return db;
}

// The catalogue resource's rows: PaLi, ItemLX, ItemName, ExpressList column.
inline QList<QStringList> catalogueResourceRows()
{
    QFile file(QStringLiteral(":/resources/seed/report_items.tsv"));
    file.open(QIODevice::ReadOnly);
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows << lines.at(i).split(QLatin1Char('\t'));
    return rows;
}

// A template row with only the columns a test cares about.
inline int insertTemplate(const Database& db, const QString& name, bool usually = false, bool stop = false)
{
    db.exec(QStringLiteral("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES(?,?,?)"),
            {name, usually, stop});
    return db.scalar(QStringLiteral("SELECT Code FROM ReportExp WHERE FullName=?"), {name}).toInt();
}

// The bytes of a picture file of one colour.
inline QByteArray pictureBytes(const char* format, const QColor& colour, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// JPEG bytes of a small picture of the given colour.
inline QByteArray jpegBytes(const QColor& colour = Qt::white, const QSize& size = QSize(40, 30))
{
    return pictureBytes("JPEG", colour, size);
}

// PNG bytes, which a template does not take for its form.
inline QByteArray pngBytes(const QSize& size = QSize(40, 30))
{
    return pictureBytes("PNG", Qt::white, size);
}

// Every placement row (of one template, or of all when the name is empty), one text per row.
inline QStringList placementRows(const Database& db, const QString& templateName = {})
{
    const QString columns =
        QStringLiteral("FullName,ItemName,ComLeft,ComTop,ComWidth,ComHeight,ComFont,ComTag,Show");
    QSqlQuery q =
        templateName.isEmpty()
            ? db.query(QStringLiteral("SELECT %1 FROM ReportSub ORDER BY FullName,ItemName").arg(columns))
            : db.query(
                  QStringLiteral("SELECT %1 FROM ReportSub WHERE FullName=? ORDER BY ItemName").arg(columns),
                  {templateName});
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < 8; ++i)
            fields << q.value(i).toString();
        rows << fields.join(QLatin1Char('|')) +
                    (readBool(q.value(8)) ? QStringLiteral("|1") : QStringLiteral("|0"));
    }
    return rows;
}

inline int count(const Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(sql, params).toInt();
}

} // namespace parvel::test
