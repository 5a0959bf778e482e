#pragma once

#include <QString>
#include <QUrl>

namespace parvel {

// Fetches the login banner picture with one plain GET. Waits at most timeoutMs (a local event
// loop, so the window keeps painting); a picture that arrives is stored as a BMP file at
// `path` (atomically). Anything else (no answer, an error status, not a JPEG, PNG or BMP
// picture, more than 8 MB or 2000 × 1000 pixels) gives false and leaves the file as it was.
class BannerDownload
{
public:
    static constexpr int kDefaultTimeoutMs = 4000;
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

    static bool fetch(const QUrl& url, const QString& path, int timeoutMs = kDefaultTimeoutMs);
};

} // namespace parvel
