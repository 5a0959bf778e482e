/*
 * Serves canned HTTP answers to tests on a loopback port. Each new socket is parented to the
 * server and read on readyRead. serve buffers each socket's bytes until the request headers end,
 * counts the request, then replies with the set status and body or stays silent. picture builds a
 * small PNG body to answer with.
 */
#pragma once

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

namespace parvel::test {

// Answers every GET on loopback with one canned response (or never, to test time-outs).
class TinyHttpServer : public QObject
{
public:
    TinyHttpServer()
    {
        // Port 0 lets the system pick a free port, which url() reads back through serverPort().
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    QString url(const QString& path = "/banner.bmp") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    int requests() const { return m_requests; }

    void answerWith(const QByteArray& status, const QByteArray& body)
    {
        m_status = status;
        m_body = body;
        m_silent = false;
    }
    void neverAnswer() { m_silent = true; }

    static QByteArray picture(const QColor& colour, const QSize& size = QSize(40, 10))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

private:
    void serve(QTcpSocket* socket)
    {
        m_pending[socket] += socket->readAll();
        // Stops at the blank line ending the headers; any request body is not waited for.
        if (!m_pending[socket].contains("\r\n\r\n"))
            return;
        ++m_requests;
        // A silent reply still counts the request but leaves the socket open, so the client waits
        // until it times out.
        if (m_silent)
            return;
        socket->write("HTTP/1.1 " + m_status +
                      "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QByteArray m_status = "200 OK";
    QByteArray m_body;
    bool m_silent = false;
    int m_requests = 0;
};

} // namespace parvel::test
