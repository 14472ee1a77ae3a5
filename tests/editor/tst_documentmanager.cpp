// The document windows' life without the main window: a host that only
// gives the document area, the tab row and the options, and records what
// the documents ask of it.
#include "TestEnvironment.h"
#include "base/Options.h"
#include "editor/Document.h"
#include "editor/DocumentHost.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/FileWatch.h"
#include "editor/RecoveryKeeper.h"
#include "editor/TMDIChild.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPointer>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTabBar>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

class FakeHost : public DocumentHost {
public:
    QMdiArea area;
    QTabBar tabs;
    Options opts;
    QString dir;
    QStringList registered;
    QString status;

    QMdiArea *documentArea() const override { return const_cast<QMdiArea *>(&area); }
    QTabBar *documentTabs() const override { return const_cast<QTabBar *>(&tabs); }
    void ShowStatusText(const QString &text) override { status = text; }
    const Options &options() const override { return opts; }
    QString lastDir() const override { return dir; }
    void setLastDir(const QString &d) override { dir = d; }
    bool closing() const override { return false; }
    bool wordWrap() const override { return false; }
    void RegisterFile(const QString &path) override { registered.append(path); }
    WorkplaceNode *AddDocumentToWorkplace(const QString &) override { return nullptr; }
    void ReleaseDocumentNode(TMyForm *) override { }
    bool OpenProject(const QString &) override { return false; }
    QString MainFileOf(const QString &) const override { return QString(); }
    Workplace *workplace() const override { return nullptr; }
    QString structureCommandsFile() const override { return QString(); }
    QIcon documentIcon(const QString &) const override { return QIcon(); }
    QMenu *editorContextMenu() const override { return nullptr; }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class DocumentManagerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<FakeHost> host_;
    std::unique_ptr<DocumentManager> documents_;
    QStringList errors_;
    QStringList questions_;
    QList<DocumentManager::Dialogs::Answer> answers_;
    QString saveName_;
    QStringList dialogFolders_;

