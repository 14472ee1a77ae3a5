// Starts of the real program: the first one ever, and a second one that
// hands its command line to a running main window or starts in full when
// that window declines.
#include "MainWindowFixture.h"
#include "app/ForwardedCommandLine.h"
#include "app/StartNotices.h"
#include "app/TMainForm.h"
#include "app/TTipDialog.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "platform/InstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

// The main windows here are made in the test, or by the program started.
class ProgramStartTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    static int socketCount()
    {
        return int(QDir(InstanceChannel::socketFolder())
                       .entryList({ QStringLiteral("instance-*") }, QDir::System | QDir::Files)
                       .size());
    }

    // Starts the program and ends it once its main window is up, which is
    // when it listens for later starts.
    // A program folder like the build's, with the program copied and the
    // shipped files linked, and with the given wizard script or without
    // any wizard; the program's path.
    static QString programFolder(QTemporaryDir &folder, const QByteArray &wizard = QByteArray())
    {
        const QFileInfo binary(QStringLiteral(TAVREL_BINARY));
        const QStringList entries = binary.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString &entry : entries)
            if (entry != binary.fileName() && entry != QLatin1String("TavrelWizard"))
                QFile::link(binary.dir().filePath(entry), folder.filePath(entry));
        const QString program = folder.filePath(binary.fileName());
        QFile::copy(binary.filePath(), program);
        if (!wizard.isEmpty()) {
            QFile script(folder.filePath(QStringLiteral("TavrelWizard")));
            script.open(QIODevice::WriteOnly);
            script.write(wizard);
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        return program;
    }

    static void startUntilItListens(const QString &program = QStringLiteral(TAVREL_BINARY))
    {
        QProcess first;
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(socketCount(), 1, 20000);
        first.kill();
        first.waitForFinished();
    }

