// Every way a document window is closed, when the save that its "Save %s ?"
// asked for fails: the close stops at that window, which keeps its text and
// its changes, and the failure is reported once. Each path also once with
// the save succeeding, to show that the close still happens.
#include "MainWindowFixture.h"
#include "app/ErrorReport.h"
#include "app/TApplication.h"
#include "app/TMainForm.h"
#include "app/TfrmExtendedError.h"
#include "app/WorkplacePane.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/RecoveryKeeper.h"
#include "editor/TMDIChild.h"
#include "workplace/Workplace.h"
#include "workplace/WorkplaceTreeView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include <stdexcept>

namespace {

enum class Path {
    FileClose,
    CloseAll,
    Exit,
    CloseProject,
    ReportRestart,
    ReportExit,
    SessionEnd
};
// What cannot be written: nothing, the folder of bad.tex (removed after it
// was loaded, which stops a write even for root), or the project file's.
enum class Failure {
    None,
    Document,
    ProjectFile
};

// Stands in for the session manager.
struct FakeSession : SessionEnd {
    bool interaction = true;
    int released = 0;
    int cancelled = 0;
    bool allowsInteraction() override { return interaction; }
    void release() override { ++released; }
    void cancel() override { ++cancelled; }
};

// An error that no code catches, so that it reaches the error report.
class ThrowingWidget : public QWidget {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("boom");
        return QWidget::event(event);
    }
};

} // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Failure)

class ClosePathsTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QStringList endings_;

    QString path(const QString &name) const { return home() + QLatin1Char('/') + name; }

    WorkplaceNode *project(const QString &caption) const
    {
        for (const auto &child : workplace()->root()->children())
            if (child->caption == caption)
                return child.get();
        return nullptr;
    }
    QString saveQuestion(const QString &name) const { return QStringLiteral("Save %1 ?").arg(path(name)); }

