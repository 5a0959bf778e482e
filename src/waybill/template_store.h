#pragma once

#include "waybill/waybill_template.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace parvel {

class Database;

// Reads and writes templates (ReportExp). A template is joined to its placements (ReportSub) and
// saved waybills (ExpressList) by its name; Code is only a row key. Statements throw SqlError;
// writes run in the caller's transaction when it has one; each is announced to open windows.
class TemplateStore
{
public:
    // The line between frequently used and other templates in every template chooser.
    static const QString kChoiceSeparator;

    explicit TemplateStore(const Database& db) : m_db(db) {}

    // The templates offered for printing: frequently used ones by name, the separator (always,
    // also when a group is empty), then the others by name. Disabled templates are never offered.
    QStringList listTemplateChoices() const;
    // Every template by name, for the management list.
    QList<TemplateListRow> listTemplates() const;

    std::optional<WaybillTemplate> readByName(const QString& name) const;
    std::optional<WaybillTemplate> readByCode(int code) const;
    std::optional<NumberingRule> readNumberingRule(const QString& name) const;
    // True when a template other than `exceptCode` has the name.
    bool nameExists(const QString& name, int exceptCode = -1) const;

    // Inserts every column but Code and returns the Code the database gave.
    int insert(const WaybillTemplate& record) const;
    // The template dialog's edit; false when no template has the code.
    bool updateNameAndSize(int code, const QString& name, Length paperWidth, Length paperHeight) const;
    bool setImage(int code, const QByteArray& image) const;
    // The management list's check boxes write at once; false when no template has the code.
    bool setFrequentlyUsed(int code, bool on) const;
    bool setDisabled(int code, bool on) const;
    // The overall-offset dialog's save: offset, paper size and feed direction of the named
    // template; false when no template has the name.
    bool savePageSettings(const QString& name, Length offsetLeft, Length offsetTop, Length paperWidth,
                          Length paperHeight, WaybillTemplate::FeedDirection feed) const;
    // Tells open windows that the list of templates or a template's image changed (the writes
    // above do it themselves).
    void announceChange() const;

private:
    std::optional<WaybillTemplate> readOne(const QString& condition, const QVariant& value) const;
    // True when rows changed, which is then announced.
    bool announced(int changedRows) const;

    const Database& m_db;
};

} // namespace parvel
