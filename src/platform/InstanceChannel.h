#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// The hand-over between a second start of the program and a running one,
// in place of window enumeration, the clipboard and WM_USER. Every running
// instance listens on its own socket in a folder that only this user can
// enter; a second start offers its text to each in turn until one takes
// it, and waits for that one's answer, so the hand-over stays synchronous.
//
// Wire format: the client sends a 4-byte big-endian length and the text in
// UTF-8; the server answers one byte, 'A' (taken) or 'D' (declined).
namespace InstanceChannel {

// The folder that holds the instances' sockets; empty if none is safe.
QString socketFolder();

enum class HandOver {
    Accepted,
    Declined,
    NoInstance
};

// Offers the text to the running instances in socketFolder() (or folder).
// Waits at most timeoutMs for each answer.
HandOver handOver(const QString &text, int timeoutMs = 30000, const QString &folder = QString());

} // namespace InstanceChannel

class InstanceServer : public QObject {
    Q_OBJECT
public:
    // Called on the user-interface thread with the forwarded text; returns
    // whether this instance takes the hand-over.
    using Acceptor = std::function<bool(const QString &text)>;

    explicit InstanceServer(Acceptor acceptor, QObject *parent = nullptr);
    ~InstanceServer() override;

    // Starts listening; false when there is no safe folder or the socket
    // cannot be made (the program then runs without hand-over).
    bool listen(const QString &folder = QString());
    QString socketPath() const;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    Acceptor acceptor_;
    QLocalServer *server_ = nullptr;
};