    QString path(const QString &name) const { return env_->root() + QLatin1Char('/') + name; }
    TMDIChild *active() const { return qobject_cast<TMDIChild *>(documents_->activeDocument()); }

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
        host_ = std::make_unique<FakeHost>();
        host_->opts.scanStructure = false;
        host_->area.resize(600, 400);
        host_->area.show();
        documents_ = std::make_unique<DocumentManager>(host_.get());
        errors_.clear();
        questions_.clear();
        answers_.clear();
        saveName_.clear();
        dialogFolders_.clear();
        DocumentManager::Dialogs &d = documents_->dialogs();
        d.openFileName = [this](const QString &dir) {
            dialogFolders_.append(dir);
            return path(QStringLiteral("open.tex"));
        };
        d.saveFileName = [this](const QString &dir) {
            dialogFolders_.append(dir);
            return saveName_;
        };
        d.question = [this](const QString &text, bool) {
            questions_.append(text);
            return answers_.isEmpty() ? DocumentManager::Dialogs::No : answers_.takeFirst();
        };
        d.error = [this](const QString &text) { errors_.append(text); };
        d.information = [](const QString &) {};
    }
    void cleanup()
    {
        // The windows go with the area; the manager must not hear of it.
        documents_.reset();
        host_.reset();
        env_.reset();
    }

    // Opening through the dialog reads the file, names the tab and tells
    // the host of the file once.
    void openRegistersOnce()
    {
        writeFile(path(QStringLiteral("open.tex")), "\\section{A}\r\ntext\r\n");
        documents_->FileOpenItemClick();
        QVERIFY(active());
        QCOMPARE(active()->MainEdit->text(), QStringLiteral("\\section{A}\ntext\n"));
        QCOMPARE(host_->registered, QStringList { path(QStringLiteral("open.tex")) });
        QCOMPARE(host_->tabs.tabText(active()->tabIndex()), QStringLiteral("open.tex"));
        QVERIFY(!active()->isModified());
        QCOMPARE(host_->dir, env_->root());
    }

    // However a file is named, it has one window under its clean absolute
    // name, and that name is what the reopen list gets.
    void oneWindowPerFile()
    {
        writeFile(path(QStringLiteral("main.tex")), "x\n");
        QVERIFY(QDir().mkpath(path(QStringLiteral("sub"))));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(path(QStringLiteral("sub"))));
        TMyForm *first = documents_->CreateMDIChild(QStringLiteral("../main.tex"));
        QVERIFY(QDir::setCurrent(env_->root()));
        TMyForm *second = documents_->CreateMDIChild(QStringLiteral("main.tex"));
        TMyForm *third = documents_->CreateMDIChild(path(QStringLiteral("sub/.././main.tex")));
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(third, first);
        QCOMPARE(first->MyFilename(), path(QStringLiteral("main.tex")));
        QCOMPARE(host_->tabs.count(), 1);
        QCOMPARE(QSet<QString>(host_->registered.cbegin(), host_->registered.cend()),
            QSet<QString> { path(QStringLiteral("main.tex")) });
    }

    // The Open and Save dialogs start in the active document's folder, else
    // in the last folder used, else at home.
    void dialogsStartNearTheWork()
    {
        host_->dir = path(QStringLiteral("gone"));
        documents_->NewDocument();
        documents_->SaveDocumentAs(active()); // name not given
        host_->dir = path(QStringLiteral("last"));
        QVERIFY(QDir().mkpath(host_->dir));
        documents_->SaveDocumentAs(active());
        QVERIFY(QDir().mkpath(path(QStringLiteral("work"))));
        writeFile(path(QStringLiteral("work/open.tex")), "x\n");
        documents_->CreateMDIChild(path(QStringLiteral("work/open.tex")));
        documents_->FileOpenItemClick();
        QCOMPARE(dialogFolders_, (QStringList { QDir::homePath(), path(QStringLiteral("last")), path(QStringLiteral("work")) }));
    }

    // Save As: the window's caption, tab, path and the file follow the new
    // name only once it is written; a failed write leaves everything as it
    // was, modified, with a message.
    void saveAsFollowsOnlyAWrittenName()
    {
        documents_->NewDocument();
        TMDIChild *window = active();
        const QString untitled = window->MyFilename();
        QVERIFY(window->document()->isUntitled());
        window->MainEdit->setText(QStringLiteral("Grüße\n"));

        saveName_ = path(QStringLiteral("missing/folder/x.tex"));
        QVERIFY(!documents_->SaveDocumentAs(window));
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(window->MyFilename(), untitled);
        QCOMPARE(window->windowTitle(), untitled);
        QCOMPARE(host_->tabs.tabText(window->tabIndex()), untitled);
        QVERIFY(window->isModified());

        saveName_ = path(QStringLiteral("named")); // takes ".tex"
        QSignalSpy renamed(window->document(), &Document::pathChanged);
        QVERIFY(documents_->SaveDocumentAs(window));
        const QString named = path(QStringLiteral("named.tex"));
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(window->MyFilename(), named);
        QCOMPARE(window->windowTitle(), named);
        QCOMPARE(host_->tabs.tabText(window->tabIndex()), QStringLiteral("named.tex"));
        QCOMPARE(host_->tabs.tabToolTip(window->tabIndex()), named);
        QVERIFY(!window->isModified());
        QCOMPARE(readAll(named), QByteArray("Gr\xc3\xbc\xc3\x9f"
                                            "e\n"));
        QCOMPARE(host_->registered, QStringList { named });
    }

    // Closing a modified document that has no name yet: every answer and
    // every way the save can end. Only a written file or a "No" lets the
    // window go; otherwise it stays with its text.
    void closeUntitled_data()
    {
        using A = DocumentManager::Dialogs::Answer;
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs"); // "" = the Save dialog is cancelled
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<int>("overwrite");
        QTest::addColumn<int>("outcome");
        QTest::newRow("no") << int(A::No) << "" << false << int(A::No) << int(CloseOutcome::Closed);
        QTest::newRow("cancel") << int(A::Cancel) << "" << false << int(A::No) << int(CloseOutcome::Kept);
        QTest::newRow("yes, saved") << int(A::Yes) << "kept.tex" << false << int(A::No) << int(CloseOutcome::Closed);
        QTest::newRow("yes, Save As cancelled") << int(A::Yes) << "" << false << int(A::No) << int(CloseOutcome::Kept);
        QTest::newRow("yes, overwrite declined")
            << int(A::Yes) << "kept.tex" << true << int(A::No) << int(CloseOutcome::Kept);
        QTest::newRow("yes, overwrite cancelled")
            << int(A::Yes) << "kept.tex" << true << int(A::Cancel) << int(CloseOutcome::Kept);
        QTest::newRow("yes, overwritten") << int(A::Yes) << "kept.tex" << true << int(A::Yes) << int(CloseOutcome::Closed);
        QTest::newRow("yes, write fails")
            << int(A::Yes) << "gone/kept.tex" << false << int(A::No) << int(CloseOutcome::SaveFailed);
    }
    void closeUntitled()
    {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, fileExists);
        QFETCH(int, overwrite);
        QFETCH(int, outcome);
        if (fileExists)
            writeFile(path(saveAs), "old\n");
        documents_->NewDocument();
        QPointer<TMDIChild> window = active();
        window->MainEdit->setText(QStringLiteral("unsaved work\n"));
        answers_ = { DocumentManager::Dialogs::Answer(answer), DocumentManager::Dialogs::Answer(overwrite) };
        saveName_ = saveAs.isEmpty() ? QString() : path(saveAs);

        QCOMPARE(int(documents_->closeDocument(window)), outcome);
        QCOMPARE(errors_.size(), outcome == int(CloseOutcome::SaveFailed) ? 1 : 0);
        if (outcome == int(CloseOutcome::Closed)) {
            QTRY_VERIFY(!window);
            QCOMPARE(host_->tabs.count(), 0);
            if (answer == int(DocumentManager::Dialogs::Yes))
                QCOMPARE(readAll(path(saveAs)), QByteArray("unsaved work\n"));
            return;
        }
        QVERIFY(window);
        QCOMPARE(window->MainEdit->text(), QStringLiteral("unsaved work\n"));
        QVERIFY(window->isModified());
        QVERIFY(window->document()->isUntitled());
        QCOMPARE(host_->tabs.count(), 1);
        if (fileExists)
            QCOMPARE(readAll(path(saveAs)), QByteArray("old\n"));
    }

    // A due auto-save writes a modified named document (with its backup)
    // and leaves an unmodified one, or any when the option is off, alone.
    void autoSave()
    {
        const QString file = path(QStringLiteral("auto.tex"));
        writeFile(file, "first\n");
        host_->opts.autoSave = true;
        host_->opts.backups = true;
        TMDIChild *window = qobject_cast<TMDIChild *>(documents_->CreateMDIChild(file));
        QVERIFY(window);
        QTimer *clock = window->findChild<QTimer *>(QStringLiteral("AutoSaveTimer"));
        QVERIFY(clock && clock->isActive());
        QCOMPARE(clock->interval(), host_->opts.autoSaveMs());

        Q_EMIT window->document()->autoSaveDue();
        QCOMPARE(readAll(file), QByteArray("first\n"));
        QVERIFY(!QFile::exists(file + QStringLiteral(".backup")));

        window->MainEdit->setText(QStringLiteral("second\n"));
        host_->opts.autoSave = false;
        Q_EMIT window->document()->autoSaveDue();
        QCOMPARE(readAll(file), QByteArray("first\n"));
        QVERIFY(!clock->isActive());

        host_->opts.autoSave = true;
        Q_EMIT window->document()->autoSaveDue();
        QCOMPARE(readAll(file), QByteArray("second\n"));
        QCOMPARE(readAll(file + QStringLiteral(".backup")), QByteArray("first\n"));
        QVERIFY(!window->isModified());
        QVERIFY(clock->isActive());
    }

    // Another program changes an open file: an unmodified document reads it
    // again on the same row; a modified one asks, and when kept, its save
    // asks before it overwrites the other program's version. The
    // document's own saves are never taken for such a change.
    void outsideChanges()
    {
        using A = DocumentManager::Dialogs::Answer;
        const QString file = path(QStringLiteral("watched.tex"));
        writeFile(file, "one\ntwo\nthree\n");
        TMDIChild *window = qobject_cast<TMDIChild *>(documents_->CreateMDIChild(file));
        QVERIFY(window);
        window->MainEdit->setCaretRow(3);

        writeFile(file, "one\ntwo\nthree, changed\nfour\n");
        QTRY_COMPARE(window->MainEdit->text(), QStringLiteral("one\ntwo\nthree, changed\nfour\n"));
        QCOMPARE(window->MainEdit->caretRow(), 3);
        QVERIFY(!window->isModified());
        QVERIFY(questions_.isEmpty());

        window->MainEdit->setText(QStringLiteral("mine\n"));
        answers_ = { A::No };
        writeFile(file, "theirs, first\n");
        QTRY_COMPARE(questions_.size(), 1);
        QCOMPARE(window->MainEdit->text(), QStringLiteral("mine\n"));
        QVERIFY(window->isModified());

        answers_ = { A::No };
        QVERIFY(!documents_->SaveDocument(window));
        QCOMPARE(questions_.size(), 2);
        QCOMPARE(readAll(file), QByteArray("theirs, first\n"));
        answers_ = { A::Yes };
        QVERIFY(documents_->SaveDocument(window));
        QCOMPARE(readAll(file), QByteArray("mine\n"));
        QVERIFY(!window->isModified());

        // Saved again and again: no question, no reading back.
        for (const char *text : { "a\n", "bb\n", "ccc\n" }) {
            window->MainEdit->setText(QString::fromLatin1(text));
            QVERIFY(documents_->SaveDocument(window));
        }
        QTest::qWait(3 * FileWatch::settleMs);
        QCOMPARE(questions_.size(), 3);
        QCOMPARE(window->MainEdit->text(), QStringLiteral("ccc\n"));

        window->MainEdit->setText(QStringLiteral("mine again\n"));
        answers_ = { A::Yes };
        writeFile(file, "theirs, second\n");
        QTRY_COMPARE(window->MainEdit->text(), QStringLiteral("theirs, second\n"));
        QCOMPARE(questions_.size(), 4);
        QVERIFY(!window->isModified());
        QVERIFY(errors_.isEmpty());
    }

    // The unsaved text of a modified document is kept in a recovery file
    // shortly after the edit, and the file goes once the text is saved or
    // dropped. What a program that did not end left behind is found by the
    // next one, and restored as a modified document.
    void recovery()
    {
        using A = DocumentManager::Dialogs::Answer;
        const QString folder = path(QStringLiteral("recovery"));
        RecoveryKeeper keeper(folder);
        keeper.setDelay(50);
        documents_->setRecovery(&keeper);
        const auto keptFiles = [&] {
            keeper.waitForWrites();
            return QDir(folder).entryList({ QStringLiteral("*.recovery") }, QDir::Files);
        };

        const QString file = path(QStringLiteral("r.tex"));
        writeFile(file, "saved\n");
        TMDIChild *named = qobject_cast<TMDIChild *>(documents_->CreateMDIChild(file));
        documents_->NewDocument();
        TMDIChild *untitled = active();
        QVERIFY(named && untitled);
        named->MainEdit->setText(QStringLiteral("edited\n"));
        untitled->MainEdit->setText(QStringLiteral("new text\n"));
        QTRY_COMPARE(keptFiles().size(), 2);
        // This program's own files are not left over.
        QVERIFY(RecoveryKeeper::leftOver(folder).isEmpty());

        QVERIFY(documents_->SaveDocument(named));
        QTRY_COMPARE(keptFiles().size(), 1);
        answers_ = { A::No };
        QCOMPARE(documents_->closeDocument(untitled), CloseOutcome::Closed);
        QTRY_COMPARE(keptFiles().size(), 0);

        // Left by a program that is gone: its session's lock is free.
        writeFile(folder + QStringLiteral("/1_1-1.recovery"), RecoveryKeeper::encode(file, "lost edits\n"));
        const QString gone = path(QStringLiteral("gone %\n.tex"));
        writeFile(folder + QStringLiteral("/1_1-2.recovery"), RecoveryKeeper::encode(gone, "orphan\n"));
        writeFile(folder + QStringLiteral("/1_1-3.recovery"), "not a recovery file");
        // A program killed with nothing to keep left only its lock.
        const QString staleLock = folder + QStringLiteral("/2_2.lock");
        writeFile(staleLock, "999999999\nTavrel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        const QList<RecoveredDocument> left = RecoveryKeeper::leftOver(folder);
        QVERIFY(!QFile::exists(staleLock));
        QCOMPARE(left.size(), 2);
        QSet<QString> paths;
        for (const RecoveredDocument &recovered : left)
            paths.insert(recovered.path);
        QCOMPARE(paths, (QSet<QString> { file, gone }));

        for (const RecoveredDocument &recovered : left) {
            auto *window = qobject_cast<TMDIChild *>(documents_->restoreRecovered(recovered));
            QVERIFY(window);
            QVERIFY(window->isModified());
            QVERIFY(!QFile::exists(recovered.recoveryFile));
            if (recovered.path == file) {
                QCOMPARE(window, named); // the open window takes the text
                QCOMPARE(window->MainEdit->text(), QStringLiteral("lost edits\n"));
                QCOMPARE(readAll(file), QByteArray("edited\n"));
            } else {
                QVERIFY(window->document()->isUntitled());
                QCOMPARE(window->MainEdit->text(), QStringLiteral("orphan\n"));
            }
        }
        documents_->setRecovery(nullptr);
    }

#ifdef Q_OS_UNIX
    // A save that fails part-way (here a file size limit stands in for a
    // full disk) keeps the file, the old backup and the document's state;
    // the next save that succeeds makes the new backup.
    void failedSaveKeepsTheOldBackup()
    {
        const QString file = path(QStringLiteral("b.tex"));
        const QString backup = Document::backupName(file);
        writeFile(file, "version 2\n");
        writeFile(backup, "version 1\n");
        host_->opts.backups = true;
        TMDIChild *window = qobject_cast<TMDIChild *>(documents_->CreateMDIChild(file));
        QVERIFY(window);
        window->MainEdit->setText(QString(64 * 1024, QLatin1Char('x')));

        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved = documents_->SaveDocument(window);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);

        QVERIFY(!saved);
        QCOMPARE(errors_.size(), 1);
        QVERIFY(window->isModified());
        QCOMPARE(readAll(file), QByteArray("version 2\n"));
        QCOMPARE(readAll(backup), QByteArray("version 1\n"));
        QVERIFY(!QFile::exists(backup + QLatin1Char('~')));

        QVERIFY(documents_->SaveDocument(window));
        QCOMPARE(readAll(backup), QByteArray("version 2\n"));
        QCOMPARE(readAll(file).size(), 64 * 1024);
    }
#endif
};

QTEST_MAIN(DocumentManagerTest)
#include "tst_documentmanager.moc"
