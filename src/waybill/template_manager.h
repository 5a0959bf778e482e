#pragma once

#include "common/change_result.h"
#include "waybill/template_draft.h"

#include <QString>

namespace parvel {

class Database;

// The outcome of saving the template dialog: saved (with the template's Code), refused with a
// message for the tip window (the dialog stays open, nothing changed), or failed (rolled back).
struct TemplateEditResult : ChangeResult
{
    int code = 0;
};

// The template management actions: add, edit and delete a template. Each runs in one
// transaction of the main database.
class TemplateManager
{
public:
    static inline const QString kWindowCaption = QStringLiteral("快递模板管理");
    static inline const QString kNameExists = QStringLiteral("单据名称已存在");
    static inline const QString kImageMissing = QStringLiteral("背景图片不能为空");
    static inline const QString kImagePathInvalid = QStringLiteral("图片路径无效");
    static inline const QString kImageUnreadable = QStringLiteral("图片文件无法识别");
    static inline const QString kImageNotJpeg = QStringLiteral("背景图片必须是JPEG格式（.jpg、.jpeg）");
    static inline const QString kWidthNotANumber = QStringLiteral("【单据页宽】只能为数字");
    static inline const QString kHeightNotANumber = QStringLiteral("【单据页高】只能为数字");
    static inline const QString kWidthOutOfRange = QStringLiteral("【单据页宽】应大于0，且不超过1000厘米");
    static inline const QString kHeightOutOfRange = QStringLiteral("【单据页高】应大于0，且不超过1000厘米");
    static inline const QString kSaveFailed = QStringLiteral("保存不成功");
    // Asked before a delete.
    static inline const QString kDeleteQuestion =
        QStringLiteral("您确认要删除报表吗？如果暂时不用，请设为停用。");

    explicit TemplateManager(const Database& db) : m_db(db) {}

    // A new template from the draft, with the new-template offset -1.30, -0.60 cm. Refused when
    // another template has the name, the image path is empty, the file does not exist or is not
    // a picture, or a size is not a number or not above 0 and at most 1000 cm.
    TemplateEditResult addTemplate(const TemplateDraft& draft) const;
    // Name and paper size of the template, and its image when the draft names a file. A new name
    // carries the template's placement rows along; its saved waybills keep the name they were
    // made with.
    TemplateEditResult editTemplate(int code, const TemplateDraft& draft) const;
    // Deletes the template and writes the operation-log row in one transaction. Its placement
    // rows and saved waybills stay (a new template of that name finds the placements again).
    // False when no template has the code or the delete failed (rolled back).
    bool deleteTemplate(int code, const QString& userCode) const;

private:
    const Database& m_db;
};

} // namespace parvel
