/*
 * Tests the single-instance hand-over: a second start sends its command-line text through a local
 * socket found in a folder of sockets, and a running InstanceServer accepts or declines it. The
 * second start runs on a worker thread while the main thread processes the servers' events. The
 * fixture gives each test a private socket folder; helpers make the leftover socket of a crashed
 * instance and a second instance that always declines, so the tests cover the order of offers,
 * leftover files, permissions and the default folder under XDG_RUNTIME_DIR.
 */
#include "platform/InstanceChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using InstanceChannel::HandOver;

// Quotes, spaces, a backslash, non-ASCII letters and a trailing space check that the text arrives
// unchanged.
const QString forwarded = QStringLiteral("Tavrel \"-f\" \"/a b/Grüße \\x.tex\" \"-l\" \"12\" ");

// Runs the second start's side on a thread of its own while the running
// instance's side gets its events on this (the main) thread.
HandOver handOverFromSecondStart(const QString &text, const QString &folder)
{
    // done is atomic because the worker writes it while this thread polls it; result is read only
    // after join, which orders the worker's write before the read.
    std::atomic<bool> done = false;
    HandOver result = HandOver::NoInstance;
    std::thread client([&] {
        result = InstanceChannel::handOver(text, 5000, folder);
        done = true;
    });
    // The client gives up after its own 5 seconds, so the 20-second deadline only bounds the loop
    // if handOver hangs; join still waits for the thread.
    const QDeadlineTimer deadline(20000);
    while (!done && !deadline.hasExpired()) {
        // The servers live on this thread; without this loop they would never answer and every
        // hand-over would time out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    client.join();
    return result;
}

// What a crashed instance leaves behind: a socket file nobody listens on.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // sun_path needs room for the terminating zero that the zeroed address supplies, so a name as
    // long as the field is refused.
    if (size_t(name.size()) >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // bind creates the socket file; closing without listen leaves the file with nobody listening,
    // as a crashed instance would.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Makes a socket file the newest in its folder, so it is offered first.
void makeNewest(const QString &path)
{
    timespec times[2] = {};
    // Both access and modification time are set an hour ahead, keeping this file newer than any
    // socket made during the test; AT_SYMLINK_NOFOLLOW changes a symbolic link itself rather than
    // its target.
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) + 3600;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Another running instance that always declines, speaking the wire format
// directly (a 4-byte big-endian length, UTF-8 text; answer 'D').
class DecliningInstance {
public:
    bool listen(const QString &path)
    {
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            while (QLocalSocket *socket = server_.nextPendingConnection()) {
                // The socket is the handler's context object, so the handler is dropped along with
                // the socket.
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    // readyRead can come before the whole message; peek reads the length without
                    // consuming it, and the handler returns until all 4 + length bytes are there,
                    // e.g. 44 bytes for a 40-byte text.
                    if (socket->bytesAvailable() < 4)
                        return;
                    const quint32 length = qFromBigEndian<quint32>(socket->peek(4).constData());
                    if (socket->bytesAvailable() < qint64(4 + length))
                        return;
                    socket->read(4);
                    received.append(QString::fromUtf8(socket->read(length)));
                    socket->putChar('D');
                    socket->flush();
                    socket->disconnectFromServer();
                });
            }
        });
        return server_.listen(path);
    }

    QStringList received;

