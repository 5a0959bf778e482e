#pragma once

#include "report/report_layout.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace parvel {

// The JSON file of a report layout (docs/report-layout-format.md). Every file carries its format
// name and version; a file of another format, a newer version or damaged content is refused
// with a message that says which, never half read.
class ReportLayoutFile
{
public:
    static constexpr int kVersion = 1;
    static const QString kFormatName;

    static QByteArray write(const ReportLayout& layout);
    // nullopt with the reason in `error` when the bytes are not a layout this program reads.
    static std::optional<ReportLayout> read(const QByteArray& bytes, QString* error);

    // Writes atomically; false with the reason in `error` when the file cannot be written.
    static bool save(const QString& path, const ReportLayout& layout, QString* error);
    static std::optional<ReportLayout> load(const QString& path, QString* error);
};

} // namespace parvel
