#include "common/message_excerpt.h"

#include <QtTest>

using namespace parvel;

// A text quoted from a file in a message: short, and nothing in it that a terminal would act on.
class TestMessageExcerpt : public QObject
{
    Q_OBJECT

private slots:
    void excerpts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("excerpt");
        QTest::newRow("plain text stays")
            << QStringLiteral("收货人电话") << 24 << QStringLiteral("收货人电话");
        QTest::newRow("escape sequence")
            << QStringLiteral("\x1b[2J清屏") << 24 << QStringLiteral("\\x1B[2J清屏");
        QTest::newRow("nul and bell")
            << QString::fromLatin1("a\0b\x07", 4) << 24 << QStringLiteral("a\\x00b\\x07");
        QTest::newRow("line break") << QStringLiteral("上\n下") << 24 << QStringLiteral("上\\x0A下");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD800)) + QStringLiteral("字") << 24 << QStringLiteral("\\uD800字");
        QTest::newRow("replacement character") << QString(QChar(0xFFFD)) << 24 << QStringLiteral("\\uFFFD");
        // Two UTF-16 units, but counted as one character and not escaped.
        QTest::newRow("a pair of surrogates is one character")
            << QStringLiteral("\U0001F600") << 24 << QStringLiteral("\U0001F600");
        // 30 characters against a limit of 24 keep the first 24 and add one ellipsis.
        QTest::newRow("long text is cut")
            << QString(30, QChar(u'路')) << 24 << QString(24, QChar(u'路')) + u'…';
        // 12345 plus the four-character \x01 escape would be 9 characters, over 8, so the whole
        // escape is dropped rather than cut.
        QTest::newRow("an escape is not cut in half")
            << QStringLiteral("12345\x01") << 8 << QStringLiteral("12345…");
    }

    void excerpts()
    {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(QString, excerpt);
        QCOMPARE(messageExcerpt(text, maxChars), excerpt);
    }
};

QTEST_GUILESS_MAIN(TestMessageExcerpt)
#include "tst_message_excerpt.moc"
