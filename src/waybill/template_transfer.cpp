/*
 * Moves a template between the database and a template exchange file. Export reads the template
 * row by name, with its placement rows, and passes them to TemplateFile::write. Import reads and
 * checks the file with TemplateFile::read, can rename it, and then inserts the row and its
 * placements in one transaction. Database errors are logged and returned as messages.
 */
#include "waybill/template_transfer.h"

#include "db/database.h"
#include "waybill/placement_store.h"
#include "waybill/template_file.h"
#include "waybill/template_store.h"

#include <QtDebug>

namespace parvel {

bool TemplateTransfer::exportTemplate(const QString& templateName, const QString& path, QString* error) const
{
    TemplateFileContent content;
    try {
        const std::optional<WaybillTemplate> record = TemplateStore(m_db).readByName(templateName);
        if (!record) {
            *error = kNoSuchTemplate;
            return false;
        }
        content.record = *record;
        content.placements = PlacementStore(m_db).readNamedPlacements(templateName);
    } catch (const SqlError& e) {
        qWarning("template export failed: %s", e.what());
        *error = QStringLiteral("读取模板失败");
        return false;
    }
    // write sets its own message in error when it fails.
    return TemplateFile::write(path, content, error);
}

TemplateEditResult TemplateTransfer::importTemplate(const QString& path,
                                                    const std::optional<QString>& newName) const
{
    using Status = TemplateEditResult::Status;
    QString error;
    std::optional<TemplateFileContent> content = TemplateFile::read(path, &error);
    if (!content)
        return {{Status::Refused, error}, 0};
    // The new name replaces the file's name before the clash check, so a file whose name is taken
    // can still come in under another name.
    if (newName)
        content->record.name = *newName;
    const QString& name = content->record.name;
    try {
        const TemplateStore templates(m_db);
        const PlacementStore placements(m_db);
        Transaction transaction(m_db);
        if (templates.nameExists(name))
            return {{Status::Refused, TemplateManager::kNameExists}, 0};
        const int code = templates.insert(content->record);
        // Clears rows a deleted template left under this name, so afterwards only the file's
        // placements remain.
        placements.removeAll(name);
        for (const NamedPlacement& row : content->placements)
            placements.write(name, row);
        transaction.commit();
        return {{Status::Done, QString()}, code};
    } catch (const SqlError& e) {
        qWarning("template import failed: %s", e.what());
        return {{Status::Failed, TemplateManager::kSaveFailed}, 0};
    }
}

} // namespace parvel
