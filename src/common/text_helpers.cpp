/*
 * Small text helpers: fixed-width GBK padding, a right cut that counts characters, rounding,
 * weekday names, cleaning of outside input and the host name.
 */
#include "common/text_helpers.h"

#include "common/gbk.h"

#include <QHostInfo>
#include <cmath>

namespace parvel {

QString padToWidth(const QString& text, int n)
{
    if (n <= 0)
        return {};
    const QString kept = gbk::cut(text, n);
    // Fills with as many blanks as the kept text falls short of n bytes; for example, "ab" with n
    // 5 gets three blanks.
    return kept + QString(n - gbk::byteLength(kept), QLatin1Char(' '));
}

QString rightStr(const QString& text, int n)
{
    if (n <= 0)
        return {};
    // Count characters, so a surrogate pair stays whole.
    int index = text.size();
    // Each pass takes one character, and a low surrogate preceded by a high one moves the index
    // back with it. Example: "a😀" with n 1 goes from index 3 to 1 and returns the emoji.
    for (int taken = 0; taken < n && index > 0; ++taken) {
        --index;
        if (index > 0 && text.at(index).isLowSurrogate() && text.at(index - 1).isHighSurrogate())
            --index;
    }
    return text.mid(index);
}

QString zeroToEmpty(const QString& text)
{
    return text == QLatin1String("0") ? QString() : text;
}

QString replaceAll(const QString& text, const QString& from, const QString& to)
{
    if (from.isEmpty())
        return text;
    QString result = text;
    return result.replace(from, to);
}

qint64 roundHalfUp(double x)
{
    const double whole = std::floor(x);
    // Example: 2.5 gives 3, and −2.5 gives −3 + 1 = −2, because the fraction after floor is 0.5.
    return static_cast<qint64>(whole) + (x - whole >= 0.5 ? 1 : 0);
}

QString weekdayChar(const QDate& date)
{
    if (!date.isValid())
        return {};
    static const QString days = QStringLiteral("日一二三四五六");
    // dayOfWeek gives 1 for Monday through 7 for Sunday, and % 7 sends Sunday to index 0.
    return days.at(date.dayOfWeek() % 7);
}

namespace {

bool isUnwantedControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F;
}

} // namespace

QString cleanInputText(const QString& text)
{
    const auto needsCleaning = [&text] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (isUnwantedControl(c) || QChar::isSurrogate(c))
                return true;
        }
        return false;
    };
    // Almost every text is clean: it is handed back as it is, without a copy.
    if (!needsCleaning())
        return text;
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A valid pair is copied whole and i steps past its low half; a lone half matches neither
        // branch and is dropped.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            clean += text.at(i);
            clean += text.at(++i);
        } else if (!isUnwantedControl(c) && !QChar::isSurrogate(c)) {
            clean += text.at(i);
        }
    }
    return clean;
}

QString computerName()
{
    const QString name = QHostInfo::localHostName();
    // The name is capped at 255 characters.
    return name.isEmpty() ? QStringLiteral("Unkown") : name.left(255);
}

} // namespace parvel
