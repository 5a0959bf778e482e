/*
 * Checks the two PictureReader presets: a template image must be a JPEG at most 6000 pixels each
 * way, while a banner may be PNG, BMP or JPEG within a smaller limit. Each row feeds the same
 * bytes to check and to read, which must report the same Problem, with a null image exactly when
 * there is one. Reading must leave Qt's process-wide decoder allocation limit unchanged.
 */
#include "common/picture_reader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

using namespace parvel;

class TestPictureReader : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyAllowedPicturesWithinTheLimit_data();
    void readsOnlyAllowedPicturesWithinTheLimit();
};

namespace {

// Encodes a plain grey picture of the given size in memory, as a file of that format would hold
// it.
QByteArray encoded(const char* format, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1 KB PNG whose text chunk, right after the header chunk, claims 1.5 GB.
QByteArray pngClaimingGigabytes()
{
    QByteArray bytes = encoded("PNG", QSize(4, 4));
    // Past the 8-byte PNG signature and the header chunk: 4 length, 4 type and 4 CRC bytes around
    // its 13 data bytes.
    const qsizetype afterHeader = 8 + 12 + 13;
    // The inserted chunk declares a length far beyond the 1000 bytes that follow, so the reader
    // has to refuse it rather than allocate for it.
    bytes.insert(afterHeader, QByteArray("\x5a\x00\x00\x00tEXtComment", 15) + QByteArray(1000, 'x'));
    return bytes;
}

} // namespace

void TestPictureReader::readsOnlyAllowedPicturesWithinTheLimit_data()
{
    QTest::addColumn<bool>("banner");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    // Problems are stored as ints so the column and the comparisons work on a plain type.
    constexpr int none = int(PictureReader::Problem::None);
    constexpr int unreadable = int(PictureReader::Problem::Unreadable);
    constexpr int tooLarge = int(PictureReader::Problem::TooLarge);
    constexpr int wrongFormat = int(PictureReader::Problem::WrongFormat);
    QTest::newRow("template: JPEG") << false << encoded("JPEG", QSize(831, 480)) << none;
    QTest::newRow("template: JPEG at the limit") << false << encoded("JPEG", QSize(6000, 8)) << none;
    QTest::newRow("template: JPEG too wide") << false << encoded("JPEG", QSize(6001, 8)) << tooLarge;
    QTest::newRow("template: JPEG too high") << false << encoded("JPEG", QSize(8, 6001)) << tooLarge;
    // 6000 × 6000 in colour needs 137 MB decoded, more than Qt's usual 128 MB cap.
    QTest::newRow("template: JPEG of 6000 × 6000") << false << encoded("JPEG", QSize(6000, 6000)) << none;
    QTest::newRow("template: PNG") << false << encoded("PNG", QSize(40, 10)) << wrongFormat;
    QTest::newRow("template: BMP") << false << encoded("BMP", QSize(40, 10)) << wrongFormat;
    // Only the first 20 bytes of a JPEG: the data is cut off, so it is unreadable rather than the
    // wrong format.
    QTest::newRow("template: cut JPEG") << false << encoded("JPEG", QSize(40, 10)).left(20) << unreadable;
    QTest::newRow("template: text") << false << QByteArray("not a picture") << unreadable;
    QTest::newRow("banner: PNG") << true << encoded("PNG", QSize(431, 68)) << none;
    QTest::newRow("banner: BMP") << true << encoded("BMP", QSize(431, 68)) << none;
    QTest::newRow("banner: JPEG") << true << encoded("JPEG", QSize(431, 68)) << none;
    // 5700 pixels is too wide for a banner, though within the template limit of 6000.
    QTest::newRow("banner: PNG too large") << true << encoded("PNG", QSize(5700, 8)) << tooLarge;
    QTest::newRow("banner: PNG chunk claiming 1.5 GB") << true << pngClaimingGigabytes() << unreadable;
    // A GIF is recognised as a picture but not allowed, so WrongFormat rather than Unreadable.
    QTest::newRow("banner: GIF") << true << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)
                                 << wrongFormat;
}

void TestPictureReader::readsOnlyAllowedPicturesWithinTheLimit()
{
    QFETCH(bool, banner);
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    const int processLimit = QImageReader::allocationLimit();
    const PictureReader reader = banner ? PictureReader::banner() : PictureReader::templateImage();
    QCOMPARE(int(reader.check(bytes)), problem);
    const PictureReader::Result result = reader.read(bytes);
    QCOMPARE(int(result.problem), problem);
    QCOMPARE(result.image.isNull(), problem != int(PictureReader::Problem::None));
    // The process-wide decoder limit is left as it was.
    QCOMPARE(QImageReader::allocationLimit(), processLimit);
}

QTEST_GUILESS_MAIN(TestPictureReader)
#include "tst_picture_reader.moc"
