/*
 * Converts between a template's stored offsets, paper size and feed direction and the four "0.00"
 * texts of the overall offset dialog. read looks the template up by its list entry through
 * TemplateStore. number and format parse and print the box texts, and step builds the ±kStepCm
 * buttons on those two. save checks all four texts before writing anything, then stores them
 * through TemplateStore in one transaction.
 */
#include "waybill/overall_offset.h"

#include "db/database.h"
#include "waybill/template_store.h"

#include <QLocale>
#include <QtDebug>
#include <cmath>
#include <exception>

namespace parvel {

OffsetTexts OverallOffset::read(const QString& entry) const
{
    // The separator entry is never looked up. It and a name with no template both show zeros with
    // the across direction.
    const std::optional<WaybillTemplate> found =
        entry == TemplateStore::kChoiceSeparator ? std::nullopt : TemplateStore(m_db).readByName(entry);
    if (!found)
        return {format(0), format(0), format(0), format(0), true};
    return {format(found->offsetLeft.toCm()), format(found->offsetTop.toCm()),
            format(found->paperWidth.toCm()), format(found->paperHeight.toCm()),
            found->feed == WaybillTemplate::FeedDirection::Across};
}

std::optional<double> OverallOffset::number(const QString& text)
{
    bool ok = false;
    // The C locale fixes "." as the decimal point whatever the system locale is, and the finite
    // test also refuses infinities and NaN.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString OverallOffset::format(double cm)
{
    // Rounds to hundredths first. A value that rounds to zero from below, such as -0.003, yields
    // -0.0, which compares equal to 0.0 and is replaced, so the text is "0.00".
    const double rounded = std::round(cm * 100.0) / 100.0;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
}

std::optional<QString> OverallOffset::step(const QString& text, double deltaCm)
{
    const std::optional<double> value = number(text);
    if (!value)
        return std::nullopt;
    return format(*value + deltaCm);
}

OverallOffset::SaveResult OverallOffset::save(const QString& entry, const OffsetTexts& texts,
                                              QString* badField) const
{
    if (entry == TemplateStore::kChoiceSeparator)
        return SaveResult::SeparatorRefused;
    // Each text is paired with the caption reported when it fails. values[] keeps the same order
    // (left, top, width, height), which is the order savePageSettings takes them.
    const std::pair<const QString*, QString> boxes[] = {{&texts.left, QStringLiteral("打印时整体右移")},
                                                        {&texts.top, QStringLiteral("打印时整体下移")},
                                                        {&texts.width, QStringLiteral("页宽")},
                                                        {&texts.height, QStringLiteral("页高")}};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = number(*boxes[i].first);
        if (!value) {
            if (badField)
                *badField = boxes[i].second;
            return SaveResult::NotANumber;
        }
        values[i] = *value;
    }
    try {
        Transaction transaction(m_db);
        const bool found = TemplateStore(m_db).savePageSettings(
            entry, Length::cm(values[0]), Length::cm(values[1]), Length::cm(values[2]), Length::cm(values[3]),
            texts.across ? WaybillTemplate::FeedDirection::Across : WaybillTemplate::FeedDirection::Along);
        // Returning before commit leaves the transaction uncommitted, so a template that vanished
        // gets nothing written.
        if (!found)
            return SaveResult::Failed;
        transaction.commit();
        return SaveResult::Saved;
    } catch (const std::exception& e) {
        // Any exception from the statements, not only SqlError, ends as Failed without commit.
        qWarning().noquote() << "overall offset not saved:" << e.what();
        return SaveResult::Failed;
    }
}

} // namespace parvel
