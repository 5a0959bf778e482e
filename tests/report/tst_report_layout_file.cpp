/*
 * Checks that a report layout survives conversion to bytes and to a file and back unchanged, and
 * that a range of broken inputs is refused with a readable message. sampleLayout builds one layout
 * with non-default values, and the round-trip tests compare what read or load return against a
 * fresh copy of it. The data-driven test feeds hand-written JSON to read and looks for a fragment
 * of the error text.
 */
#include "report/report_layout_file.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;

namespace {

// Sets values that default fields would not exercise: non-Latin text, negative and fractional
// millimetre margins, a length in 96-dpi pixels, a colour, a barcode symbology, binary picture
// bytes, and an element with fillFields and visible switched off.
ReportLayout sampleLayout()
{
    ReportLayout layout;
    layout.name = QStringLiteral("收件人清单");
    layout.page.width = Length::mm(220);
    layout.page.height = Length::mm(127);
    layout.page.orientation = ReportPage::Orientation::Landscape;
    layout.page.marginLeft = Length::mm(-13);
    layout.page.marginTop = Length::mm(-6);
    layout.page.marginBottom = Length::mm(8.5);
    ReportBand header;
    header.kind = ReportBand::Kind::PageHeader;
    header.height = Length::mm(12);
    ReportElement title;
    title.name = QStringLiteral("标题");
    title.text = QStringLiteral("收件人 [页码]/[总页数]");
    // The values are given by position, so reordering the font type's members or constructor
    // parameters changes which flag each true or false sets.
    title.font = {QStringLiteral("黑体"), 14.5, true, false, true};
    title.align = ReportElement::Align::Center;
    title.left = Length::mm(1);
    title.width = Length::mm(100);
    title.height = Length::mm(10);
    title.paddingLeft = Length::px96(2);
    header.elements << title;
    ReportElement rule;
    rule.kind = ReportElement::Kind::Line;
    rule.top = Length::mm(11);
    rule.width = Length::mm(180);
    rule.penWidth = Length::mm(0.5);
    rule.color = QColor(QStringLiteral("#336699"));
    header.elements << rule;
    // The kind is left at its default value, so the round trip also covers a band whose kind was
    // never assigned.
    ReportBand data;
    data.source = QStringLiteral("表格行数据");
    data.height = Length::mm(6);
    ReportElement code;
    code.kind = ReportElement::Kind::Barcode;
    code.symbology = QStringLiteral("qr");
    code.text = QStringLiteral("[单号]");
    code.width = Length::mm(20);
    code.height = Length::mm(20);
    ReportElement picture;
    picture.kind = ReportElement::Kind::Picture;
    // The explicit length keeps the bytes after the embedded NUL, which a plain C-string
    // constructor would drop; in JSON they travel as Base64 text, as the bad-picture case below
    // expects.
    picture.image = QByteArray("\x89PNG\r\n\x1a\n binary \0 bytes", 24);
    ReportElement verbatim;
    verbatim.text = QStringLiteral("[不是字段]");
    // The round trip must keep this flag even though the text looks like a placeholder.
    verbatim.fillFields = false;
    verbatim.visible = false;
    data.elements << code << picture << verbatim;
    layout.bands << header << data;
    return layout;
}

} // namespace

class TestReportLayoutFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsEveryProperty()
    {
        const ReportLayout layout = sampleLayout();
        QString error;
        // write produces the bytes that read parses; error only matters when read returns an empty
        // optional.
        const auto back = ReportLayoutFile::read(ReportLayoutFile::write(layout), &error);
        QVERIFY2(back.has_value(), qPrintable(error));
        QCOMPARE(back->name, layout.name);
        QCOMPARE(back->page, layout.page);
        QCOMPARE(back->bands.size(), 2);
        // Comparing the page and each band before the whole layout makes a failure point at the
        // part that differs.
        QCOMPARE(back->bands.at(0), layout.bands.at(0));
        QCOMPARE(back->bands.at(1), layout.bands.at(1));
        QCOMPARE(*back, layout);
    }

    void saveAndLoadThroughAFile()
    {
        // QTemporaryDir deletes the folder and the saved file when it goes out of scope.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.json"));
        QString error;
        QVERIFY2(ReportLayoutFile::save(path, sampleLayout(), &error), qPrintable(error));
        const auto back = ReportLayoutFile::load(path, &error);
        QVERIFY2(back.has_value(), qPrintable(error));
        // A second call to sampleLayout builds an independent copy, so the comparison does not
        // depend on the object that was saved.
        QCOMPARE(*back, sampleLayout());
    }

    void writerReportsAFolderItCannotWrite()
    {
        QString error;
        QVERIFY(
            !ReportLayoutFile::save(QStringLiteral("/nonexistent-folder/x.json"), sampleLayout(), &error));
        // Only checks that the message contains the cannot-write-file wording.
        QVERIFY(error.contains(QStringLiteral("无法写入文件")));
    }

    void readerNamesAMissingFile()
    {
        QString error;
        QVERIFY(!ReportLayoutFile::load(QStringLiteral("/nonexistent-folder/x.json"), &error));
        // The whole message is compared: the path followed by the reason that the file does not
        // exist.
        QCOMPARE(error, QStringLiteral("无法打开文件 /nonexistent-folder/x.json：文件不存在"));
    }

    void damagedFilesAreRefusedWithAMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The input stops after 25 characters, in the middle of a string, so the parse error is
        // placed at character 26, one past the end.
        QTest::newRow("not json") << QByteArray("{\"format\": \"parvel-report")
                                  << QStringLiteral("报表格式文件已损坏（第26个字符处内容不完整或有误）");
        // Valid JSON whose top level is an array rather than an object is reported as damaged.
        QTest::newRow("array") << QByteArray("[1,2]") << QStringLiteral("已损坏");
        QTest::newRow("other format") << QByteArray(R"({"format":"parvel-template","version":1})")
                                      << QStringLiteral("不是报表格式文件");
        // A version above the one the reader supports is refused, and the message quotes the
        // number found.
        QTest::newRow("newer") << QByteArray(R"({"format":"parvel-report-layout","version":7})")
                               << QStringLiteral("版本（7）比本程序新");
        QTest::newRow("no version") << QByteArray(R"({"format":"parvel-report-layout"})")
                                    << QStringLiteral("版本无法识别");
        // Errors inside the tree name the path to the bad value, in the form
        // bands[index].elements[index].field.
        QTest::newRow("bad band kind")
            << QByteArray(R"({"format":"parvel-report-layout","version":1,"bands":[{"kind":"sidebar"}]})")
            << QStringLiteral("bands[0].kind 的值“sidebar”无法识别");
        QTest::newRow("width is text")
            << QByteArray(
                   R"({"format":"parvel-report-layout","version":1,"bands":[{"elements":[{"width":"3"}]}]})")
            << QStringLiteral("bands[0].elements[0].width 不是数字");
        QTest::newRow("element not an object")
            << QByteArray(R"({"format":"parvel-report-layout","version":1,"bands":[{"elements":[5]}]})")
            << QStringLiteral("bands[0].elements[0] 不是对象");
        // Width 0 fails the rule that paper width and height are both above zero.
        QTest::newRow("zero paper")
            << QByteArray(R"({"format":"parvel-report-layout","version":1,"page":{"width":0}})")
            << QStringLiteral("纸张宽度和高度必须大于0");
        // Picture bytes are stored as a Base64 string, and text that does not decode is rejected.
        QTest::newRow("bad picture")
            << QByteArray(
                   R"({"format":"parvel-report-layout","version":1,"bands":[{"elements":[{"image":"@@"}]}]})")
            << QStringLiteral("image 不是 Base64");
        QTest::newRow("bad font size") << QByteArray(R"({"format":"parvel-report-layout","version":1,)"
                                                     R"("bands":[{"elements":[{"font":{"pointSize":-1}}]}]})")
                                       << QStringLiteral("font.pointSize 必须大于0");
    }

    void damagedFilesAreRefusedWithAMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString error;
        // read must return no value, and the message only has to contain the row's fragment, so
        // one column serves both full messages and short ones.
        QVERIFY(!ReportLayoutFile::read(bytes, &error).has_value());
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void missingFileIsNamed()
    {
        QString error;
        QVERIFY(!ReportLayoutFile::load(QStringLiteral("/nonexistent/清单.json"), &error));
        // The path, including its non-ASCII characters, must appear in the message.
        QVERIFY(error.contains(QStringLiteral("/nonexistent/清单.json")));
    }
};

// The tests create no widgets, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestReportLayoutFile)
#include "tst_report_layout_file.moc"
