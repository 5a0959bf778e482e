#pragma once

#include "waybill/template_manager.h"

#include <QString>
#include <optional>

namespace parvel {

class Database;

// Export of one template (row, image, placements) to a template file, and import of such a file
// as a new template.
class TemplateTransfer
{
public:
    static inline const QString kNoSuchTemplate = QStringLiteral("模板不存在");

    explicit TemplateTransfer(const Database& db) : m_db(db) {}

    // Writes the named template to `path` atomically; false with a message in *error.
    bool exportTemplate(const QString& templateName, const QString& path, QString* error) const;
    // Adds the file's template under its own name, or under `newName` when given, with its
    // placements, in one transaction. Refused ("单据名称已存在") when a template has that name,
    // or with the reader's message when the file is not a valid template file. Placement rows
    // left under the name by a deleted template are replaced by the file's.
    TemplateEditResult importTemplate(const QString& path,
                                      const std::optional<QString>& newName = std::nullopt) const;

private:
    const Database& m_db;
};

} // namespace parvel
