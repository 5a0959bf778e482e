/*
 * Checks that each file writer reports a failure in the user's language and leaves the disk as it
 * found it. Each writer is wrapped as a Writer returning empty text on success, and data rows pair
 * it with the expected message. On a small FullDisk the first write must succeed; a second write
 * after filling must fail, keep the old bytes and leave no extra file. Under a missing folder
 * nothing may be created. An xlsx row past the sheet's limits must log the library's warning and
 * make commit fail.
 */
#include "full_disk.h"
#include "history/import_format_memory.h"
#include "net/banner_download.h"
#include "report/pdf_file.h"
#include "report/report_layout_file.h"
#include "spreadsheet/xlsx_writer.h"
#include "waybill/template_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace parvel;
using namespace parvel::test;

namespace {

// Writes the file at the path and returns what the user (or, for a background writer, the log)
// is told; empty when the file was written.
using Writer = std::function<QString(const QString& path)>;

// Holds the most recent warning while keepWarning is installed; callers clear it first so a
// message from an earlier call is not returned.
QString lastWarning;

// Keeps only warnings, each replacing the one before; other message types are dropped while this
// handler is installed.
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        lastWarning = message;
}

// The writers below share one pattern: call with an error out-parameter and turn the boolean into
// the Writer convention, empty text on success.
QString templateFile(const QString& path)
{
    TemplateFileContent content;
    content.record.name = QStringLiteral("快递单");
    QString error;
    return TemplateFile::write(path, content, &error) ? QString() : error;
}

QString reportLayout(const QString& path)
{
    ReportLayout layout;
    layout.name = QStringLiteral("历史记录");
    QString error;
    return ReportLayoutFile::save(path, layout, &error) ? QString() : error;
}

QString importFormats(const QString& path)
{
    QString error;
    return ImportFormatMemory(path).remember({QStringLiteral("单号"), QStringLiteral("客户")},
                                             {{QStringLiteral("DW1"), 2}}, &error)
               ? QString()
               : error;
}

// A failed open returns at once; writeRow's result is not checked, so the outcome is whatever
// commit reports.
QString workbook(const QString& path)
{
    XlsxWriter writer;
    QString error;
    if (!writer.open(path, QStringLiteral("Sheet1"), &error))
        return error;
    writer.writeRow({QStringLiteral("单号"), QStringLiteral("0012345")});
    return writer.commit(&error) ? QString() : error;
}

QString pdf(const QString& path)
{
    PdfFile file(path, QStringLiteral("历史记录"));
    QString error;
    if (!file.open(&error))
        return error;
    {
        // The painter lives in its own block so it is destroyed, ending painting on the device,
        // before commit runs.
        QPainter painter(&file.device());
        painter.drawText(QPointF(100, 100), QStringLiteral("快递单"));
    }
    return file.commit(&error) ? QString() : error;
}

// The banner is fetched from a local picture; a failure only goes to the log.
Writer banner(QSize size)
{
    // Each call redraws a filled picture of the captured size and fetches it from its file URL
    // into the target path.
    return [size](const QString& path) {
        // Static, so the folder lasts for the whole test process and every banner writer reuses
        // the same banner.png, overwritten with its own size before each fetch.
        static QTemporaryDir source;
        const QString picture = source.filePath(QStringLiteral("banner.png"));
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        if (!image.save(picture))
            return QStringLiteral("test picture not written");
        lastWarning.clear();
        // The handler is swapped in only around the fetch and put back after it, so lastWarning
        // holds only what the fetch logged.
        const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        const bool fetched = BannerDownload::fetch(QUrl::fromLocalFile(picture), path);
        qInstallMessageHandler(previous);
        // fetch gives only a boolean, so on failure the logged warning is returned as the message.
        return fetched ? QString() : lastWarning;
    };
}

// Returns an empty array both for a missing file and for one that cannot be opened; the full-disk
// test rejects either as a failed first write.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFileWriters : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheFileThatWasThere_data();
    void fullDiskKeepsTheFileThatWasThere();
    void missingFolderIsNamed_data();
    void missingFolderIsNamed();
    void refusedCellIsNamedInChinese_data();
    void refusedCellIsNamedInChinese();
};

