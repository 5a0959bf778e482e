#pragma once

#include <QString>
#include <QStringList>

namespace parvel {

// The parts of a contact that the address recognition finds in a pasted text, in the order the
// entry window takes them: company, contact, province, city or county, district or town, the
// rest of the address, mobile, telephone, post code.
struct RecognizedAddress
{
    QString company;
    QString name;
    QString province;
    QString city;
    QString district;
    QString detail;
    QString mobile;
    QString phone;
    QString postcode;
    // Places ("省 市 区") that fit an ambiguous address equally well; the province, city and
    // district fields stay empty when there is more than one.
    QStringList regionCandidates;

    // The nine texts in the paste order.
    QStringList pasteTexts() const
    {
        return {company, name, province, city, district, detail, mobile, phone, postcode};
    }
    bool operator==(const RecognizedAddress&) const = default;
};

} // namespace parvel
