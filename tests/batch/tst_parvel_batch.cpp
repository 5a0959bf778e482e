/*
 * Runs the parvel-batch binary as a child process against a BatchHome and checks its exit status,
 * the text on its standard error and the PDF it writes. initTestCase seeds one shared home with
 * two ordinary waybills and one with an overlong address. Tests that save rows make a home of
 * their own, so their counts and serials start from nothing. The rows expect status 2 for refused
 * arguments, 3 for missing or bad data and 4 for output failures. PDFs are read back through
 * pdfPageSizes, pdfWords and findWords, by page index and by word position in millimetres.
 */
#include "batch_home.h"
#include "common/amount_in_capitals.h"
#include "common/gbk.h"
#include "full_disk.h"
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
    // Status stays -1 when the run times out or does not end normally, so such a run fails every
    // status comparison.
    int status = -1;
    QString errors;
};

Result runBatch(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the binary draw and print without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // As on a server or in a container: Qt would warn about it.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PARVEL_BATCH), arguments);
    // Returning the default Result after a 120-second timeout or a crash keeps a hung child from
    // blocking the whole suite.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    // Standard error is decoded with the local 8-bit codec and is the only output kept, since the
    // program writes its messages and progress there.
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

// Runs parvel-batch with `input` on stdin; the status and stdout's lines.
std::pair<int, QStringList> runBatchWithInput(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // This runner keeps XDG_RUNTIME_DIR and reads standard output rather than standard error,
    // since the address command answers on stdout.
    process.start(QStringLiteral(PARVEL_BATCH), arguments);
    process.write(input);
    // Closing stdin gives the program end of input; without it the child would wait for more lines
    // until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}};
    // Empty pieces are dropped, so the list holds one entry per answer line.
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
        // Two waybills with recipient suffixes 1 and 2; tests index m_serials by position.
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
        // The rows' expected messages are matched as substrings of standard error, so the program
        // may add detail around them.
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
        // Serial 1 exists but 999 does not, so the run stops on the missing one with status 3
        // rather than printing part of the list.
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
        // This path ends in out.pdf, so exitStatuses leaves it untouched and the folder really is
        // missing.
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
        // Only a last argument ending in a.pdf is pointed into the home. Rows such as two outputs,
        // where a.pdf is not last, keep the relative name.
        if (!arguments.isEmpty() && arguments.last().endsWith(QLatin1String("a.pdf")))
            arguments.last() = m_home->filePath(QStringLiteral("a.pdf"));
        const Result result = runBatch(QStringList{QStringLiteral("--home"), m_home->path()} + arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
        // A failing run must not leave a PDF at the home's a.pdf path.
        if (status != 0)
            QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("a.pdf"))));
    }

    void savedWaybillsToPdf()
    {
        const QString pdf = m_home->filePath(QStringLiteral("saved.pdf"));
        // The serials are passed second first, so the page order shows that the program follows
        // the arguments and not the serial order.
        const Result result =
            runBatch({"--home", m_home->path(), "waybill", "--serial", QString::number(m_serials.at(1)),
                      "--serial", QString::number(m_serials.at(0)), "--pdf", pdf, "--progress"});
        QCOMPARE(result.status, 0);
        // With --progress, one progress line reaches 2/2 and 100% before the summary.
        QVERIFY(result.errors.contains(QStringLiteral("进度：2/2（100%）")));
        QVERIFY(result.errors.contains(QStringLiteral("已打印 2 张快递单")));
        QVERIFY(!result.errors.contains(QStringLiteral("警告")));
        const QList<QSizeF> sizes = pdfPageSizes(pdf);
        QCOMPARE(sizes.size(), 2);
        // Each page is 220 by 127 millimetres, within 0.18 mm.
        QVERIFY(qAbs(sizes.first().width() - 220) < 0.18 && qAbs(sizes.first().height() - 127) < 0.18);
        const QList<PdfWord> words = pdfWords(pdf);
        // In the order given: the second waybill first.
        QCOMPARE(findWords(words, QStringLiteral("李四2")).first().page, 0);
        QCOMPARE(findWords(words, QStringLiteral("李四1")).first().page, 1);
        // The values shared by both waybills appear exactly once per page, twice in all.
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
        // Exactly one warning: only the recipient address overflows, and the run still exits 0
        // with its single page.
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
        // The same rows encoded as GBK with no mark, which the program must recognise without
        // being told.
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
        // Two data rows give two pages, and row order is page order.
        QCOMPARE(pdfPageSizes(pdf).size(), 2);
        QCOMPARE(findWords(words, QStringLiteral("王五")).first().page, 0);
        QCOMPARE(findWords(words, QStringLiteral("赵六")).first().page, 1);
        // The goods value is only on the first row, so it appears once.
        QCOMPARE(findWords(words, QStringLiteral("衣服")).size(), 1);
        // The quoted comma stays inside one field and prints as part of the address.
        QVERIFY(pdfText(pdf).contains(QStringLiteral("北京市海淀区, 中关村")));
    }

    void csvWithAnUnknownHeaderStops()
    {
        const QString data = m_home->filePath(QStringLiteral("bad.csv"));
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second header is not an item of the template, so the run stops with status 3 before
        // any PDF is written.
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
        // Turns on automatic numbering for the demo template with prefix SF from 1000, so rows
        // saved without a waybill number get SF1001 onward.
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
        // In a new home the three saved waybills get serials 1 to 3, and the summary gives them as
        // a range.
        QVERIFY2(result.errors.contains(QStringLiteral("已保存 3 张快递单，流水号 1-3")),
                 qPrintable(result.errors));
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM ExpressList").toInt(), 3);
        // Serial 2 is the second row without a number, so it gets SF1002 after the first row's
        // SF1001.
        QCOMPARE(home.scalar("SELECT QT4 FROM ExpressList WHERE FLCode=2").toString(), QString("SF1002"));
        QCOMPARE(home.scalar("SELECT DW1 FROM ExpressList WHERE FLCode=2").toString(), QString("O'Hara"));
        // The third row's own number SF7 is saved last, so the template's current number then
        // reads 7 rather than 1002.
        QCOMPARE(home.scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {"示例模板"}).toString(),
                 QString("7"));
        // Three recipients give three Btype rows, while the sender repeated on every row is stored
        // once in Ztype.
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM Btype WHERE FLGroup='00000'").toInt(), 3);
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM Ztype WHERE FLGroup='00000' AND ZY1='张三'").toInt(), 1);
        // One save log row per waybill.
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM CaZuLog WHERE Val1='保存'").toInt(), 3);
        QCOMPARE(QFile::exists(pdf), toPdf);
        if (toPdf) {
            QCOMPARE(pdfPageSizes(pdf).size(), 3);
            const QList<PdfWord> words = pdfWords(pdf);
            // pageOf gives -1 unless the text appears exactly once, so a missing or doubled value
            // fails the same way.
            const auto pageOf = [&](const QString& text) {
                const QList<PdfWord> found = findWords(words, text);
                return found.size() == 1 ? found.first().page : -1;
            };
            QCOMPARE(pageOf(QStringLiteral("王五")), 0);
            // The third row lands on page index 2.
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
        // Neither the valid first row nor the valid last one is saved: one bad row keeps the whole
        // file out of the database.
        for (const char* table : {"ExpressList", "CaZuLog"})
            QCOMPARE(home.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(home.scalar("SELECT COUNT(*) FROM Btype").toInt(), 0);
    }

    void newHomeIsCreatedAndSeeded()
    {
        QTemporaryDir dir;
        // The home folder does not exist yet and has a non-ASCII name.
        const QString home = dir.filePath(QStringLiteral("新的家"));
        const Result result =
            runBatch({"--home", home, "waybill", "--serial", "1", "--pdf", dir.filePath("x.pdf")});
        // Status 3 for the missing serial still comes after the home is created, as the main
        // database file on disk shows.
        QCOMPARE(result.status, 3);
        QVERIFY2(result.errors.contains(QStringLiteral("流水号【1】的快递单不存在")),
                 qPrintable(result.errors));
        QVERIFY(QFile::exists(home + QStringLiteral("/data/Tavelo.db")));
    }

    // A new desk's first print: on a fresh home the demo form's values land inside the page and
    // each inside its own box (the form is drawn by the program, so its offset is 0/0); the
    // region items print beside the street; an 88-character address stays readable; the window's
    // own values (date parts, amount in capitals) are filled in.
    void demoTemplatePrintsEveryValueInItsBox()
    {
        BatchHome home;
        QString address;
        // The phrase is repeated until it reaches at least 88 characters and then cut to exactly
        // 88.
        while (address.size() < 88)
            address += QStringLiteral("粤海街道科技园南区高新南七道数字技术园二期B座十八楼一八零六室");
        address.truncate(88);
        QCOMPARE(address.size(), 88);
        QHash<QString, QString> values{{"寄件人", "张三"},
                                       {"寄件人省份", "广东省"},
                                       {"寄件人市县", "深圳市"},
                                       {"寄件人镇区", "南山区"},
                                       {"寄件人地址", address},
                                       {"寄件人手机", "13800138000"},
                                       {"收件人", "李四"},
                                       {"收件人省份", "新疆维吾尔自治区"},
                                       {"收件人市县", "乌鲁木齐市"},
                                       {"收件人镇区", "天山区"},
                                       {"收件人地址", "解放北路1号"},
                                       {"收件人手机", "13912345678"},
                                       {"物品内容", "文件"},
                                       {"快递单号", "EM123456789CN"},
                                       {"应付款", "123"}};
        // Keys come out in QHash order, and the row is built from the same list, so each value
        // lines up with its header whatever that order is.
        const QStringList columns = values.keys();
        QStringList row;
        for (const QString& column : columns)
            row << values.value(column);
        const QString data = writeFile(home, "demo.csv", columns.join(',') + '\n' + row.join(',') + '\n');
        const QString pdf = home.filePath(QStringLiteral("demo.pdf"));
        const Result result = runBatch(
            {"--home", home.path(), "waybill", "--template", "示例模板", "--data", data, "--pdf", pdf});
        QVERIFY2(result.status == 0, qPrintable(result.errors));
        QVERIFY2(!result.errors.contains(QStringLiteral("警告")), qPrintable(result.errors));

        // The boxes by the name a value was given under: the choosers hold the names.
        const QHash<QString, ItemPlacement> placements = home.placements(QStringLiteral("示例模板"));
        // boxOf tries the plain name, then the name with ▼, then with 选择器▼, and returns a null
        // rect when none is placed.
        const auto boxOf = [&](const QString& name) {
            for (const QString& placed : {name, name + QStringLiteral("▼"), name + QStringLiteral("选择器▼")})
                if (placements.contains(placed))
                    return placements.value(placed).box;
            return QRect();
        };
        const QDate today = QDate::currentDate();
        // The window's own values are added only after the CSV is written, so they are expected on
        // the page without being in the data.
        values.insert(QStringLiteral("年"), today.toString("yyyy"));
        values.insert(QStringLiteral("月"), today.toString("MM"));
        values.insert(QStringLiteral("日"), today.toString("dd"));
        values.insert(QStringLiteral("应付款(大写)"), amountInCapitals(123));
        const QList<PdfWord> words = pdfWords(pdf);
        constexpr double kEdge = 0.3; // millimetres a glyph's box may reach past the text area
        const QRectF page(0, 0, 220, 127);
        int placedWords = 0;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const QRect box = boxOf(it.key());
            QVERIFY2(!box.isNull(), qPrintable(it.key()));
            // Placement boxes are in 96-dpi pixels; converting them to millimetres puts them in
            // the PDF words' units.
            const QRectF mm(Length::px96(box.left()).toMm(), Length::px96(box.top()).toMm(),
                            Length::px96(box.width()).toMm(), Length::px96(box.height()).toMm());
            QString printed;
            for (const PdfWord& word : words) {
                // A word belongs to the box that holds its centre; its whole glyph box must then
                // fit in that box widened by kEdge on each side.
                if (!mm.contains(word.box.center()))
                    continue;
                ++placedWords;
                printed += word.text;
                QVERIFY2(mm.adjusted(-kEdge, -kEdge, kEdge, kEdge).contains(word.box),
                         qPrintable(it.key() + ": " + word.text));
                QVERIFY(page.contains(word.box));
                // Readable: glyphs of 5 points or more.
                QVERIFY2(word.box.height() >= 5 * 25.4 / 72, qPrintable(it.key()));
            }
            // The words found in a box, joined in PDF order, must equal the value exactly.
            QCOMPARE(printed, it.value());
        }
        // Every word on the page must have been counted in some value's box, so no text prints
        // outside the expected boxes.
        QCOMPARE(placedWords, words.size());
    }

    // A PDF written onto a full disk: the real cause, a non-zero exit, and the PDF that was at
    // the path is left byte for byte, no half file beside it.
    void fullDiskKeepsThePdfThatWasThere()
    {
        FullDisk disk;
        // Without root no small file system can be mounted, so the test is skipped rather than
        // failed.
        if (!disk.mounted())
            QSKIP("mounting a small file system needs root");
        const QString pdf = disk.filePath(QStringLiteral("out.pdf"));
        Result result = runBatch({"--home", m_home->path(), "waybill", "--serial",
                                  QString::number(m_serials.at(0)), "--pdf", pdf});
        // A good PDF is written first, and its bytes are the reference for the failed run.
        QCOMPARE(result.status, 0);
        QFile good(pdf);
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray before = good.readAll();
        good.close();
        QVERIFY(disk.fill());
        QStringList arguments{"--home", m_home->path(), "waybill"};
        // Fifty serials alternating between the two waybills make a PDF larger than the little
        // space left after fill.
        for (int i = 0; i < 50; ++i)
            arguments << "--serial" << QString::number(m_serials.at(i % 2));
        result = runBatch(arguments + QStringList{"--pdf", pdf});
        QCOMPARE(result.status, 4);
        QVERIFY2(result.errors.contains(QStringLiteral("打印到【%1】失败：磁盘空间不足").arg(pdf)),
                 qPrintable(result.errors));
        // A failed run must not also report waybills as printed.
        QVERIFY(!result.errors.contains(QStringLiteral("已打印")));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QCOMPARE(good.readAll(), before);
        // Only the filler and the old PDF remain: the failed write left no temporary file beside
        // them.
        QCOMPARE(disk.files(), (QStringList{"filler", "out.pdf"}));
    }

    // Each saved row gets what the window fills in by itself.
    void savedRowsGetTheWindowsOwnValues()
    {
        BatchHome home;
        const QString data = writeFile(home, "one.csv", "寄件人,收件人,应付款\n张三,王五,123\n");
        const Result result = runBatch({"--home", home.path(), "waybill", "--template", "示例模板", "--data",
                                        data, "--save", "--progress"});
        QVERIFY2(result.status == 0, qPrintable(result.errors));
        // One waybill: one serial, and the save reports its progress.
        QVERIFY2(result.errors.contains(QStringLiteral("已保存 1 张快递单，流水号 1\n")),
                 qPrintable(result.errors));
        QVERIFY2(result.errors.contains(QStringLiteral("保存进度：1/1（100%）")), qPrintable(result.errors));
        const QDate today = QDate::currentDate();
        // The saved row's QT19 holds the amount in capitals and QY1 to QY4 hold today's date and
        // its year, month and day, though the data gave none of them.
        QCOMPARE(home.scalar("SELECT QT19 FROM ExpressList").toString(), amountInCapitals(123));
        QCOMPARE(home.scalar("SELECT QY1 FROM ExpressList").toDate(), today);
        QCOMPARE(home.scalar("SELECT QY2 FROM ExpressList").toString(), today.toString("yyyy"));
        QCOMPARE(home.scalar("SELECT QY3 FROM ExpressList").toString(), today.toString("MM"));
        QCOMPARE(home.scalar("SELECT QY4 FROM ExpressList").toString(), today.toString("dd"));
    }

    void saveProgressIsReported()
    {
        BatchHome home;
        QString text = QStringLiteral("寄件人,收件人\n");
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("张三,王%1\n").arg(i);
        const Result result = runBatch({"--home", home.path(), "waybill", "--template", "示例模板", "--data",
                                        writeFile(home, "many.csv", text), "--save", "--progress"});
        QVERIFY2(result.status == 0, qPrintable(result.errors));
        // One line per whole percent, from the first row (0%) to the last.
        QCOMPARE(result.errors.count(QStringLiteral("保存进度：")), 101);
        QVERIFY(result.errors.contains(QStringLiteral("保存进度：1/300（0%）")));
        QVERIFY(result.errors.contains(QStringLiteral("保存进度：3/300（1%）")));
        QVERIFY(result.errors.contains(QStringLiteral("已保存 300 张快递单，流水号 1-300")));
    }

    // What reaches the terminal is the program's own short Chinese messages: no raw bytes of a
    // binary file, no system texts, no Qt warnings.
    void messagesAreShortAndForUsers_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QByteArray binary("\x1b[2J\x1b]0;title\x07");
        for (int i = 0; i < 800; ++i)
            binary += char(i % 32 == 10 ? 1 : i % 256);
        QTest::newRow("binary data file") << binary << "out.pdf" << 3 << "input.dat：数据文件";
        // An empty value means no file is written, so the data path does not exist.
        QTest::newRow("missing data file") << QByteArray() << "out.pdf" << 3 << "无法打开：文件不存在";
        QTest::newRow("missing folder")
            << QByteArray("收件人\n王五\n") << "/nonexistent-folder/out.pdf" << 4
            << "打印到【/nonexistent-folder/out.pdf】失败：无法写入（文件夹不存在）";
        QTest::newRow("unclosed quote") << QByteArray("收件人,收件人地址\n王五,\"北京\n") << "out.pdf" << 3
                                        << "数据文件第2行的引号没有结束";
    }

    void messagesAreShortAndForUsers()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, pdf);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString path = m_home->filePath(QStringLiteral("input.dat"));
        // Removing the file first keeps an earlier row's data from being read by a row that writes
        // none.
        QFile::remove(path);
        if (!data.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
        }
        // Relative output names are put in the home; absolute ones, like the missing folder, are
        // used as given.
        if (!pdf.startsWith('/'))
            pdf = m_home->filePath(pdf);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PARVEL_BATCH), {"--home", m_home->path(), "waybill", "--template",
                                                     "示例模板", "--data", path, "--pdf", pdf});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), status);
        const QByteArray errors = process.readAllStandardError();
        const QString text = QString::fromUtf8(errors);
        QVERIFY2(text.contains(message), qPrintable(text));
        // The whole of standard error stays under 300 bytes, so raw data or long system texts
        // cannot have been copied into it.
        QVERIFY2(errors.size() < 300, qPrintable(text));
        for (char c : errors)
            QVERIFY2(uchar(c) >= 0x20 || c == '\n', qPrintable(text));
        for (const char* foreign : {"No such file", "QPainter", "XDG_RUNTIME_DIR", "line "})
            QVERIFY2(!text.contains(QLatin1String(foreign)), qPrintable(text));
        QVERIFY(!QFile::exists(pdf));
        // Qt's own warnings went to the home's log instead.
        QFile log(m_home->filePath(QStringLiteral("parvel-batch.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The runtime-directory warning that runBatch's missing XDG_RUNTIME_DIR provokes is found
        // in the home's log, not on the terminal.
        QVERIFY(log.readAll().contains("XDG_RUNTIME_DIR"));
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
        // The answer for the refused line has no name, which reads as an empty string.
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
        // On failure the returned path is empty, so the run that uses it fails on a missing data
        // file rather than here.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The text is written as UTF-8 with no byte order mark.
        file.write(text.toUtf8());
        return path;
    }

    std::unique_ptr<BatchHome> m_home;
    QList<int> m_serials;
    int m_long = 0;
};

QByteArray TestParvelBatch::gbkCsv()
{
    // The GBK file uses CRLF line ends and 1 and 0 in the check column, where the UTF-8 file used
    // √ and an empty value.
    return gbk::encode(QStringLiteral("收件人,收件人地址,物品内容,勾选01\r\n王五,\"北京市海淀区, "
                                      "中关村\",衣服,1\r\n赵六,上海市浦东新区,鞋,0\r\n"));
}

QTEST_MAIN(TestParvelBatch)
#include "tst_parvel_batch.moc"
