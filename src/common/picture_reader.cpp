/*
 * Builds readers that each accept a list of formats and a largest size, and sends every check and
 * decode through decode(). The format is read from the bytes and refused when it is not in the
 * list. A PNG's chunk lengths are then walked against the file size. Next the header size is read
 * under a temporary process-wide allocation cap and compared with the limit, all before any pixels
 * are decoded. check() stops after the header, while read() and readFile() go on to the pixels. A
 * Result starts as Unreadable, and only a path that reaches the end sets None.
 */
#include "common/picture_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace parvel {
namespace {

constexpr int kBytesPerPixel = 4;

// A PNG is a signature and chunks of "length, type, data, CRC". A chunk that claims more bytes
// than the file holds (a damaged or hostile file) would make the decoder allocate its claim.
bool pngChunksFit(const QByteArray& bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(signature))
        return false;
    qsizetype at = signature.size();
    // Each chunk needs 12 bytes for its length, type and CRC; when fewer remain without an IEND
    // having been seen, the walk ends and the file is refused.
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        // The loop condition keeps the room non-negative, and the comparison is made in 64 bits so
        // no claimed length can wrap. Example: in a 100-byte file at offset 8 the room is 80, so a
        // length of 81 is refused.
        if (length > quint64(bytes.size() - at - 12))
            return false;
        if (bytes.mid(at + 4, 4) == "IEND")
            return true;
        // Skips 4 length bytes, 4 type bytes, the data and 4 CRC bytes.
        at += 12 + qsizetype(length);
    }
    return false;
}

// QImageReader's allocation limit is one for the process: set for one decode, then put back.
class AllocationLimit
{
public:
    explicit AllocationLimit(const QSize& largest) : m_previous(QImageReader::allocationLimit())
    {
        // Computed in 64 bits so the product cannot overflow an int. Example: 6000 × 6000 × 4 =
        // 144,000,000 bytes, which is 137 whole MiB, and the +1 makes 138, so truncation never
        // sets the cap below the need.
        const qint64 bytes = qint64(largest.width()) * largest.height() * kBytesPerPixel;
        QImageReader::setAllocationLimit(int(bytes / (1024 * 1024)) + 1);
    }
    // Copying is deleted, so the previous limit is put back exactly once.
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int m_previous;
};

} // namespace

PictureReader::PictureReader(const QByteArrayList& formats, const QSize& largest)
    : m_formats(formats), m_largest(largest)
{
}

PictureReader PictureReader::templateImage()
{
    return PictureReader({QByteArrayLiteral("jpeg")}, QSize(6000, 6000));
}

PictureReader PictureReader::banner()
{
    return PictureReader({QByteArrayLiteral("jpeg"), QByteArrayLiteral("png"), QByteArrayLiteral("bmp")},
                         QSize(2000, 1000));
}

PictureReader PictureReader::reportPicture()
{
    return PictureReader({QByteArrayLiteral("jpeg"), QByteArrayLiteral("png"), QByteArrayLiteral("bmp"),
                          QByteArrayLiteral("gif")},
                         templateImage().largest());
}

PictureReader::Problem PictureReader::check(const QByteArray& bytes) const
{
    return decode(bytes, false).problem;
}

PictureReader::Result PictureReader::read(const QByteArray& bytes) const
{
    return decode(bytes, true);
}

PictureReader::Result PictureReader::readFile(const QString& path, QByteArray* bytes) const
{
    QFile file(path);
    // A file that cannot be opened gives the default Result: Unreadable with a null image.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The size is checked before readAll, so an oversized file is never loaded and *bytes is left
    // as it was.
    if (file.size() > kMaxFileBytes)
        return {QImage(), Problem::TooLarge};
    const QByteArray content = file.readAll();
    // Filled before decoding, so the caller gets the content even when the picture is then
    // refused.
    if (bytes)
        *bytes = content;
    return read(content);
}

QString PictureReader::tooLargeMessage() const
{
    return QStringLiteral("图片太大，宽不能超过%1像素，高不能超过%2像素")
        .arg(m_largest.width())
        .arg(m_largest.height());
}

QByteArray PictureReader::formatOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is found from the content, not the file name, and lowered to match the lowercase
    // lists; it is empty when no handler recognises the bytes.
    return QImageReader::imageFormat(&buffer).toLower();
}

PictureReader::Result PictureReader::decode(const QByteArray& bytes, bool withPixels) const
{
    Result result;
    const QByteArray format = formatOf(bytes);
    // Unrecognised bytes end up Unreadable, while a recognised format outside the list is
    // WrongFormat.
    if (!format.isEmpty() && !m_formats.contains(format)) {
        result.problem = Problem::WrongFormat;
        return result;
    }
    if (format.isEmpty() || (format == "png" && !pngChunksFit(bytes)))
        return result;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is fixed and detection is off, so the reader cannot fall back to a handler
    // outside the list.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // The cap is set before size() and read(), and the destructor restores it on every return
    // below.
    const AllocationLimit limit(m_largest);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return result;
    // Either side alone is enough; for example, a 2001 × 500 banner is TooLarge.
    if (size.width() > m_largest.width() || size.height() > m_largest.height()) {
        result.problem = Problem::TooLarge;
        return result;
    }
    // For check() the result ends here as None with a null image.
    if (withPixels) {
        result.image = reader.read();
        if (result.image.isNull())
            return result;
    }
    result.problem = Problem::None;
    return result;
}

} // namespace parvel
