#pragma once

#include "history/import_fields.h"

#include <QStringList>
#include <optional>

namespace parvel {

// The column mappings the desk used, remembered per list of sheet headers in a small JSON
// file, so a workbook with the same headers gets the same mapping next time. The newest
// kMaxFormats lists are kept.
class ImportFormatMemory
{
public:
    static constexpr int kMaxFormats = 50;
    // Where the desk keeps the file, in its home.
    static QString homeFile() { return QStringLiteral("data/excel_import_formats.json"); }

    explicit ImportFormatMemory(const QString& filePath) : m_filePath(filePath) {}

    std::optional<ImportMapping> recall(const QStringList& headers) const;
    // False, with the reason ("磁盘空间不足" ...) in `error`, when the file cannot be written; the
    // file that was there stays as it was.
    bool remember(const QStringList& headers, const ImportMapping& mapping, QString* error = nullptr) const;

private:
    QString m_filePath;
};

} // namespace parvel
