// The main window's start and close, the hand-over rule and inverse search.
#include "MainWindowFixture.h"
#include "app/ForwardedCommandLine.h"
#include "app/HelpWindow.h"
#include "app/TMainForm.h"
#include "app/UserSymbolToolbar.h"
#include "app/WorkplacePane.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "editor/DocumentManager.h"
#include "workplace/WorkplaceTreeView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// Each test makes its own main window, or none.
class MainFormTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    // A value as the file holds it.
    static QString storedText(const char *key)
    {
        return SettingsStore().read(Setting<QString> { QLatin1String(key), QString() });
    }

    static QString logText()
    {
        QFile log(TLog::instance().fileName());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private Q_SLOTS:
    void init() { newUser(); }

    void cleanup() { tearDown(); }

    void startAndCloseWriteTheWindowState()
    {
        SettingsStore store;
        store.write(Settings::debug, true);
        store.write(Settings::OpenFile, { QStringLiteral("/gone/a.tex"), QStringLiteral("/gone/b.tex") });
        QString programDir;
        QString userDir;
        {
            TMainForm form({});
            QVERIFY(form.creationError().isEmpty());
            programDir = form.programDir();
            userDir = form.userDir();
            form.createDialogs(nullptr);
            form.show();
            QTRY_VERIFY(!TMainForm::firstTime());
            form.move(15, 25);
            form.resize(812, 533);
            // The window state is written in one operation on the store.
            const int before = SettingsStore::operationCount();
            QVERIFY(form.close());
            QCOMPARE(SettingsStore::operationCount() - before, 1);
        }
        QCOMPARE(store.read(Settings::Left, -1), 15);
        QCOMPARE(store.read(Settings::Top, -1), 25);
        QCOMPARE(store.read(Settings::Width, -1), 812);
        QCOMPARE(store.read(Settings::Height, -1), 533);
        QCOMPARE(storedText("Maximized"), QStringLiteral("0"));
        QCOMPARE(storedText("ShowTips"), QStringLiteral("0"));
        QCOMPARE(storedText("checkTex"), QStringLiteral("1"));
        QCOMPARE(storedText("btnWordWrap"), QStringLiteral("1"));
        QCOMPARE(storedText("LastDir"), QString()); // no folder used yet: dialogs start at home
        QCOMPARE(storedText("Path"), programDir);
        // No document was open at close, so the old list is hidden.
        QVERIFY(store.read(Settings::OpenFile).isEmpty());
        QCOMPARE(storedText("OpenFile2"), QStringLiteral("/gone/b.tex"));
        // The debug switch is written back at destruction.
        QCOMPARE(storedText("debug"), QStringLiteral("1"));
        QVERIFY(QFile::exists(userDir + QStringLiteral("/Toolbars.dat")));
        QVERIFY(QFile::exists(userDir + QStringLiteral("/TEMPLATE/Demo.tex")));
        QVERIFY(QFile::exists(userDir + QStringLiteral("/KEYWORDS.TXT")));

        QVERIFY(TLog::instance().fileName().isEmpty()); // the log closed with the window
        QFile file(userDir + QStringLiteral("/Tavrel.log"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(file.readAll());
        for (const char *step : { "] MainForm.FormCreate", "] MainForm.FormActivate(FirstTime=True)",
                 "]   Copying Keywords.txt from ", "] Finished." })
            QVERIFY2(lines.contains(QLatin1String(step)), step);
    }

    void startingKeepsTheUsersOwnFiles()
    {
        const QString userDir = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrel");
        QDir().mkpath(userDir);
        QFile own(userDir + QStringLiteral("/SCuts.txt"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("mine");
        own.close();
        {
            TMainForm form({});
        }
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("mine"));
    }

    void handOverNeedsATitleLongerThanTheApplicationTitle()
    {
        TMainForm form({});
        form.createDialogs(nullptr);
        const QString text = ForwardedCommandLine::build({ QStringLiteral("-l"), QStringLiteral("3") });
        QVERIFY(!form.takeHandOver(text));
        form.setWindowTitle(QStringLiteral("Tavrel XP - [a.tex]"));
        QVERIFY(form.takeHandOver(text));
    }

    // Help > Documentation needs no browser: the manual opens in the
    // program's own help window.
    void theManualOpensInTheHelpWindow()
    {
        startForm();
        form_->action(ActionIds::HelpDoc)->trigger();
        auto *help = form_->findChild<HelpWindow *>(QStringLiteral("HelpWindow"));
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(help->browser()->source().toLocalFile().endsWith(QStringLiteral("/Documentation/Tavrel.html")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Tavrel User Guide"));
        QVERIFY(help->browser()->toPlainText().size() > 100);
    }

    void inverseSearchLogsFileAndLine()
    {
        SettingsStore().write(Settings::debug, true);
        TMainForm form({});
        form.createDialogs(nullptr);
        QStringList errors;
        form.documents()->dialogs().error = [&errors](const QString &text) { errors << text; };
        form.InverseSearch(ForwardedCommandLine::build(
            { QStringLiteral("-1"), QStringLiteral("-f"), QStringLiteral("/tmp/a b.tex"), QStringLiteral("-l"),
                QStringLiteral("x12y") }));
        const QString log = logText();
        for (const char *line : { "] Inverse Search Start\n", "]   -f = /tmp/a b.tex\n", "]   -l = 12\n",
                 "]   Opening File /tmp/a b.tex\n", "] Inverse Search end\n" })
            QVERIFY2(log.contains(QLatin1String(line)), line);
        QVERIFY(!log.contains(QLatin1String("-1")));
        // The file does not exist: the ordinary open reports it.
        QCOMPARE(errors, QStringList { QStringLiteral("File /tmp/a b.tex does not exist.") });
    }

    void workplacePaneRemembersItsWidthAndHidesItself()
    {
        TMainForm form({});
        form.createDialogs(nullptr);
        form.resize(900, 600);
        form.show();
        QTRY_VERIFY(!TMainForm::firstTime());
        WorkplacePane *pane = form.workplacePane();
        QAction *workplace = form.action(ActionIds::ShowStructure);
        pane->setRememberedWidth(170);
        pane->setShown(true);
        QCOMPARE(pane->clientWidth(), 170);

        workplace->trigger(); // unchecked: the pane goes, its width is kept
        QVERIFY(!workplace->isChecked());
        QCOMPARE(pane->clientWidth(), 0);
        workplace->trigger();
        QCOMPARE(pane->clientWidth(), 170);

        // Dragged shut by the user: "&Workplace" follows.
        auto *splitter = form.findChild<QSplitter *>(QStringLiteral("Splitter1"));
        splitter->setSizes({ 0, 900 });
        Q_EMIT splitter->splitterMoved(0, 1);
        QVERIFY(!workplace->isChecked());
        splitter->setSizes({ 170, 730 });
        Q_EMIT splitter->splitterMoved(170, 1);
        QVERIFY(workplace->isChecked());

        // Auto-hide parks all but 10 pixels at the left border; the mouse
        // over it brings it out, and leaving it parks it again.
        form.action(ActionIds::AutoHideStructure)->trigger();
        QVERIFY(pane->autoHide());
        QCOMPARE(pane->x(), 10 - pane->width());
        QTest::mouseMove(pane->TreeView1()->viewport(), QPoint(2, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 10), QPointF(2, 10), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(pane, &move);
        QVERIFY(pane->poppedOut());
        QCOMPARE(pane->x(), 0);
        QCursor::setPos(form.mapToGlobal(QPoint(800, 300)));
        QTRY_VERIFY_WITH_TIMEOUT(!pane->poppedOut(), 2000);
        QCOMPARE(pane->x(), 10 - pane->width());
        form.close();
    }

    void userSymbolsAreCutToTwelvePixelsInTwoRows()
    {
        QTemporaryDir shipped;
        QTemporaryDir own;
        const char *names[] = { "Alpha.BMP", "beta.bmp", "gamma.bmp", "delta.bmp", "broken.bmp" };
        for (const char *name : names) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(Qt::white);
            if (QByteArray(name) == "broken.bmp")
                QFile(shipped.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
            else
                QVERIFY(image.save(shipped.filePath(QLatin1String(name)), "BMP"));
        }
        QImage mine(12, 12, QImage::Format_RGB32);
        mine.fill(Qt::red);
        QVERIFY(mine.save(own.filePath(QStringLiteral("euro.bmp")), "BMP"));

        UserSymbolToolbar toolbar;
        toolbar.load({ shipped.path(), own.path() });
        const QList<QToolButton *> buttons = toolbar.findChildren<QToolButton *>(
            QRegularExpression(QStringLiteral("^btnUser")));
        QStringList hints;
        for (QToolButton *button : buttons) {
            hints << button->toolTip();
            QCOMPARE(button->iconSize(), QSize(12, 12));
        }
        QCOMPARE(hints, (QStringList { "\\alpha", "\\beta", "\\delta", "\\euro", "\\gamma" }));
        // Five buttons: the one at index (5-1)/2+1 = 3 ends the first row.
        auto *grid = toolbar.findChild<QGridLayout *>();
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(buttons.at(3)), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, 0);
        grid->getItemPosition(grid->indexOf(buttons.at(4)), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, 1);
    }

    // A black-on-white symbol becomes ink that reads on a dark toolbar too:
    // no light halo where the glyph's grey edge was; a coloured picture
    // keeps its colours, its corner colour made transparent.
    void userBitmapsAreDrawnInTheInk()
    {
        QImage glyph(12, 12, QImage::Format_RGB32);
        glyph.fill(Qt::white);
        glyph.setPixel(5, 5, qRgb(0, 0, 0));
        glyph.setPixel(6, 5, qRgb(128, 128, 128));
        const QColor ink(230, 230, 230);
        const QImage inked = UserSymbolToolbar::bitmapPicture(glyph, ink).toImage();
        QCOMPARE(inked.pixelColor(5, 5), ink);
        QCOMPARE(inked.pixelColor(6, 5).alpha(), (255 - 128) * 255 / 255);
        QVERIFY(qAbs(inked.pixelColor(6, 5).red() - ink.red()) <= 1); // stored premultiplied
        QCOMPARE(inked.pixelColor(0, 0).alpha(), 0);

        QImage coloured = glyph;
        coloured.setPixel(7, 7, qRgb(200, 0, 0));
        const QImage kept = UserSymbolToolbar::bitmapPicture(coloured, ink).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(kept.pixelColor(7, 7), QColor(200, 0, 0));
        QCOMPARE(kept.pixelColor(5, 5), QColor(0, 0, 0));
        QCOMPARE(kept.pixelColor(0, 0).alpha(), 0);
    }
};

QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"
