/*
 * Runs the parvel-batch binary's address command with --smart against a shared BatchHome. Each
 * data row's bytes go to the program's standard input, and the test compares the exit status, a
 * piece of standard error, and the name field of every JSON line on standard output.
 */
#include "batch_home.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// What `parvel-batch address` reads from its standard input: every line, the last one too when
// no line break ends it, and a line too long to be an address refused at once, in its place.
class TestBatchAddressInput : public QObject
{
    Q_OBJECT

private slots:
    void everyLineGetsItsAnswer_data();
    void everyLineGetsItsAnswer();

private:
    BatchHome m_home;
};

void TestBatchAddressInput::everyLineGetsItsAnswer_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    // Each input line is a JSON string literal, so the quotes are part of the bytes fed to the
    // program.
    const QByteArray zhang = "\"张三，13800138000，广东省广州市天河区体育西路191号\"";
    const QByteArray li = "\"李四，13900139000，上海市浦东新区世纪大道100号\"";
    QTest::newRow("last line with its break") << zhang + "\n" + li + "\n"
                                              << QStringList{"张三", "李四"} << 0 << "";
    QTest::newRow("last line without its break")
        << zhang + "\n" + li << QStringList{"张三", "李四"} << 0 << "";
    // A single line with no break at all must still be read and answered.
    QTest::newRow("only line without its break") << li << QStringList{"李四"} << 0 << "";
    QTest::newRow("overlong line in the middle")
        << zhang + "\n\"" + QByteArray(100000, 'x') + "\"\n" + li << QStringList{"张三", "", "李四"} << 3
        << "line 2: longer than 2000 characters, not recognized";
}

void TestBatchAddressInput::everyLineGetsItsAnswer()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, names);
    QFETCH(int, status);
    QFETCH(QString, error);
    QProcess process;
    process.start(QStringLiteral(PARVEL_BATCH), {"--home", m_home.path(), "address", "--smart"});
    process.write(input);
    // Closing the write channel gives the program end of input, which is how a last line without
    // its break is finished.
    process.closeWriteChannel();
    // The 60-second wait fails the row if the program hangs on its input.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), status);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(error));
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList found;
    for (const QString& line : lines)
        found << QJsonDocument::fromJson(line.toUtf8()).object().value("name").toString();
    QCOMPARE(found, names);
}

QTEST_GUILESS_MAIN(TestBatchAddressInput)
#include "tst_batch_address_input.moc"