private:
    QLocalServer server_;
};

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.filePath(QStringLiteral("sockets"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        // The socket folder is closed to group and others, as a private folder.
        ASSERT_TRUE(QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // A running instance that records what it was offered.
    InstanceServer &startServer(bool accept, const QString &folder)
    {
        // The callback records each offered text and answers with the fixed accept; each call
        // replaces any earlier server.
        server_ = std::make_unique<InstanceServer>([this, accept](const QString &text) {
            received_.append(text);
            return accept;
        });
        // An empty folder makes the server listen in the default folder, which the last test
        // relies on.
        EXPECT_TRUE(server_->listen(folder));
        return *server_;
    }

    QTemporaryDir dir_;
    QString folder_;
    std::unique_ptr<InstanceServer> server_;
    QStringList received_;
};

TEST_F(InstanceChannelTest, acceptingInstanceGetsTheExactText)
{
    startServer(true, folder_);

    EXPECT_EQ(handOverFromSecondStart(forwarded, folder_), HandOver::Accepted);
    EXPECT_EQ(received_, QStringList { forwarded });
}

TEST_F(InstanceChannelTest, decliningInstanceGivesDeclined)
{
    startServer(false, folder_);

    EXPECT_EQ(handOverFromSecondStart(forwarded, folder_), HandOver::Declined);
    EXPECT_EQ(received_, QStringList { forwarded });
}

TEST_F(InstanceChannelTest, textPassesFromADecliningInstanceToTheNext)
{
    startServer(true, folder_);
    DecliningInstance other;
    const QString otherPath = folder_ + QStringLiteral("/instance-999999");
    ASSERT_TRUE(other.listen(otherPath));
    // The declining instance is made newest, so it is offered the text first; after its 'D' the
    // hand-over moves on to the accepting server, and both record the same text.
    makeNewest(otherPath);

    EXPECT_EQ(handOverFromSecondStart(forwarded, folder_), HandOver::Accepted);
    EXPECT_EQ(other.received, QStringList { forwarded });
    EXPECT_EQ(received_, QStringList { forwarded });
}

TEST_F(InstanceChannelTest, emptyFolderHasNoInstance)
{
    EXPECT_EQ(handOverFromSecondStart(forwarded, folder_), HandOver::NoInstance);
}

TEST_F(InstanceChannelTest, closedServerLeavesNoInstance)
{
    startServer(true, folder_);
    // Destroying the server closes it, so nothing answers and the callback is never run.
    server_.reset();

    EXPECT_EQ(handOverFromSecondStart(forwarded, folder_), HandOver::NoInstance);
    EXPECT_TRUE(received_.isEmpty());
}

TEST_F(InstanceChannelTest, staleSocketsAreRemovedAndSkipped)
{
    const QString stale = folder_ + QStringLiteral("/instance-123");
    // A plain file with a socket-like name is skipped, and the stale socket file is deleted once
    // connecting to it fails.
    const QString plainFile = folder_ + QStringLiteral("/instance-124");
    ASSERT_TRUE(makeStaleSocket(stale));
    ASSERT_TRUE(QFile(plainFile).open(QIODevice::WriteOnly));

    EXPECT_EQ(handOverFromSecondStart(forwarded, folder_), HandOver::NoInstance);
    EXPECT_FALSE(QFile::exists(stale));

    ASSERT_TRUE(makeStaleSocket(stale));
    // Made newest, the stale socket is tried before the live server; the hand-over still reaches
    // the server and removes the stale file.
    makeNewest(stale);
    startServer(true, folder_);

    EXPECT_EQ(handOverFromSecondStart(forwarded, folder_), HandOver::Accepted);
    EXPECT_EQ(received_, QStringList { forwarded });
    EXPECT_FALSE(QFile::exists(stale));
}

TEST_F(InstanceChannelTest, socketFileIsClosedToGroupAndOthers)
{
    const InstanceServer &server = startServer(true, folder_);

    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(server.socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The bits in 077 are the group and other permissions; all must be clear.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
}

TEST_F(InstanceChannelTest, defaultFolderIsAPrivateFolderInTheRuntimeDir)
{
    // Needs XDG_RUNTIME_DIR set in the test environment; without it the test stops here.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    const InstanceServer &server = startServer(true, QString());

    const QString folder = InstanceChannel::socketFolder();
    EXPECT_EQ(folder, runtime + QStringLiteral("/Tavrel"));
    EXPECT_TRUE(server.socketPath().startsWith(folder + QStringLiteral("/instance-")));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);

    // An empty folder passed to handOver also means the default folder, so it finds the server
    // started there.
    EXPECT_EQ(handOverFromSecondStart(forwarded, QString()), HandOver::Accepted);
    EXPECT_EQ(received_, QStringList { forwarded });
}

} // namespace
