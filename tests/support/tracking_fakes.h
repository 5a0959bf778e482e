#pragma once

#include "history/batch_tracking.h"
#include "history/ui/history_grid_access.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace parvel::test {

// The history grid as the tracking sees it: rows of cells by column number.
class FakeGrid : public HistoryGridAccess
{
public:
    void addRow(int key, const QString& templateName, const QString& number, bool isSigned = false)
    {
        // Only the key, template, waybill number and signed columns are filled; a signed row gets
        // a fixed text in kSigned, an unsigned one an empty text.
        m_rows.append({{tracking_column::kKey, QString::number(key)},
                       {tracking_column::kTemplate, templateName},
                       {tracking_column::kWaybillNumber, number},
                       {tracking_column::kSigned, isSigned ? QStringLiteral("已签收") : QString()}});
    }
    int rowCount() const override { return int(m_rows.size()); }
    // Gives -1 on an empty grid and otherwise the row set by setCurrentRow, which starts at 0.
    int currentRow() const override { return m_rows.isEmpty() ? -1 : m_current; }
    void setCurrentRow(int row) { m_current = row; }
    // Out-of-range rows or unknown columns read as an empty string.
    QString cell(int row, int column) const override { return m_rows.value(row).value(column); }
    // The row must already exist; a column not yet in the row is added.
    void setCell(int row, int column, const QString& text) override { m_rows[row][column] = text; }

private:
    QList<QMap<int, QString>> m_rows;
    int m_current = 0;
};

// A tracking service on 127.0.0.1: "applyurl" answers the address of /page/<number> (or the
// address set for the number); pages by number; the number "down" gets an HTTP error; a held
// page is never answered. Every request target is recorded.
class TrackingServer : public QObject
{
public:
    TrackingServer()
    {
        // Binds to a free port chosen by the system, which base() and the default page addresses
        // read back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/svc/").arg(m_server.serverPort()); }
    void setPage(const QString& number, const QString& html) { m_pages.insert(number, html); }
    void setAddress(const QString& number, const QString& address) { m_addresses.insert(number, address); }
    void holdPage(const QString& number) { m_held.insert(number); }
    // The page of `number` comes with this status line ("404 Not Found").
    void setPageStatus(const QString& number, const QByteArray& status)
    {
        m_pageStatus.insert(number, status);
    }
    // While down, every tracking request gets "500 Internal Server Error".
    void setServiceDown(bool down) { m_down = down; }
    QStringList targets() const { return m_targets; }

private:
    void answer(QTcpSocket* socket)
    {
        // Data is collected per socket until a blank line ends the headers, because a request can
        // arrive in several readyRead chunks.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // The target is the second word of the request line, e.g. "/svc/applyurl?nu=123" from "GET
        // /svc/applyurl?nu=123 HTTP/1.1".
        const QString target = QString::fromLatin1(buffer.split(' ').value(1));
        buffer.clear();
        m_targets << target;
        // A placeholder scheme and host are prepended only so QUrl can split the target into path
        // and query.
        const QUrl url(QStringLiteral("http://x") + target);
        QByteArray status = "200 OK";
        QByteArray body;
        if (url.path() == QLatin1String("/svc/applyurl")) {
            const QString number = QUrlQuery(url).queryItemValue("nu", QUrl::FullyDecoded).trimmed();
            if (number == QLatin1String("down") || m_down)
                status = "500 Internal Server Error";
            else
                body = m_addresses
                           .value(number, QStringLiteral("http://127.0.0.1:%1/page/%2")
                                              .arg(m_server.serverPort())
                                              .arg(number))
                           .toUtf8();
        } else if (url.path().startsWith(QLatin1String("/page/"))) {
            // Six characters strip "/page/"; a held number returns without writing, so the
            // connection stays open and the client waits.
            if (m_held.contains(url.path().mid(6)))
                return;
            // An unknown number gets an empty body with "200 OK" unless setPageStatus chose
            // another status.
            body = m_pages.value(url.path().mid(6)).toUtf8();
            status = m_pageStatus.value(url.path().mid(6), status);
        } else {
            status = "404 Not Found";
        }
        // Content-Length and "Connection: close" let the client know where the body ends, and the
        // socket is then closed.
        socket->write("HTTP/1.1 " + status +
                      "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QString, QString> m_pages;
    QMap<QString, QString> m_addresses;
    QSet<QString> m_held;
    QMap<QString, QByteArray> m_pageStatus;
    bool m_down = false;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QStringList m_targets;
};

} // namespace parvel::test