private Q_SLOTS:
    void init()
    {
        newUser();
        SettingsStore().write(Settings::debug, true);
    }

    void cleanup() { tearDown(); }

    void secondStartHandsOverFileAndLineAndEnds()
    {
        TMainForm form({});
        form.createDialogs(nullptr);
        form.show();
        form.setWindowTitle(QStringLiteral("Tavrel XP - [chapter.tex]"));
        form.listenForHandOver();

        // Blanks, a semicolon and "$(...)" stay inside the one argument.
        const QString file = home() + QStringLiteral("/dir with blanks/x $(true);.tex");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 30; ++i)
            text.write("line " + QByteArray::number(i) + '\n');
        text.close();

        QProcess second;
        QElapsedTimer clock;
        clock.start();
        second.start(QStringLiteral(TAVREL_BINARY), { QStringLiteral("-f"), file, QStringLiteral("-l"), QStringLiteral("12") });
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        // A figure for the record, not a pass mark.
        qInfo("second start handed over and ended after %lld ms", clock.elapsed());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        auto *window = qobject_cast<TMDIChild *>(form.documents()->activeDocument());
        QVERIFY(window);
        QCOMPARE(window->MyFilename(), file);
        QCOMPARE(window->MainEdit->caretRow(), 12);
        QFile log(TLog::instance().fileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logText = QString::fromUtf8(log.readAll());
        for (const QString &line : { QStringLiteral("] Inverse Search Start\n"), QStringLiteral("]   -f = ") + file + '\n',
                 QStringLiteral("]   -l = 12\n") })
            QVERIFY2(logText.contains(line), qPrintable(line));
    }

    void firstStartRunsTheWizardInstead()
    {
        QFile::remove(SettingsStore().fileName());
        QTemporaryDir folder;
        const QString marker = folder.filePath(QStringLiteral("wizard ran"));
        const QString program
            = programFolder(folder, "#!/bin/sh\necho started > '" + QFile::encodeName(marker) + "'\n");
        QProcess first;
        first.start(program, {});
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QCOMPARE(socketCount(), 0); // no main window
    }

    void firstStartWithoutWizardTakesTheShippedDefaults()
    {
        QFile::remove(SettingsStore().fileName());
        QTemporaryDir folder;
        startUntilItListens(programFolder(folder));
        if (QTest::currentTestFailed())
            return;

        SettingsStore store;
        QCOMPARE(store.read(Setting<QString> { QStringLiteral("StartFirstTime"), {} }), QStringLiteral("0"));
        QCOMPARE(store.read(Setting<QString> { QStringLiteral("checkTex"), {} }), QStringLiteral("1"));
        QVERIFY(store.valueExists(QStringLiteral("Width"))); // from TVRL_DEFAULTS.REG
        QFile log(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrel/Tavrel.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Setup wizard not started: "));
    }

    // A first start on settings that hold no program list (a damaged or
    // hand-edited file) takes the shipped list with the other defaults it
    // says it took, and keeps the user's own values.
    void firstStartWithoutWizardFillsAnEmptyProgramList()
    {
        MainWindowFixture::writeFile(SettingsStore().fileName(), "[Tavrel2000]\nWidth=800\nTeXProgsCommand1=lost\n");
        QTemporaryDir folder;
        startUntilItListens(programFolder(folder));
        if (QTest::currentTestFailed())
            return;

        SettingsStore store;
        QCOMPARE(store.read(Settings::TeXProgsName).value(0), QStringLiteral("PDFLaTeX"));
        QVERIFY(store.read(Settings::TeXProgsCommand.at(1)).startsWith(QStringLiteral("pdflatex ")));
        QCOMPARE(store.read(Settings::Width), 800);
        QVERIFY(!store.read(Settings::StartFirstTime));
    }

    // The boxes of a start come one after the other, the tip of the day
    // last: none opens over another.
    void startBoxesComeOneAfterTheOther()
    {
        SettingsStore().write(Settings::ShowTips, true);
        TMainForm form({});
        form.createDialogs(nullptr);
        QPointer<QMessageBox> first = new QMessageBox(QMessageBox::Information, QStringLiteral("Tavrel XP"),
            QStringLiteral("first"), QMessageBox::Ok, &form);
        int skipped = 0;
        form.startNotices()->add([&first]() -> QDialog * {
            first->open();
            return first;
        });
        form.startNotices()->add([&skipped]() -> QDialog * {
            ++skipped;
            return nullptr;
        });
        form.show();
        QTRY_VERIFY(first->isVisible());
        QTest::qWait(100);
        QVERIFY(!form.tipDialog()->isVisible());
        QCOMPARE(skipped, 0);

        first->accept();
        QTRY_VERIFY(form.tipDialog()->isVisible());
        QCOMPARE(skipped, 1);
        form.tipDialog()->accept();
    }

    void secondStartRunsInFullWhenTheTitleIsBare()
    {
        TMainForm form({});
        form.createDialogs(nullptr);
        form.listenForHandOver();
        QCOMPARE(socketCount(), 1);

        QProcess second;
        second.start(QStringLiteral(TAVREL_BINARY), { QStringLiteral("-l"), QStringLiteral("12") });
        QVERIFY(second.waitForStarted());
        // The declined start builds its own main window and listens too.
        QTRY_COMPARE_WITH_TIMEOUT(socketCount(), 2, 20000);
        QCOMPARE(second.state(), QProcess::Running);
        second.kill();
        second.waitForFinished();
    }

    // Two second starts ask for a file that does not exist and give up
    // before their "does not exist" boxes are closed: both boxes come in
    // turn, and the program lives on. A start that waits is answered
    // before its box opens.
    void handOverOutlivesClientsThatGiveUp()
    {
        TMainForm form({});
        form.createDialogs(nullptr);
        form.show();
        form.setWindowTitle(QStringLiteral("Tavrel XP - [chapter.tex]"));
        form.listenForHandOver();
        QStringList boxes;
        form.documents()->dialogs().error = [&boxes](const QString &text) {
            boxes << text;
            QEventLoop box; // stands in for the modal box
            QTimer::singleShot(300, &box, &QEventLoop::quit);
            box.exec();
        };
        const QString socketPath = InstanceChannel::socketFolder() + QLatin1Char('/')
            + QDir(InstanceChannel::socketFolder()).entryList({ QStringLiteral("instance-*") }, QDir::System | QDir::Files).value(0);
        const QByteArray text = ForwardedCommandLine::build({ QStringLiteral("-f"), home() + QStringLiteral("/missing.tex"),
                                                                QStringLiteral("-l"), QStringLiteral("3") })
                                    .toUtf8();
        QByteArray frame(4, '\0');
        qToBigEndian<quint32>(quint32(text.size()), frame.data());
        frame += text;

        QLocalSocket first, second;
        for (QLocalSocket *client : { &first, &second }) {
            client->connectToServer(socketPath);
            QVERIFY(client->waitForConnected(5000));
            client->write(frame);
            QVERIFY(client->waitForBytesWritten(5000));
        }
        // Both give up before their boxes have been shown.
        first.abort();
        second.abort();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 2, 5000);
        QTest::qWait(400);
        QVERIFY(form.isVisible());

        // One that waits has its answer before its box opens.
        QLocalSocket third;
        bool answeredFirst = false;
        form.documents()->dialogs().error = [&](const QString &message) {
            boxes << message;
            answeredFirst = third.bytesAvailable() > 0 || third.waitForReadyRead(2000);
        };
        third.connectToServer(socketPath);
        QVERIFY(third.waitForConnected(5000));
        third.write(frame);
        QVERIFY(third.waitForBytesWritten(5000));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 3, 5000);
        QVERIFY(answeredFirst);
        QCOMPARE(third.read(1), QByteArray("A"));
        QCOMPARE(boxes.first(), QStringLiteral("File %1 does not exist.").arg(home() + QStringLiteral("/missing.tex")));
    }
};

QTEST_MAIN(ProgramStartTest)
#include "tst_programstart.moc"
