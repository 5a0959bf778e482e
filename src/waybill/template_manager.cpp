#include "waybill/template_manager.h"

#include "common/picture_reader.h"
#include "db/database.h"
#include "shell/operation_log.h"
#include "waybill/template_store.h"

#include <QFileInfo>
#include <QtDebug>

namespace parvel {
namespace {

using Status = TemplateEditResult::Status;

TemplateEditResult refused(const QString& message)
{
    return {{Status::Refused, message}, 0};
}

// The paper size of the draft, or the refusal for the first size that is not a number.
std::optional<TemplateEditResult> checkSizes(const TemplateDraft& draft, Length* width, Length* height)
{
    const std::optional<Length> w = TemplateDraft::parseCentimetres(draft.widthText);
    if (!w)
        return refused(TemplateManager::kWidthNotANumber);
    const std::optional<Length> h = TemplateDraft::parseCentimetres(draft.heightText);
    if (!h)
        return refused(TemplateManager::kHeightNotANumber);
    if (!WaybillTemplate::paperSizeInRange(*w))
        return refused(TemplateManager::kWidthOutOfRange);
    if (!WaybillTemplate::paperSizeInRange(*h))
        return refused(TemplateManager::kHeightOutOfRange);
    *width = *w;
    *height = *h;
    return std::nullopt;
}

// The image file's bytes, or the refusal: a path that names no file, a file that is no JPEG
// picture (it could never be shown behind the editors), a picture of another format whatever its
// name says, or a picture too large to hold.
std::optional<TemplateEditResult> readImage(const QString& path, QByteArray* bytes)
{
    if (!QFileInfo(path.trimmed()).isFile())
        return refused(TemplateManager::kImagePathInvalid);
    const PictureReader reader = PictureReader::templateImage();
    switch (reader.readFile(path.trimmed(), bytes).problem) {
    case PictureReader::Problem::None:
        return std::nullopt;
    case PictureReader::Problem::TooLarge:
        return refused(reader.tooLargeMessage());
    case PictureReader::Problem::WrongFormat:
        return refused(TemplateManager::kImageNotJpeg);
    case PictureReader::Problem::Unreadable:
        break;
    }
    return refused(TemplateManager::kImageUnreadable);
}

// Moves the placement rows to the new name. Rows left under the new name by a deleted template
// give way to the renamed template's own rows for the same items.
void carryPlacements(const Database& db, const QString& oldName, const QString& newName)
{
    db.exec(QStringLiteral("DELETE FROM ReportSub WHERE FullName=? AND ItemName IN "
                           "(SELECT ItemName FROM ReportSub WHERE FullName=?)"),
            {newName, oldName});
    db.exec(QStringLiteral("UPDATE ReportSub SET FullName=? WHERE FullName=?"), {newName, oldName});
}

TemplateEditResult failed(const char* action, const SqlError& error)
{
    qWarning("template %s failed: %s", action, error.what());
    return {{Status::Failed, TemplateManager::kSaveFailed}, 0};
}

} // namespace

TemplateEditResult TemplateManager::addTemplate(const TemplateDraft& draft) const
{
    try {
        const TemplateStore store(m_db);
        // Checked inside the transaction, so two desks cannot both pass the name check.
        Transaction transaction(m_db);
        if (store.nameExists(draft.name))
            return refused(kNameExists);
        if (draft.imagePath.trimmed().isEmpty())
            return refused(kImageMissing);
        WaybillTemplate record;
        if (auto refusal = readImage(draft.imagePath, &record.image))
            return *refusal;
        if (auto refusal = checkSizes(draft, &record.paperWidth, &record.paperHeight))
            return *refusal;
        record.name = draft.name;
        const int code = store.insert(record);
        transaction.commit();
        return {{Status::Done, QString()}, code};
    } catch (const SqlError& error) {
        return failed("add", error);
    }
}

TemplateEditResult TemplateManager::editTemplate(int code, const TemplateDraft& draft) const
{
    try {
        const TemplateStore store(m_db);
        Transaction transaction(m_db);
        if (store.nameExists(draft.name, code))
            return refused(kNameExists);
        QByteArray image;
        const bool newImage = !draft.imagePath.trimmed().isEmpty();
        if (newImage)
            if (auto refusal = readImage(draft.imagePath, &image))
                return *refusal;
        Length width, height;
        if (auto refusal = checkSizes(draft, &width, &height))
            return *refusal;

        const std::optional<WaybillTemplate> old = store.readByCode(code);
        if (!old)
            return {{Status::Failed, kSaveFailed}, 0};
        store.updateNameAndSize(code, draft.name, width, height);
        if (newImage)
            store.setImage(code, image);
        if (old->name != draft.name)
            carryPlacements(m_db, old->name, draft.name);
        transaction.commit();
        return {{Status::Done, QString()}, code};
    } catch (const SqlError& error) {
        return failed("edit", error);
    }
}

bool TemplateManager::deleteTemplate(int code, const QString& userCode) const
{
    try {
        Transaction transaction(m_db);
        const std::optional<WaybillTemplate> record = TemplateStore(m_db).readByCode(code);
        if (!record)
            return false;
        m_db.exec(QStringLiteral("DELETE FROM ReportExp WHERE Code=?"), {code});
        writeOperationLog(m_db, userCode, QStringLiteral("基本"), kWindowCaption,
                          {QStringLiteral("删除"), QStringLiteral("Code"), QString::number(code),
                           QStringLiteral("报表名称"), record->name, QString()});
        transaction.commit();
        TemplateStore(m_db).announceChange();
        return true;
    } catch (const SqlError& error) {
        qWarning("template delete failed: %s", error.what());
        return false;
    }
}

} // namespace parvel
