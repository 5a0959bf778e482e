#pragma once

#include <QString>
#include <optional>

namespace parvel {

class Database;

// The four boxes and the feed choice of the overall offset dialog, as shown ("0.00" texts).
struct OffsetTexts
{
    QString left;
    QString top;
    QString width;
    QString height;
    // "横向" (HenShu 0); the other direction cannot be chosen in the dialog.
    bool across = true;

    bool operator==(const OffsetTexts&) const = default;
};

// The rules of "整体偏移": a template's overall print offset, paper size and feed direction,
// shown with two decimals, stepped by 0.1 cm, and saved in one transaction.
class OverallOffset
{
public:
    static constexpr double kStepCm = 0.1;

    enum class SaveResult { Saved, SeparatorRefused, NotANumber, Failed };

    explicit OverallOffset(const Database& db) : m_db(db) {}

    // What the dialog shows for a list entry: Left, Top, Width, Height of the template; 0.00 in
    // all four for the separator or a name that finds no template.
    OffsetTexts read(const QString& entry) const;

    // The text plus `deltaCm`, formatted "0.00"; nullopt when the text is not a number.
    static std::optional<QString> step(const QString& text, double deltaCm);
    // "0.00" formatting without a "-0.00".
    static QString format(double cm);
    // The number a box holds; nullopt for anything else ("", "1,2", "abc").
    static std::optional<double> number(const QString& text);

    // Stores the four values and the feed direction of the entry's template in one transaction.
    // SeparatorRefused for the separator, NotANumber (with the caption of the first bad box in
    // `badField`) when a box does not hold a number: nothing is written then. Failed when the
    // database refuses or the template is gone (rolled back).
    SaveResult save(const QString& entry, const OffsetTexts& texts, QString* badField = nullptr) const;

private:
    const Database& m_db;
};

} // namespace parvel
