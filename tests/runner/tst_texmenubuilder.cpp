// The program list's actions in the TeX menu, the toolbar and the hidden
// holder whose shortcuts work while another widget has the focus.
#include "TestEnvironment.h"
#include "runner/ProgramList.h"
#include "runner/TeXMenuBuilder.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// init builds a fresh window holding an editor, a menu, a toolbar, a builder with icons loaded and
// a three-entry program list for every test function. cleanup destroys them all again.
class TeXMenuBuilderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(env_.isValid(), qPrintable(env_.error())); }

    void init()
    {
        window_ = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window_.get());
        editor_ = new QLineEdit(window_.get());
        layout->addWidget(editor_);
        menu_ = new QMenu(QStringLiteral("&TeX"), window_.get());
        toolbar_ = new QToolBar(window_.get());
        builder_ = std::make_unique<TeXMenuBuilder>(menu_, toolbar_, window_.get());
        // Loads the icon files from the source tree's data folder; the first test expects 27 of
        // them.
        builder_->loadIcons(ProgramIconFiles(QStringLiteral(TAVREL_SOURCE_DIR "/data")));

        list_ = ProgramList();
        // F1 + 4 must become F5, Ctrl|Alt|'B' must become Ctrl+Alt+B, and 0 must give no shortcut.
        // Icon 99 is beyond the loaded icons, so that entry gets none.
        const struct {
            const char *caption;
            quint16 key;
            int icon;
        } entries[] = {
            { "PDFLaTeX", ShortcutCode::KeyF1 + 4, 20 },
            { "&BibTeX", ShortcutCode::Ctrl | ShortcutCode::Alt | 'B', 5 },
            { "Plain", 0, 99 },
        };
        for (const auto &e : entries) {
            // add() returns the index that entry() takes. The first entry holds actions[0] under
            // index 1, so these indices start at 1.
            TCustomEntry &entry = list_.entry(list_.add());
            entry.Caption = QLatin1String(e.caption);
            entry.ShortCut = e.key;
            entry.Icon = e.icon;
        }
    }

    // The builder goes first, while the menu and toolbar it was given, which the window owns,
    // still exist.
    void cleanup()
    {
        builder_.reset();
        window_.reset();
    }

    void actionsCarryTheEntriesAndFillMenuAndToolbar()
    {
        QCOMPARE(builder_->icons().size(), 27);
        const QList<QAction *> actions = builder_->BuildProgramActions(list_);
        builder_->BuildTeXMenu(false);

        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[1]->text(), QStringLiteral("&BibTeX"));
        QCOMPARE(actions[1]->toolTip(), QStringLiteral("&BibTeX"));
        // The category property carries the menu's title, including its '&'.
        QCOMPARE(actions[1]->property("category").toString(), QStringLiteral("&TeX"));
        // The action's data is the entry's index. Triggering the action emits programChosen with
        // that same index.
        QCOMPARE(actions[1]->data().toInt(), 2);
        QCOMPARE(actions[0]->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(actions[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B));
        QVERIFY(actions[2]->shortcut().isEmpty());
        QVERIFY(!actions[0]->icon().isNull());
        QVERIFY(actions[2]->icon().isNull()); // icon index out of range
        // The entry's Action field points back at the action made for it.
        QCOMPARE(list_.entry(1).Action.data(), actions[0]);

        QCOMPARE(menu_->actions(), actions);
        QCOMPARE(toolbar_->actions(), actions);
        // The actions are also added to the window, which is what lets their shortcuts fire from a
        // child that has the focus.
        QVERIFY(window_->actions().contains(actions[2]));
        // The object name is "mnuTeX" followed by the caption without its '&'.
        QCOMPARE(actions[1]->objectName(), QStringLiteral("mnuTeXBibTeX"));
        QCOMPARE(window_->findChild<QAction *>(QStringLiteral("mnuTeXBibTeX")), actions[1]);
        // BuildTeXMenu(false) shows icons only; BuildTeXMenu(true) puts the text beside the icon.
        QCOMPARE(toolbar_->toolButtonStyle(), Qt::ToolButtonIconOnly);

        QSignalSpy chosen(builder_.get(), &TeXMenuBuilder::programChosen);
        actions[1]->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 2);
    }

    // Building again deletes the previous actions, so a QPointer to one of them becomes null.
    // "Plain" keeps data 3 after the two entries before it are removed, so the number is not its
    // position in the list. An empty list leaves an empty menu.
    void rebuildingReplacesTheActions()
    {
        const QList<QAction *> first = builder_->BuildProgramActions(list_);
        builder_->BuildTeXMenu(true);
        const QPointer<QAction> old = first[0];
        list_.removeAt(0);
        list_.removeAt(0);

        const QList<QAction *> second = builder_->BuildProgramActions(list_);
        builder_->BuildTeXMenu(true);

        QVERIFY(old.isNull());
        QCOMPARE(second.size(), 1);
        QCOMPARE(menu_->actions(), second);
        QCOMPARE(toolbar_->actions(), second);
        QCOMPARE(second[0]->data().toInt(), 3);
        QCOMPARE(toolbar_->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

        list_.removeAt(0);
        builder_->BuildProgramActions(list_);
        builder_->BuildTeXMenu(true);
        QVERIFY(menu_->isEmpty());
    }

    // Key events reach the shortcuts only in an active window, so the test waits for activation
    // before giving the editor the focus.
    void shortcutWorksWhileTheEditorHasTheFocus()
    {
        builder_->BuildProgramActions(list_);
        builder_->BuildTeXMenu(false);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        editor_->setFocus();

        QSignalSpy chosen(builder_.get(), &TeXMenuBuilder::programChosen);
        QTest::keyClick(editor_, Qt::Key_F5);
        QTest::keyClick(editor_, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(0).first().toInt(), 1);
        QCOMPARE(chosen.at(1).first().toInt(), 2);
    }

    // The file that is not a bitmap is skipped, leaving one icon. The colour of the top-left pixel
    // (magenta) becomes transparent, while the black centre stays opaque. An index past the end
    // gives a null icon.
    void iconsSkipBrokenFilesAndMaskTheTopLeftColour()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        image.setPixel(8, 8, qRgb(0, 0, 0));
        QVERIFY(image.save(dir.filePath(QStringLiteral("b.bmp")), "BMP"));
        QFile broken(dir.filePath(QStringLiteral("a.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a bitmap");
        broken.close();

        builder_->loadIcons({ broken.fileName(), dir.filePath(QStringLiteral("b.bmp")) });

        QCOMPARE(builder_->icons().size(), 1);
        const QImage shown = builder_->icon(0).pixmap(16, 16).toImage();
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(shown.pixel(8, 8)), 255);
        QVERIFY(builder_->icon(1).isNull());
    }

private:
    // Made when the test object is constructed, before initTestCase checks it, so HOME and the XDG
    // folders are already private for every test.
    TestEnvironment env_;
    std::unique_ptr<QWidget> window_;
    QLineEdit *editor_ = nullptr;
    QMenu *menu_ = nullptr;
    QToolBar *toolbar_ = nullptr;
    std::unique_ptr<TeXMenuBuilder> builder_;
    ProgramList list_;
};

QTEST_MAIN(TeXMenuBuilderTest)
#include "tst_texmenubuilder.moc"