void TestFileWriters::fullDiskKeepsTheFileThatWasThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("message"); // %1 is the file's path

    QTest::newRow("template") << "a.json" << Writer(templateFile) << "模板文件保存失败：磁盘空间不足";
    QTest::newRow("report layout") << "a.rpt" << Writer(reportLayout) << "无法写入文件 %1：磁盘空间不足";
    QTest::newRow("import formats") << "formats.json" << Writer(importFormats) << "磁盘空间不足";
    QTest::newRow("xlsx") << "a.xlsx" << Writer(workbook) << "文件【%1】没有写完：磁盘空间不足";
    QTest::newRow("pdf") << "a.pdf" << Writer(pdf) << "磁盘空间不足";
    const QString bannerMessage = QStringLiteral("login banner not stored: %1 磁盘空间不足");
    QTest::newRow("banner") << "banner.bmp" << banner({40, 20}) << bannerMessage;
    // Larger than a block of writes: the disk refuses it while the picture is written.
    QTest::newRow("large banner") << "banner.bmp" << banner({400, 300}) << bannerMessage;
}

void TestFileWriters::fullDiskKeepsTheFileThatWasThere()
{
    QFETCH(QString, name);
    QFETCH(Writer, writer);
    QFETCH(QString, message);
    FullDisk disk;
    // Without the rights to mount the small file system the row is skipped, not failed.
    if (!disk.mounted())
        QSKIP("mounting a small file system needs root");
    const QString path = disk.filePath(name);
    // The first write on the still-free disk must succeed and gives the bytes the failed second
    // write must leave untouched.
    QCOMPARE(writer(path), QString());
    const QByteArray before = contents(path);
    QVERIFY(!before.isEmpty());
    // After fill no space is left, so the next write fails and must not truncate the earlier file.
    QVERIFY(disk.fill());

    // arg is applied only when the message has a %1, because QString::arg on a string without a
    // placeholder warns and leaves it unchanged.
    QCOMPARE(writer(path), message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    QCOMPARE(contents(path), before);
    // No temporary file is left beside it.
    QStringList files{name, QStringLiteral("filler")};
    // List comparison is order-sensitive, so the expected names are sorted and disk.files() has to
    // list them in that same order.
    files.sort();
    QCOMPARE(disk.files(), files);
}

void TestFileWriters::missingFolderIsNamed_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("message"); // %1 is the file's path

    // Each writer puts its own context before the same cause, except import formats and PDF, which
    // give the cause alone.
    const QString cause = QStringLiteral("无法写入（文件夹不存在）");
    QTest::newRow("template") << Writer(templateFile) << "模板文件保存失败：" + cause;
    QTest::newRow("report layout") << Writer(reportLayout) << "无法写入文件 %1：" + cause;
    QTest::newRow("import formats") << Writer(importFormats) << cause;
    QTest::newRow("xlsx") << Writer(workbook) << "文件【%1】不能写入：" + cause;
    QTest::newRow("pdf") << Writer(pdf) << cause;
}

void TestFileWriters::missingFolderIsNamed()
{
    QFETCH(Writer, writer);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone/a.file"));
    QCOMPARE(writer(path), message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    // The writer must create neither the missing folder nor any file in the temporary directory.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestFileWriters::refusedCellIsNamedInChinese_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lastRow");
    QTest::addColumn<QString>("cause");

    // 16385 empty cells with an x in the last: one column past the 16384 a worksheet allows.
    QStringList wide(16385);
    wide.last() = QStringLiteral("x");
    QTest::newRow("too many columns") << 1 << wide << "列数超过 Excel 工作表的上限（16384 列）";
    // After 1048576 one-cell rows, the row under test would be row 1048577, one past the sheet's
    // last row.
    QTest::newRow("too many rows") << 1048576 << QStringList{QStringLiteral("x")}
                                   << "行数超过 Excel 工作表的上限（1048576 行）";
}

void TestFileWriters::refusedCellIsNamedInChinese()
{
    QFETCH(int, rows);
    QFETCH(QStringList, lastRow);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    XlsxWriter writer;
    QString error;
    QVERIFY(writer.open(path, QStringLiteral("Sheet1"), &error));
    for (int row = 0; row < rows; ++row)
        QVERIFY(writer.writeRow({QStringLiteral("x")}));
    lastWarning.clear();
    // Only warnings logged by the refused writeRow are captured.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const bool written = writer.writeRow(lastRow);
    qInstallMessageHandler(previous);

    QVERIFY(!written);
    // The library's own words go to the log, with the file and the cell.
    QVERIFY2(lastWarning.contains(path) && lastWarning.contains(QLatin1String("out of range")),
             qPrintable(lastWarning));
    // Once a row is refused the workbook cannot be committed; the error names the file and the
    // cause in Chinese, and no file is left in the folder.
    QVERIFY(!writer.commit(&error));
    QCOMPARE(error, QStringLiteral("文件【%1】没有写完：%2").arg(path, cause));
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(TestFileWriters)
#include "tst_file_writers.moc"
