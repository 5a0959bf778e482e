#include "batch_home.h"
#include "common/gbk.h"
#include "pdf_words.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

struct Result
{
    int status = -1;
    QString errors;
};

Result runBatch(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PARVEL_BATCH), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

// Runs parvel-batch with `input` on stdin; the status and stdout's lines.
std::pair<int, QStringList> runBatchWithInput(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PARVEL_BATCH), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}};
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)};
}

} // namespace

class TestParvelBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<BatchHome>();
        m_serials = m_home->addWaybills(2);
        // One address far too long for its box.
        m_long = m_home->addWaybills(1, QString(400, QChar(0x8DEF))).first();
    }

    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString missingFolder = QStringLiteral("/nonexistent-folder/out.pdf");
        QTest::newRow("no command") << QStringList{} << 2 << "缺少命令";
        QTest::newRow("unknown command") << QStringList{"label"} << 2 << "未知的命令【label】";
        QTest::newRow("no output") << QStringList{"waybill", "--serial", "1"} << 2
                                   << "请给出 --pdf 或 --printer";
        QTest::newRow("two outputs") << QStringList{"waybill", "--serial",  "1", "--pdf",
                                                    "a.pdf",   "--printer", "p"}
                                     << 2 << "请给出 --pdf 或 --printer";
        QTest::newRow("no source") << QStringList{"waybill", "--pdf", "a.pdf"} << 2 << "请给出 --serial";
        QTest::newRow("two sources") << QStringList{"waybill", "--serial", "1",     "--template", "示例模板",
                                                    "--data",  "a.csv",    "--pdf", "a.pdf"}
                                     << 2 << "请给出 --serial";
        QTest::newRow("template without data")
            << QStringList{"waybill", "--template", "示例模板", "--pdf", "a.pdf"} << 2
            << "--template 和 --data 要一起给出";
        QTest::newRow("bad serial") << QStringList{"waybill", "--serial", "x1", "--pdf", "a.pdf"} << 2
                                    << "流水号【x1】只能为正整数";
        QTest::newRow("bad copies") << QStringList{"waybill", "--serial", "1", "--printer",
                                                   "p",       "--copies", "0"}
                                    << 2 << "份数【0】只能为正整数";
        QTest::newRow("copies on pdf")
            << QStringList{"waybill", "--serial", "1", "--pdf", "a.pdf", "--copies", "2"} << 2
            << "--copies 只用于 --printer";
        QTest::newRow("unknown option") << QStringList{"waybill", "--serial", "1", "--pdf", "a.pdf", "--fast"}
                                        << 2 << "未知的参数【--fast】";
        QTest::newRow("missing value") << QStringList{"waybill", "--serial"} << 2 << "参数【--serial】缺少值";
        QTest::newRow("save saved waybills")
            << QStringList{"waybill", "--serial", "1", "--save", "--pdf", "a.pdf"} << 2
            << "--save 要和 --template、--data 一起给出";
        QTest::newRow("save to two outputs")
            << QStringList{"waybill", "--template", "示例模板", "--data", "a.csv",
                           "--save",  "--printer",  "p",        "--pdf",  "a.pdf"}
            << 2 << "请给出 --pdf 或 --printer";
        QTest::newRow("unknown serial")
            << QStringList{"waybill", "--serial", "1", "--serial", "999", "--pdf", "a.pdf"} << 3
            << "流水号【999】的快递单不存在";
        QTest::newRow("unknown template")
            << QStringList{"waybill", "--template", "顺丰", "--data", "a.csv", "--pdf", "a.pdf"} << 3
            << "快递模板【顺丰】不存在";
        QTest::newRow("missing data file")
            << QStringList{"waybill", "--template", "示例模板", "--data", "/nonexistent/a.csv",
                           "--pdf",   "a.pdf"}
            << 3 << "数据文件【/nonexistent/a.csv】无法打开";
        QTest::newRow("unwritable pdf") << QStringList{"waybill", "--serial", "1", "--pdf", missingFolder}
                                        << 4 << "打印到【/nonexistent-folder/out.pdf】失败";
        QTest::newRow("unknown printer")
            << QStringList{"waybill", "--serial", "1", "--printer", "没有这台打印机"} << 4
            << "打印机【没有这台打印机】不存在";
    }

    void exitStatuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (!arguments.isEmpty() && arguments.last().endsWith(QLatin1String("a.pdf")))
            arguments.last() = m_home->filePath(QStringLiteral("a.pdf"));
        const Result result = runBatch(QStringList{QStringLiteral("--home"), m_home->path()} + arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
        if (status != 0)
            QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("a.pdf"))));
    }

    void savedWaybillsToPdf()
    {
        const QString pdf = m_home->filePath(QStringLiteral("saved.pdf"));
        const Result result =
            runBatch({"--home", m_home->path(), "waybill", "--serial", QString::number(m_serials.at(1)),
                      "--serial", QString::number(m_serials.at(0)), "--pdf", pdf, "--progress"});
        QCOMPARE(result.status, 0);
        QVERIFY(result.errors.contains(QStringLiteral("进度：2/2（100%）")));
        QVERIFY(result.errors.contains(QStringLiteral("已打印 2 张快递单")));
        QVERIFY(!result.errors.contains(QStringLiteral("警告")));
        const QList<QSizeF> sizes = pdfPageSizes(pdf);
        QCOMPARE(sizes.size(), 2);
        QVERIFY(qAbs(sizes.first().width() - 220) < 0.18 && qAbs(sizes.first().height() - 127) < 0.18);
        const QList<PdfWord> words = pdfWords(pdf);
        // In the order given: the second waybill first.
        QCOMPARE(findWords(words, QStringLiteral("李四2")).first().page, 0);
        QCOMPARE(findWords(words, QStringLiteral("李四1")).first().page, 1);
        QCOMPARE(findWords(words, QStringLiteral("13800138000")).size(), 2);
        QCOMPARE(findWords(words, QStringLiteral("13912345678")).size(), 2);
        QCOMPARE(findWords(words, QStringLiteral("壹佰贰拾叁元整")).size(), 2);
    }

    void overflowIsAWarningAndPrintingGoesOn()
    {
        const QString pdf = m_home->filePath(QStringLiteral("long.pdf"));
        const Result result = runBatch(
            {"--home", m_home->path(), "waybill", "--serial", QString::number(m_long), "--pdf", pdf});
        QCOMPARE(result.status, 0);
        QVERIFY2(
            result.errors.contains(QStringLiteral("警告：流水号%1 内容超出打印框：收件人地址").arg(m_long)),
            qPrintable(result.errors));
        QCOMPARE(result.errors.count(QStringLiteral("警告")), 1);
        QCOMPARE(pdfPageSizes(pdf).size(), 1);
    }

    void csvRowsToPdf_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::newRow("utf-8 with mark")
            << QByteArray("\xEF\xBB\xBF") +
                   QStringLiteral("收件人,收件人地址,物品内容▼,勾选01\n王五,\"北京市海淀区, "
                                  "中关村\",衣服,√\n赵六,上海市浦东新区,鞋,\n")
                       .toUtf8();
        QTest::newRow("gbk, mark left off") << gbkCsv();
    }

    void csvRowsToPdf()
    {
        QFETCH(QByteArray, csv);
        const QString data = m_home->filePath(QStringLiteral("rows.csv"));
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
        file.close();
        const QString pdf = m_home->filePath(QStringLiteral("rows.pdf"));
        const Result result = runBatch(
            {"--home", m_home->path(), "waybill", "--template", "示例模板", "--data", data, "--pdf", pdf});
        QVERIFY2(result.status == 0, qPrintable(result.errors));
        const QList<PdfWord> words = pdfWords(pdf);
        QCOMPARE(pdfPageSizes(pdf).size(), 2);
        QCOMPARE(findWords(words, QStringLiteral("王五")).first().page, 0);
        QCOMPARE(findWords(words, QStringLiteral("赵六")).first().page, 1);
        QCOMPARE(findWords(words, QStringLiteral("衣服")).size(), 1);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("北京市海淀区, 中关村")));
    }

    void csvWithAnUnknownHeaderStops()
    {
        const QString data = m_home->filePath(QStringLiteral("bad.csv"));
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("收件人,收货人电话\n王五,123\n").toUtf8());
        file.close();
        const QString pdf = m_home->filePath(QStringLiteral("bad.pdf"));
        const Result result = runBatch(
            {"--home", m_home->path(), "waybill", "--template", "示例模板", "--data", data, "--pdf", pdf});
        QCOMPARE(result.status, 3);
        QVERIFY2(result.errors.contains(QStringLiteral("数据文件的列名【收货人电话】不是快递单项目")),
                 qPrintable(result.errors));
        QVERIFY(!QFile::exists(pdf));
    }

    void csvRowsAreSavedAsOne_data()
    {
        QTest::addColumn<bool>("toPdf");
        QTest::newRow("saved only") << false;
        QTest::newRow("saved and printed") << true;
    }

    // Each row is saved as the entry window saves a waybill: contacts, serial, the template's
    // next number, a log row.
    void csvRowsAreSavedAsOne()
    {
        QFETCH(bool, toPdf);
        BatchHome home;
        home.scalar("UPDATE ReportExp SET AutoNo=?,BeFore=?,Numbe=?,Suffix=?,Effect=?,Qty=? WHERE FullName=?",
                    {true, "SF", "1000", "", "", 1, "示例模板"});
        const QString data =
            writeFile(home, "save.csv",
                      "寄件人,收件人,收件人地址,快递单号\n张三,王五,\"北京市海淀区, 中关村\",\n"
                      "张三,O'Hara,上海市浦东新区,\n张三,赵六,广州市,SF7\n");
        const QString pdf = home.filePath(QStringLiteral("saved.pdf"));
        QStringList arguments{"--home",   home.path(), "waybill", "--template",
                              "示例模板", "--data",    data,      "--save"};
        if (toPdf)
            arguments << "--pdf" << pdf;
        const Result result = runBatch(arguments);
        QVERIFY2(result.status == 0, qPrintable(result.errors));
        QVERIFY2(result.errors.contains(QStringLiteral("已保存 3 张快递单，流水号 1-3")),
                 qPrintable(result.errors));
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM ExpressList").toInt(), 3);
        QCOMPARE(home.scalar("SELECT QT4 FROM ExpressList WHERE FLCode=2").toString(), QString("SF1002"));
        QCOMPARE(home.scalar("SELECT DW1 FROM ExpressList WHERE FLCode=2").toString(), QString("O'Hara"));
        QCOMPARE(home.scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {"示例模板"}).toString(),
                 QString("7"));
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM Btype WHERE FLGroup='00000'").toInt(), 3);
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM Ztype WHERE FLGroup='00000' AND ZY1='张三'").toInt(), 1);
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM CaZuLog WHERE Val1='保存'").toInt(), 3);
        QCOMPARE(QFile::exists(pdf), toPdf);
        if (toPdf) {
            QCOMPARE(pdfPageSizes(pdf).size(), 3);
            const QList<PdfWord> words = pdfWords(pdf);
            const auto pageOf = [&](const QString& text) {
                const QList<PdfWord> found = findWords(words, text);
                return found.size() == 1 ? found.first().page : -1;
            };
            QCOMPARE(pageOf(QStringLiteral("王五")), 0);
            QCOMPARE(pageOf(QStringLiteral("赵六")), 2);
        }
    }

    void badRowSavesNoneOfTheFile()
    {
        BatchHome home;
        const QString data = writeFile(
            home, "bad.csv", "寄件人,收件人,物品内容\n张三,王五,书\n李四,,\"两行\n的物品\"\n赵六,孙七,鞋\n");
        const QString pdf = home.filePath(QStringLiteral("bad.pdf"));
        const Result result = runBatch({"--home", home.path(), "waybill", "--template", "示例模板", "--data",
                                        data, "--save", "--pdf", pdf});
        QCOMPARE(result.status, 3);
        QVERIFY2(result.errors.contains(QStringLiteral("数据第3行：【收件人】不能为空")),
                 qPrintable(result.errors));
        QVERIFY(!QFile::exists(pdf));
        for (const char* table : {"ExpressList", "CaZuLog"})
            QCOMPARE(home.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM Btype").toInt(), 0);
    }

    void newHomeIsCreatedAndSeeded()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("新的家"));
        const Result result =
            runBatch({"--home", home, "waybill", "--serial", "1", "--pdf", dir.filePath("x.pdf")});
        QCOMPARE(result.status, 3);
        QVERIFY2(result.errors.contains(QStringLiteral("流水号【1】的快递单不存在")),
                 qPrintable(result.errors));
        QVERIFY(QFile::exists(home + QStringLiteral("/data/Tavelo.db")));
    }

    void addressLinesInAndOut()
    {
        const QByteArray input =
            QStringLiteral("\"张三，13800138000，广东省广州市天河区体育西路191号\"\n"
                           "not a json string\n"
                           "\"收货人: 李四\\n手机号码: 139 0013 9000\\n所在地区: 上海市浦东新区\\n"
                           "详细地址: 世纪大道100号\"\n")
                .toUtf8();
        const auto [status, lines] =
            runBatchWithInput({"--home", m_home->path(), "address", "--smart"}, input);
        QCOMPARE(status, 3); // the middle line is not a JSON string
        QCOMPARE(lines.size(), 3);
        const QJsonObject first = QJsonDocument::fromJson(lines.at(0).toUtf8()).object();
        QCOMPARE(first.value("name").toString(), QStringLiteral("张三"));
        QCOMPARE(first.value("mobile").toString(), QStringLiteral("13800138000"));
        QVERIFY(first.value("city").toString().startsWith(QStringLiteral("广州")));
        QVERIFY(first.value("district").toString().startsWith(QStringLiteral("天河")));
        QCOMPARE(first.value("detail").toString(), QStringLiteral("体育西路191号"));
        QCOMPARE(QJsonDocument::fromJson(lines.at(1).toUtf8()).object().value("name").toString(), QString());
        const QJsonObject third = QJsonDocument::fromJson(lines.at(2).toUtf8()).object();
        QCOMPARE(third.value("name").toString(), QStringLiteral("李四"));
        QCOMPARE(third.value("mobile").toString(), QStringLiteral("13900139000"));
        QVERIFY(third.value("district").toString().startsWith(QStringLiteral("浦东")));

        const auto [usageStatus, nothing] =
            runBatchWithInput({"--home", m_home->path(), "address", "--fuzzy"}, QByteArray());
        QCOMPARE(usageStatus, 2);
        QVERIFY(nothing.isEmpty());
    }

private:
    static QByteArray gbkCsv();
    static QString writeFile(const BatchHome& home, const QString& name, const QString& text)
    {
        const QString path = home.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text.toUtf8());
        return path;
    }

    std::unique_ptr<BatchHome> m_home;
    QList<int> m_serials;
    int m_long = 0;
};

QByteArray TestParvelBatch::gbkCsv()
{
    return gbk::encode(QStringLiteral("收件人,收件人地址,物品内容,勾选01\r\n王五,\"北京市海淀区, "
                                      "中关村\",衣服,1\r\n赵六,上海市浦东新区,鞋,0\r\n"));
}

QTEST_MAIN(TestParvelBatch)
#include "tst_parvel_batch.moc"
