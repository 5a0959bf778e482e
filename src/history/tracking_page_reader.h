#pragma once

#include <QObject>
#include <QUrl>

namespace parvel {

// Reads one tracking page at a time for the batch walk and hands over its HTML. The walk gives
// only http and https addresses. A new read abandons the one before it: its answer, late or
// not, is never reported. Every read ends in exactly one pageRead() or pageFailed() unless it
// is abandoned or cancelled. A page the server answers with an HTTP error (404, 500 ...) is read
// as an empty page: it says nothing about delivery. pageFailed() means no page came at all.
class TrackingPageReader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void read(const QUrl& address) = 0;
    // Abandons the read in progress, if any.
    virtual void cancel() = 0;

signals:
    void pageRead(const QString& html);
    void pageFailed();
};

} // namespace parvel
