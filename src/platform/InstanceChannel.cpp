/*
 * Client and server of the hand-over socket. handOver() tries each "instance-*" socket in the
 * folder, newest first, sends one length-prefixed frame and reads one answer byte. InstanceServer
 * listens on a socket named after its pid, waits until a connection has sent a whole frame, and
 * answers from the acceptor through a queued call. The folder comes from runtimeDir() and is used
 * only when isPrivateFolder() holds after its permissions are set.
 */
#include "platform/InstanceChannel.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

namespace {

const QString socketPrefix = QStringLiteral("instance-");
// 1 << 20 is 1 MiB; the server aborts any connection whose length prefix is larger.
constexpr quint32 maxFrame = 1 << 20; // a command line, never more

QByteArray frame(const QString &text)
{
    const QByteArray body = text.toUtf8();
    QByteArray out(4, '\0');
    // A 5-byte body gets the prefix 00 00 00 05.
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    return out + body;
}

} // namespace

namespace InstanceChannel {

QString socketFolder()
{
    const QString base = AppPaths::runtimeDir();
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/Tavrel");
    // The results of mkpath and setPermissions are not checked; the final isPrivateFolder() test
    // decides.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return AppPaths::isPrivateFolder(folder) ? folder : QString();
}

HandOver handOver(const QString &text, int timeoutMs, const QString &folder)
{
    const QString dir = folder.isEmpty() ? socketFolder() : folder;
    if (dir.isEmpty())
        return HandOver::NoInstance;
    const QStringList names = QDir(dir).entryList({ socketPrefix + QLatin1Char('*') },
        QDir::System | QDir::Files, QDir::Time);
    bool anyAnswered = false;
    for (const QString &name : names) {
        const QString path = dir + QLatin1Char('/') + name;
        QLocalSocket socket;
        socket.connectToServer(path);
        // Connecting has its own one-second limit, apart from timeoutMs.
        if (!socket.waitForConnected(1000)) {
            // Nobody listens there any more: a crashed instance left it.
            if (socket.error() == QLocalSocket::ConnectionRefusedError)
                QFile::remove(path);
            continue;
        }
        socket.write(frame(text));
        // An instance that does not take the frame in time is passed over without counting as an
        // answer.
        if (!socket.waitForBytesWritten(timeoutMs))
            continue;
        // Waits until a byte arrives or the server hangs up; each wait may last up to timeoutMs.
        while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState)
            if (!socket.waitForReadyRead(timeoutMs))
                break;
        char answer = 0;
        if (socket.bytesAvailable() < 1 || !socket.getChar(&answer))
            continue;
        // 'D' or any other byte counts as an answer, and the next instance is tried.
        anyAnswered = true;
        if (answer == 'A')
            return HandOver::Accepted;
    }
    // Declined only when at least one instance answered and none of them took the text.
    return anyAnswered ? HandOver::Declined : HandOver::NoInstance;
}

} // namespace InstanceChannel

InstanceServer::InstanceServer(Acceptor acceptor, QObject *parent)
    : QObject(parent), acceptor_(std::move(acceptor))
{
}

InstanceServer::~InstanceServer()
{
    if (server_)
        server_->close();
}

bool InstanceServer::listen(const QString &folder)
{
    const QString dir = folder.isEmpty() ? InstanceChannel::socketFolder() : folder;
    if (dir.isEmpty())
        return false;
    const QString path = dir + QLatin1Char('/') + socketPrefix
        + QString::number(QCoreApplication::applicationPid());
    // removeServer deletes a stale socket file, so listen() can reuse the pid-based name.
    QLocalServer::removeServer(path); // a dead process with our pid left it
    server_ = new QLocalServer(this);
    // UserAccessOption limits the socket to this user, in addition to the private folder.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
    // On failure the server is deleted and server_ reset, so socketPath() then gives an empty
    // string.
    if (!server_->listen(path)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    return true;
}

QString InstanceServer::socketPath() const
{
    return server_ ? server_->fullServerName() : QString();
}

void InstanceServer::onNewConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        // Each socket deletes itself once disconnected; readyRead goes through a lambda so the
        // handler knows which socket fired.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void InstanceServer::onReadyRead(QLocalSocket *socket)
{
    // The "handled" property limits each connection to one frame; bytes after it are ignored.
    if (socket->property("handled").toBool())
        return;
    // peek leaves the prefix in the buffer until the whole frame has arrived, so a later readyRead
    // starts over from the same bytes.
    const QByteArray head = socket->peek(4);
    if (head.size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length > maxFrame) {
        socket->abort();
        return;
    }
    // A length of 5 needs 9 bytes buffered before the frame is read.
    if (socket->bytesAvailable() < qint64(4 + length))
        return;
    socket->read(4);
    const QString text = QString::fromUtf8(socket->read(length));
    socket->setProperty("handled", true);
    // The acceptor runs after this handler has returned: it may run a
    // nested event loop (message boxes), in which a client that gave up is
    // disconnected and deleted, which the socket's own code still on the
    // stack here would not survive.
    QPointer<QLocalSocket> guard(socket);
    QMetaObject::invokeMethod(
        this,
        [this, guard, text] {
            // Without an acceptor the answer is 'D'.
            const bool taken = acceptor_ && acceptor_(text);
            // The guard becomes null if the socket was deleted in the meantime; then no answer is
            // sent.
            if (guard && guard->state() == QLocalSocket::ConnectedState) {
                guard->putChar(taken ? 'A' : 'D');
                guard->flush();
                guard->disconnectFromServer();
            }
        },
        Qt::QueuedConnection);
}
