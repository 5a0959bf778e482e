/*
 * Keeps mappings in one JSON object whose "formats" array holds entries pairing a header list with
 * a box-to-column object. Each call rereads the file, and remember() rewrites it whole with the
 * newest entry first.
 */
#include "history/import_format_memory.h"

#include "common/atomic_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace parvel {
namespace {

const QString kFormats = QStringLiteral("formats");
const QString kHeaders = QStringLiteral("headers");
const QString kMapping = QStringLiteral("mapping");

// A missing file or text that is not a JSON object yields an empty array, so recall() finds
// nothing and remember() starts a fresh list.
QJsonArray readFormats(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(kFormats).toArray();
}

} // namespace

std::optional<ImportMapping> ImportFormatMemory::recall(const QStringList& headers) const
{
    const QJsonArray wanted = QJsonArray::fromStringList(headers);
    for (const QJsonValue& format : readFormats(m_filePath)) {
        const QJsonObject entry = format.toObject();
        // Headers match only when the same texts stand in the same order.
        if (entry.value(kHeaders).toArray() != wanted)
            continue;
        ImportMapping mapping;
        const QJsonObject boxes = entry.value(kMapping).toObject();
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            const int column = it.value().toInt();
            // Columns beyond the sheet's headers are dropped; the mapping can thus come back empty
            // yet still found.
            if (column >= 1 && column <= headers.size())
                mapping.insert(it.key(), column);
        }
        return mapping;
    }
    return std::nullopt;
}

bool ImportFormatMemory::remember(const QStringList& headers, const ImportMapping& mapping,
                                  QString* error) const
{
    const QJsonArray key = QJsonArray::fromStringList(headers);
    QJsonObject boxes;
    for (auto it = mapping.begin(); it != mapping.end(); ++it)
        if (it.value() > 0)
            boxes.insert(it.key(), it.value());
    QJsonArray formats{QJsonObject{{kHeaders, key}, {kMapping, boxes}}};
    // Entries with other headers follow the new one in file order until kMaxFormats are held, so
    // the oldest fall away; an entry with the same headers is replaced.
    for (const QJsonValue& format : readFormats(m_filePath))
        if (format.toObject().value(kHeaders).toArray() != key && formats.size() < kMaxFormats)
            formats.append(format);
    return AtomicFile::write(
        m_filePath, QJsonDocument(QJsonObject{{kFormats, formats}}).toJson(QJsonDocument::Compact), error);
}

} // namespace parvel
