#pragma once

#include "waybill/placement_store.h"
#include "waybill/waybill_template.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace parvel {

// Everything one template file carries: the template row (its Code is not carried) with its
// image, and its placement rows.
struct TemplateFileContent
{
    WaybillTemplate record;
    QList<NamedPlacement> placements;
};

// The template exchange file: one JSON document per template, {"format": "parvel-template",
// "version": 1, ...}, the image in base64 (docs/template-file-format.md). Files are written
// atomically; a reader refuses another format, a newer version and anything malformed with a
// message for the tip window.
class TemplateFile
{
public:
    static inline const QString kFormat = QStringLiteral("parvel-template");
    static constexpr int kVersion = 1;
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    static inline const QString kFileSuffix = QStringLiteral("parvel-template.json");

    static QByteArray encode(const TemplateFileContent& content);
    static std::optional<TemplateFileContent> decode(const QByteArray& bytes, QString* error);

    static bool write(const QString& path, const TemplateFileContent& content, QString* error);
    static std::optional<TemplateFileContent> read(const QString& path, QString* error);
};

} // namespace parvel
