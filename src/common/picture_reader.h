#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QImage>
#include <QSize>
#include <QString>

namespace parvel {

// Decodes pictures that come from outside (template files and dialogs, the downloaded login
// banner) so that what a file declares cannot cost memory: only the given formats are tried,
// the declared size is checked before anything is decoded, a PNG chunk may not claim more bytes
// than the file has, and the decoder's allocation is capped to what the largest allowed picture
// needs.
class PictureReader
{
public:
    // WrongFormat: a picture, but of a format the reader does not take.
    enum class Problem { None, Unreadable, TooLarge, WrongFormat };
    struct Result
    {
        QImage image;
        Problem problem = Problem::Unreadable;

        bool ok() const { return problem == Problem::None; }
    };

    PictureReader(const QByteArrayList& formats, const QSize& largest);

    // Template form images: JPEG, at most 6000 × 6000 pixels.
    static PictureReader templateImage();
    // The login banner: JPEG, PNG or BMP, at most 2000 × 1000 pixels.
    static PictureReader banner();
    // Pictures a report prints (the form image of a waybill, pictures of a report layout): JPEG,
    // PNG, BMP or GIF, as large as a form image may be.
    static PictureReader reportPicture();

    // A picture file is never larger than this; a larger one is refused unread.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    // The header only: whether the bytes are a picture of an allowed format and size.
    Problem check(const QByteArray& bytes) const;
    Result read(const QByteArray& bytes) const;
    // The file's bytes in *bytes (when given) and its picture; a missing file is Unreadable.
    Result readFile(const QString& path, QByteArray* bytes = nullptr) const;
    // "图片太大，宽和高不能超过6000像素"
    QString tooLargeMessage() const;
    QSize largest() const { return m_largest; }

private:
    Result decode(const QByteArray& bytes, bool withPixels) const;
    // The picture format the bytes show ("jpeg", "png" ...), empty when none.
    static QByteArray formatOf(const QByteArray& bytes);

    QByteArrayList m_formats;
    QSize m_largest;
};

} // namespace parvel