private Q_SLOTS:
    void init()
    {
        // Every question is answered Yes; every message is collected.
        newUser();
        startForm();
        endings_.clear();
        ErrorReport::instance().setEnder(
            [this](bool restart) { endings_ << (restart ? QStringLiteral("restart") : QStringLiteral("exit")); });
    }

    void cleanup() { tearDown(); }

    void closeStopsAtAFailedSave_data()
    {
        QTest::addColumn<Path>("closePath");
        QTest::addColumn<Failure>("failure");
        // Windows are opened in the order first, mate, bad, last; mate and
        // bad belong to the project "Thesis", the others to projects of
        // their own. Each path closes them in its own order:
        QTest::addColumn<QStringList>("closedBefore"); // closed before bad.tex
        QTest::addColumn<QStringList>("after"); // left alone when bad.tex stays
        const QStringList none;
        const QStringList all { QStringLiteral("first.tex"), QStringLiteral("mate.tex"), QStringLiteral("last.tex") };
        const QStringList windowOrder { QStringLiteral("first.tex"), QStringLiteral("mate.tex") };
        const QStringList afterInWindowOrder { QStringLiteral("last.tex") };
        struct PathRow {
            const char *name;
            Path path;
            QStringList before;
            QStringList after;
            bool projectFile; // the path saves the changed project
        };
        const PathRow paths[] = {
            // Only the active window, bad.tex.
            { "file close", Path::FileClose, none, all, false },
            // Projects last first; in Thesis, mate.tex (sorted after bad.tex) first.
            { "close all", Path::CloseAll, { QStringLiteral("last.tex"), QStringLiteral("mate.tex") },
                { QStringLiteral("first.tex") }, false },
            // Windows last in window order (the first opened) first, then the projects.
            { "exit", Path::Exit, windowOrder, afterInWindowOrder, true },
            { "close project", Path::CloseProject, { QStringLiteral("mate.tex") },
                { QStringLiteral("first.tex"), QStringLiteral("last.tex") }, true },
            { "error report restart", Path::ReportRestart, windowOrder, afterInWindowOrder, false },
            { "error report exit", Path::ReportExit, windowOrder, afterInWindowOrder, false },
            { "session end", Path::SessionEnd, windowOrder, afterInWindowOrder, true },
        };
        for (const PathRow &row : paths) {
            QTest::addRow("%s, bad.tex cannot be written", row.name)
                << row.path << Failure::Document << row.before << row.after;
            if (row.projectFile)
                QTest::addRow("%s, the project file cannot be written", row.name)
                    << row.path << Failure::ProjectFile << QStringList() << QStringList();
            QTest::addRow("%s, everything is written", row.name) << row.path << Failure::None << QStringList()
                                                                 << QStringList();
        }
    }

    void closeStopsAtAFailedSave()
    {
        QFETCH(Path, closePath);
        QFETCH(Failure, failure);
        QFETCH(QStringList, closedBefore);
        QFETCH(QStringList, after);

        // A saved project "Thesis" with bad.tex and mate.tex, changed since.
        writeFile(path(QStringLiteral("first.tex")), "first\n");
        writeFile(path(QStringLiteral("mate.tex")), "mate\n");
        writeFile(path(QStringLiteral("bad/bad.tex")), "bad\n");
        writeFile(path(QStringLiteral("last.tex")), "last\n");
        const QString projectFile = path(QStringLiteral("proj/thesis.tvp"));
        writeFile(projectFile, ("Thesis\r\n" + path(QStringLiteral("bad/bad.tex")) + "\r\n***\r\n" + path(QStringLiteral("mate.tex")) + "\r\n***\r\n***\r\n").toUtf8());
        docs()->CreateMDIChild(path(QStringLiteral("first.tex")));
        docs()->CreateMDIChild(projectFile);
        const QStringList names { QStringLiteral("first.tex"), QStringLiteral("mate.tex"), QStringLiteral("bad.tex"),
            QStringLiteral("last.tex") };
        QMap<QString, QPointer<TMDIChild>> windows;
        QMap<QString, QString> files;
        for (const QString &name : names) {
            files[name] = path(name == QLatin1String("bad.tex") ? QStringLiteral("bad/bad.tex") : name);
            windows[name] = qobject_cast<TMDIChild *>(docs()->CreateMDIChild(files[name]));
            QVERIFY(windows[name]);
            windows[name]->MainEdit->setText(QStringLiteral("edited ") + name + QLatin1Char('\n'));
        }
        WorkplaceNode *thesis = project(QStringLiteral("Thesis"));
        QVERIFY(thesis);
        QCOMPARE(windows[QStringLiteral("bad.tex")]->node()->parent(), thesis);
        thesis->data.Modified = true;
        if (failure == Failure::Document)
            QVERIFY(QDir(path(QStringLiteral("bad"))).removeRecursively());
        if (failure == Failure::ProjectFile)
            QVERIFY(QDir(path(QStringLiteral("proj"))).removeRecursively());

        FakeSession session;
        ThrowingWidget thrower;
        switch (closePath) {
        case Path::FileClose:
            docs()->activateDocument(windows[QStringLiteral("bad.tex")]);
            form_->action(ActionIds::FileClose)->trigger();
            break;
        case Path::CloseAll:
            form_->action(ActionIds::FileCloseAll)->trigger();
            break;
        case Path::Exit:
            QCOMPARE(form_->close(), failure == Failure::None);
            break;
        case Path::CloseProject:
            form_->workplacePane()->TreeView1()->selectNode(thesis);
            form_->action(ActionIds::ProjectClose)->trigger();
            break;
        case Path::ReportRestart:
        case Path::ReportExit: {
            // The report's own dialog, its button pressed.
            const char *button = closePath == Path::ReportRestart ? "btnRestart" : "btnExit";
            ErrorReport::instance().setChooser([button](const QString &message, const QString &fileLine) {
                TfrmExtendedError dialog(message, fileLine);
                QTimer::singleShot(0, &dialog,
                    [&dialog, button] { dialog.findChild<QPushButton *>(QLatin1String(button))->click(); });
                return dialog.ask();
            });
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
            break;
        }
        case Path::SessionEnd:
            form_->commitData(session);
            break;
        }

        if (failure == Failure::None) {
            QCOMPARE(errors_, QStringList());
            QVERIFY(!docs()->FindDocument(files[QStringLiteral("bad.tex")]));
            QCOMPARE(readFile(files[QStringLiteral("bad.tex")]), QByteArray("edited bad.tex\n"));
            if (closePath == Path::CloseProject)
                QVERIFY(!project(QStringLiteral("Thesis")));
            if (closePath == Path::Exit)
                QVERIFY(!form_->isVisible());
            if (closePath == Path::ReportRestart)
                QCOMPARE(endings_, QStringList { QStringLiteral("restart") });
            if (closePath == Path::ReportExit)
                QCOMPARE(endings_, QStringList { QStringLiteral("exit") });
            if (closePath == Path::SessionEnd) {
                QCOMPARE(session.cancelled, 0);
                QCOMPARE(session.released, 1);
                QCOMPARE(docs()->documents().size(), 0);
                QCOMPARE(form_->documentTabs()->count(), 0);
                QVERIFY(readFile(projectFile).startsWith("Thesis\r\n"));
                // The quit that follows closes without a second round.
                const QStringList reopen = SettingsStore().read(Settings::OpenFile);
                QVERIFY(reopen.contains(files[QStringLiteral("bad.tex")]));
                const qsizetype asked = questions_.size();
                QVERIFY(form_->close());
                QCOMPARE(questions_.size(), asked);
                QCOMPARE(SettingsStore().read(Settings::OpenFile), reopen);
            }
            return;
        }

        // Exactly one message, and it names what failed.
        QCOMPARE(errors_.size(), 1);
        const QString failed = failure == Failure::Document ? files[QStringLiteral("bad.tex")] : projectFile;
        QVERIFY2(errors_.first().startsWith(QStringLiteral("Error writing")) && errors_.first().contains(failed),
            qPrintable(errors_.first()));
        QVERIFY2(errors_.first().contains(QStringLiteral("stays open with its changes")), qPrintable(errors_.first()));

        // The program goes on with its main window.
        QVERIFY(form_->isVisible());
        QVERIFY(!form_->closing());
        QCOMPARE(endings_, QStringList());
        if (closePath == Path::SessionEnd)
            QCOMPARE(session.cancelled, 1);

        if (failure == Failure::Document) {
            // bad.tex stays with its text, its changes and its place.
            TMDIChild *bad = windows[QStringLiteral("bad.tex")];
            QVERIFY(bad);
            QCOMPARE(docs()->FindDocument(files[QStringLiteral("bad.tex")]), bad);
            QCOMPARE(bad->MainEdit->text(), QStringLiteral("edited bad.tex\n"));
            QVERIFY(bad->MainEdit->isModified());
            QVERIFY(bad->isModified());
            QVERIFY(bad->node());
            QCOMPARE(Workplace::ProjectOf(bad->node())->caption, QStringLiteral("Thesis"));
            QCOMPARE(questions_.count(saveQuestion(QStringLiteral("bad/bad.tex"))), 1);
            // Those closed before it stay closed, saved; the rest were not asked.
            for (const QString &name : closedBefore) {
                QVERIFY2(!docs()->FindDocument(files[name]), qPrintable(name));
                QCOMPARE(readFile(files[name]), (QStringLiteral("edited ") + name + QLatin1Char('\n')).toUtf8());
            }
            for (const QString &name : after) {
                QVERIFY2(docs()->FindDocument(files[name]) == windows[name], qPrintable(name));
                QVERIFY(windows[name]->MainEdit->isModified());
                QVERIFY2(!questions_.contains(saveQuestion(name)), qPrintable(name));
            }
            QCOMPARE(docs()->documents().size(), 1 + after.size());
        } else {
            // The project file could not be written: the project stays with
            // its changes.
            if (closePath == Path::CloseProject) {
                // Its documents stay open, with their changes, not asked.
                for (const QString &name : { QStringLiteral("bad.tex"), QStringLiteral("mate.tex") }) {
                    QCOMPARE(docs()->FindDocument(files[name]), windows[name]);
                    QVERIFY(windows[name]->MainEdit->isModified());
                }
                QVERIFY(!questions_.contains(saveQuestion(QStringLiteral("bad/bad.tex"))));
            } else {
                // Exit and session end: the documents came first and closed.
                QCOMPARE(docs()->documents().size(), 0);
            }
        }
        QCOMPARE(project(QStringLiteral("Thesis")), thesis);
        if (closePath == Path::CloseProject && failure == Failure::Document) {
            // Its own file was written before its documents were closed.
            QVERIFY(!thesis->data.Modified);
            QVERIFY(readFile(projectFile).startsWith("Thesis\r\n"));
        } else {
            QVERIFY(thesis->data.Modified);
        }
        // The tab row shows exactly the open documents, each under its own tab.
        const QList<TMyForm *> open = docs()->documents();
        QCOMPARE(form_->documentTabs()->count(), open.size());
        for (TMyForm *window : open)
            QCOMPARE(form_->documentTabs()->tabText(window->tabIndex()), QFileInfo(window->MyFilename()).fileName());
    }

    // A session end that allows no questions asks none: the settings are
    // written, the unsaved text stays in its recovery file, and the next
    // start finds it there.
    void sessionEndWithoutQuestionsKeepsTheUnsavedText()
    {
        const QString file = path(QStringLiteral("kept.tex"));
        writeFile(file, "saved\n");
        QVERIFY(form_->CreateMDIChild(file));
        active()->MainEdit->setText(QStringLiteral("typed just before the end\n"));
        const QString folder = form_->recoveryFolder();
        QFile::remove(SettingsStore().fileName());

        FakeSession session;
        session.interaction = false;
        form_->commitData(session);
        QVERIFY(form_->close());
        form_.reset();

        QVERIFY(questions_.isEmpty());
        QCOMPARE(readFile(file), QByteArray("saved\n"));
        QVERIFY(readFile(SettingsStore().fileName()).contains("Width="));
        const QList<RecoveredDocument> left = RecoveryKeeper::leftOver(folder);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().path, file);
        QCOMPARE(left.first().utf8, QByteArray("typed just before the end\n"));
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    ClosePathsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_closepaths.moc"
