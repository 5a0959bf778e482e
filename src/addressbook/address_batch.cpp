/*
 * Reads text one line at a time; each line must be a single JSON string literal holding one pasted
 * address. Each text is cleaned, then parsed either by the smart recognizer over a district index
 * or by the positional split. Every address is written as one compact JSON object line. A line
 * that is malformed or too long is counted as failed and reported on the error stream. Its text is
 * then processed as empty, so output lines still match input lines one to one.
 */
#include "addressbook/address_batch.h"

#include "addressbook/district_index.h"
#include "addressbook/positional_address_split.h"
#include "addressbook/recognized_address.h"
#include "addressbook/smart_address_recognizer.h"
#include "common/text_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <optional>

namespace parvel {
namespace {

// The longest pasted text recognized, in UTF-16 units.
constexpr qsizetype kLongestText = 2000;

QString jsonString(const QString& text)
{
    // Builds a one-element JSON array and strips the outer brackets, leaving the quoted, escaped
    // literal. For example, the text a"b becomes ["a\"b"], then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The text of a line holding one JSON string literal; nothing when it holds anything else.
std::optional<QString> readLiteral(const QString& line)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + line.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1 ||
        !document.array().at(0).isString())
        return std::nullopt;
    return document.array().at(0).toString();
}

} // namespace

QString addressJsonLine(const RecognizedAddress& address)
{
    const QList<std::pair<const char*, QString>> fields{
        {"name", address.name},         {"mobile", address.mobile},     {"phone", address.phone},
        {"province", address.province}, {"city", address.city},         {"district", address.district},
        {"detail", address.detail},     {"postcode", address.postcode},
    };
    QStringList parts;
    for (const auto& [key, value] : fields)
        parts << QStringLiteral("\"%1\":%2").arg(QLatin1String(key), jsonString(value));
    // The eight fields above are always written, even when empty; company appears only when it has
    // a value.
    if (!address.company.isEmpty())
        parts << QStringLiteral("\"company\":%1").arg(jsonString(address.company));
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

int runAddressBatch(QTextStream& in, QTextStream& out, QTextStream& errors, AddressBatchMode mode,
                    const DistrictIndex* index)
{
    // With no index given, smart mode still runs, over an empty district index.
    static const DistrictIndex noPlaces;
    std::optional<SmartAddressRecognizer> smart;
    if (mode == AddressBatchMode::Smart)
        smart.emplace(index ? *index : noPlaces);
    int failed = 0;
    int lineNumber = 0;
    // atEnd() before each line: a last line without its line break is read too.
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        const QString trimmed = line.trimmed();
        // A blank line yields empty text and does not count as a failure.
        std::optional<QString> text = trimmed.isEmpty() ? QString() : readLiteral(trimmed);
        if (!text) {
            ++failed;
            errors << QStringLiteral("第%1行不是 JSON 字符串（每行应是双引号括起的一段文字）").arg(lineNumber)
                   << Qt::endl;
            // Continues with empty text so that this line still produces an output object.
            text = QString();
        } else if (text->size() > kLongestText) {
            // No pasted address is this long; recognition time grows faster than the length.
            ++failed;
            errors << QStringLiteral("line %1: longer than %2 characters, not recognized")
                          .arg(lineNumber)
                          .arg(kLongestText)
                   << Qt::endl;
            text = QString();
        }
        *text = cleanInputText(*text);
        const RecognizedAddress address =
            smart ? smart->recognize(*text) : splitAddressPositionally(*text, RecognizedAddress());
        out << addressJsonLine(address) << '\n';
    }
    // Flushes so that every written line reaches the stream before the failure count returns.
    out.flush();
    return failed;
}

} // namespace parvel
