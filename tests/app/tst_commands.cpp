// The main window's commands through their registry: what a compile run
// disables and gives back, Undo after a save, the Project menu with any
// tree selection beside the tree's pop-up, Paste and the clipboard, the
// menus filled from lists, and the accelerators of every menu.
#include "MainWindowFixture.h"
#include "app/CommandRegistry.h"
#include "app/OutputPane.h"
#include "app/ShellCommands.h"
#include "app/TMainForm.h"
#include "app/ToolRunController.h"
#include "app/WorkplacePane.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "workplace/Workplace.h"
#include "workplace/WorkplaceNode.h"
#include "workplace/WorkplaceTreeView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

class CommandsTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString path(const QString &name) const { return home() + QStringLiteral("/book/") + name; }
    WorkplaceTreeView *tree() const { return form_->workplacePane()->TreeView1(); }

    // Searches the nodes below a start node for a caption, skipping the start node itself, and
    // returns nullptr when none matches; the callback given to walk returns whether a match has
    // been found so far.
    static WorkplaceNode *find(WorkplaceNode *below, const QString &caption)
    {
        WorkplaceNode *found = nullptr;
        below->walk([&](WorkplaceNode *n) {
            if (n != below && n->caption == caption)
                found = n;
            return found != nullptr;
        });
        return found;
    }
    // Lists the object names of the Project menu's visible, non-separator commands whose enabled
    // state equals wantEnabled, in menu order; a call with true and one with false together cover
    // every visible command.
    QStringList projectCommands(bool wantEnabled) const
    {
        QStringList names;
        for (QAction *action : form_->menu(ActionIds::MenuProject)->actions())
            if (action->isVisible() && !action->isSeparator() && action->isEnabled() == wantEnabled)
                names << action->objectName();
        return names;
    }

private Q_SLOTS:
    // Each test gets a new user and settings written before startForm, so the form reads them at
    // start. The only TeX program is "Write log", whose command at index 1 writes "Run." into the
    // document's %f.log through a shell.
    void init()
    {
        newUser();
        SettingsStore store;
        store.write(Settings::TeXProgsName, { QStringLiteral("Write log") });
        store.write(Settings::TeXProgsCommand.at(1), QStringLiteral("sh -c \"echo Run. > %f.log\""));
        // Struct.txt lists \chapter and \section with CRLF line ends; the tests later look for the
        // "Inside" section node below the file node.
        writeFile(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrel/Struct.txt"),
            "\\chapter\r\n\\section\r\n");
        writeFile(path(QStringLiteral("main.tex")),
            "\\documentclass{book}\n\\begin{document}\n\\chapter{One}\n\\section{Inside}\n\\end{document}\n");
        // Any question the document manager asks is answered No.
        documentAnswer_ = DocumentManager::Dialogs::No;
        startForm();
    }

    void cleanup()
    {
        // No test here expects a box with a message.
        const QStringList errors = errors_;
        // Tearing down before the comparison means the form is gone even when QCOMPARE fails and
        // returns early.
        tearDown();
        QCOMPARE(errors, QStringList());
    }

    void aRunDisablesTheCommandsAndItsEndGivesThemBack()
    {
        QVERIFY(form_->CreateMDIChild(path(QStringLiteral("main.tex"))));
        WorkplaceNode *file = active()->node();
        WorkplaceNode *project = Workplace::ProjectOf(file);
        // QTRY polls, because the section node is not there at once after the document opens.
        QTRY_VERIFY(find(file, QStringLiteral("Inside")));
        // The usual selection while typing: a section of the document.
        tree()->selectNode(find(file, QStringLiteral("Inside")));

        // Index 1 is the "Write log" entry written in init.
        form_->tools()->RunProgram(1);
        QVERIFY(form_->tools()->isRunning());
        // While the run lasts, no visible project command, none of the checked File commands and
        // no TeX program may be started.
        QVERIFY(projectCommands(true).isEmpty());
        for (const char *id : { ActionIds::FileNew, ActionIds::FileSaveAs, ActionIds::FileExit })
            QVERIFY2(!enabled(id), id);
        for (QAction *program : form_->menu(ActionIds::MenuTeX)->actions())
            QVERIFY(!program->isEnabled());
        // Waits up to 30 seconds for the shell command to end.
        QTRY_VERIFY_WITH_TIMEOUT(!form_->tools()->isRunning(), 30000);

        // ViewLog is expected to be enabled after the run, which wrote %f.log beside the document.
        for (const char *id :
            { ActionIds::FileNew, ActionIds::FileSaveAs, ActionIds::FileExit, ActionIds::ViewLog })
            QVERIFY2(enabled(id), id);
        for (QAction *program : form_->menu(ActionIds::MenuTeX)->actions())
            QVERIFY(program->isEnabled());
        QVERIFY(form_->menu(ActionIds::MenuTeX)->isEnabled());
        QVERIFY(!form_->menu(ActionIds::MenuMakro)->isEnabled()); // still without an entry

        // The project commands follow the selection as before the run.
        tree()->selectNode(project);
        // With the project selected, Save, Save As, Close, Cleanup and Add are enabled; with the
        // file selected, Cleanup gives way to Remove and Main; with the root, nothing is enabled.
        QCOMPARE(projectCommands(true),
            (QStringList { ActionIds::ProjectSave, ActionIds::ProjectSaveAs, ActionIds::ProjectClose,
                ActionIds::ProjectCleanup, ActionIds::ProjectAdd }));
        tree()->selectNode(file);
        QCOMPARE(projectCommands(true),
            (QStringList { ActionIds::ProjectSave, ActionIds::ProjectSaveAs, ActionIds::ProjectClose,
                ActionIds::ProjectAdd, ActionIds::ProjectRemove, ActionIds::ProjectMain }));
        tree()->selectNode(workplaceRoot());
        QVERIFY(projectCommands(true).isEmpty());
        tree()->selectNode(project);
        // Closing the only project leaves the workplace root with no children.
        form_->action(ActionIds::ProjectClose)->trigger();
        QCOMPARE(workplaceRoot()->childCount(), 0);
    }

    void undoStaysAfterASave()
    {
        QVERIFY(form_->CreateMDIChild(path(QStringLiteral("main.tex"))));
        const QString original = active()->MainEdit->text();
        active()->MainEdit->setText(QStringLiteral("changed\n"));
        // QTRY, since the Undo command follows the text change only after it has been processed.
        QTRY_VERIFY(enabled(ActionIds::EditUndo));
        // The save clears FileSave but keeps the undo history, both in the registry and on the
        // toolbar button.
        QVERIFY(docs()->SaveDocument(active()));
        QVERIFY(!enabled(ActionIds::FileSave));
        QVERIFY(enabled(ActionIds::EditUndo));
        auto *toolbar = form_->findChild<QToolBar *>(QStringLiteral("ToolbarMain"));
        QVERIFY(toolbar->widgetForAction(form_->action(ActionIds::EditUndo))->isEnabled());

        // One undo makes the document differ from the saved file again, so FileSave and Redo come
        // back.
        form_->action(ActionIds::EditUndo)->trigger();
        QVERIFY(active()->MainEdit->text() != QStringLiteral("changed\n"));
        QTRY_VERIFY(enabled(ActionIds::FileSave));
        QVERIFY(enabled(ActionIds::EditRedo));
        // Undoing everything restores the loaded text and then disables Undo, so loading the file
        // is not itself an undoable step.
        while (active()->MainEdit->canUndo())
            form_->action(ActionIds::EditUndo)->trigger();
        QCOMPARE(active()->MainEdit->text(), original);
        QTRY_VERIFY(!enabled(ActionIds::EditUndo));
    }

    void theProjectMenuHoldsItsCommandsWhateverTheTreeSelects()
    {
        QVERIFY(form_->CreateMDIChild(path(QStringLiteral("main.tex"))));
        WorkplaceNode *file = active()->node();
        QTRY_VERIFY(find(file, QStringLiteral("Inside")));
        WorkplaceNode *section = find(file, QStringLiteral("Inside"));
        WorkplaceNode *project = Workplace::ProjectOf(file);
        QMenu *popup = form_->findChild<QMenu *>(QStringLiteral("AdvPopupWorkplace"));
        // Selects a node, asks the tree for its pop-up at a fixed point on the form, and returns
        // the names of the pop-up's visible entries before hiding it again.
        const auto popupFor = [&](WorkplaceNode *node) {
            tree()->selectNode(node);
            Q_EMIT tree()->popupRequested(node, form_->mapToGlobal(QPoint(20, 20)));
            QStringList shown;
            for (QAction *action : popup->actions())
                if (action->isVisible())
                    shown << action->objectName();
            popup->hide();
            return shown;
        };
        // All nine project commands, in the Project menu's own order; the final comparison with
        // the root selected depends on that order.
        const QStringList all { ActionIds::ProjectSave, ActionIds::ProjectSaveAs, ActionIds::ProjectClose,
            ActionIds::ProjectCleanup, ActionIds::ProjectAdd, ActionIds::ProjectRemove,
            ActionIds::ProjectMain, ActionIds::ProjectNewBib, ActionIds::ProjectDelBib };
        // The pop-up shows only what fits the node: five commands for a project, Remove and Main
        // for a file, nothing for a section.
        QCOMPARE(popupFor(project),
            (QStringList { ActionIds::ProjectSave, ActionIds::ProjectSaveAs, ActionIds::ProjectClose,
                ActionIds::ProjectCleanup, ActionIds::ProjectAdd }));
        QCOMPARE(popupFor(file), (QStringList { ActionIds::ProjectRemove, ActionIds::ProjectMain }));
        QCOMPARE(popupFor(section), QStringList());

        // With the section selected (after a pop-up that showed nothing) the
        // menu holds everything; the commands act on its file and project.
        QStringList held = projectCommands(true) + projectCommands(false);
        // Both lists are sorted because enabled and disabled commands come back in two separate
        // lists.
        held.sort();
        QStringList sortedAll = all;
        sortedAll.sort();
        QCOMPARE(held, sortedAll);
        // With a section selected, only Cleanup, NewBib and DelBib stay disabled.
        QCOMPARE(projectCommands(false),
            (QStringList { ActionIds::ProjectCleanup, ActionIds::ProjectNewBib, ActionIds::ProjectDelBib }));
        // Main acts on the section's file, so main.tex becomes its own main file and the project
        // is marked modified.
        form_->action(ActionIds::ProjectMain)->trigger();
        QCOMPARE(form_->MainFileOf(path(QStringLiteral("main.tex"))), path(QStringLiteral("main.tex")));
        QVERIFY(project->data.Modified);

        // With the root selected, all nine commands stay visible but disabled.
        tree()->selectNode(workplaceRoot());
        QCOMPARE(projectCommands(false), all);
    }

    void pasteFollowsTheClipboard()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        // Clearing first gives a known empty clipboard before the document opens.
        clipboard->clear();
        QVERIFY(form_->CreateMDIChild(path(QStringLiteral("main.tex"))));
        QTRY_VERIFY(!enabled(ActionIds::EditPaste));
        // No other event: the clipboard's own signal must reach the command.
        clipboard->setText(QStringLiteral("pasted"));
        // A plain QVERIFY, without QTRY, so the command must already be updated when setText
        // returns.
        QVERIFY(enabled(ActionIds::EditPaste));
        clipboard->clear();
        QVERIFY(!enabled(ActionIds::EditPaste));
    }

    // The output pane closed with its "x" comes back from the View menu,
    // whose entry shows whether the pane is there.
    void theOutputPaneComesBackFromTheViewMenu()
    {
        // The View entry is expected to be checkable, enabled and unchecked while the pane starts
        // hidden.
        OutputPane *pane = form_->outputPane();
        QAction *entry = form_->action(ActionIds::ViewOutput);
        QVERIFY(entry->isCheckable() && entry->isEnabled());
        QVERIFY(!pane->isVisible() && !entry->isChecked());
        entry->trigger();
        QVERIFY(pane->isVisible() && entry->isChecked());
        Q_EMIT pane->hideRequested(); // its "x"
        QVERIFY(!pane->isVisible() && !entry->isChecked());
        entry->trigger();
        QVERIFY(pane->isVisible());
        // Showing the pane directly, not through the entry, must also check the entry.
        form_->showOutputPane();
        QVERIFY(entry->isChecked());
    }

    void listMenusFollowTheirListsAndProgramsAreCommands()
    {
        QMenu *reopen = form_->menu(ActionIds::MenuReopen);
        auto *dropDown = form_->findChild<QMenu *>(QStringLiteral("MenuReopen"));
        QVERIFY(!reopen->isEnabled());
        QVERIFY(!dropDown->isEnabled());
        form_->RegisterFile(path(QStringLiteral("main.tex")));
        QVERIFY(reopen->isEnabled());
        QVERIFY(dropDown->isEnabled());

        // The program is a command by its name and locked with the rest.
        QAction *program = form_->action("mnuTeXWritelog");
        QVERIFY(program);
        QCOMPARE(form_->menu(ActionIds::MenuTeX)->actions(), QList<QAction *> { program });
        QVERIFY(form_->menu(ActionIds::MenuTeX)->isEnabled());
        // Only the toolRunning flag of the context changes here, and that alone locks and unlocks
        // the program and the Reopen drop-down.
        form_->commands()->updateContext([](CommandContext &context) { context.toolRunning = true; });
        QVERIFY(!program->isEnabled());
        QVERIFY(!dropDown->isEnabled());
        form_->commands()->updateContext([](CommandContext &context) { context.toolRunning = false; });
        QVERIFY(program->isEnabled());
        QVERIFY(form_->menuBar()->isEnabled());
    }

    // A right click in a document opens the editor's menu; the program
    // actions also hang under its hidden "tex" item.
    void theEditorsContextMenuOffersTheEditCommands()
    {
        QVERIFY(form_->CreateMDIChild(path(QStringLiteral("main.tex"))));
        EditorAdapter *editor = active()->MainEdit;
        // Emitting the editor's signal stands in for the right click.
        Q_EMIT editor->customContextMenuRequested(QPoint(10, 10));
        QMenu *popup = form_->findChild<QMenu *>(QStringLiteral("PopupMenu2"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        QStringList shown;
        for (QAction *action : popup->actions())
            if (action->isVisible() && !action->isSeparator())
                shown << action->objectName();
        // The hidden "tex" item is left out because it is invisible; two visible entries with
        // empty object names close the list.
        QCOMPARE(shown, QStringList({ ActionIds::EditUndo, ActionIds::EditRedo, ActionIds::EditCut, ActionIds::EditCopy, ActionIds::EditPaste, ActionIds::EditSelectAll, ActionIds::EditFind, ActionIds::InsertCitation, ActionIds::InsertTeXCommand, ActionIds::LookupCommand, ActionIds::EditGotoLine, QString(), QString() }));
        // The bookmark submenus: ten entries each, by number.
        for (const char *id : { ActionIds::MenuDropBookmark, ActionIds::MenuGotoBookmark }) {
            auto *bookmarks = popup->findChild<QMenu *>(QLatin1String(id));
            QVERIFY(bookmarks);
            QCOMPARE(bookmarks->actions().size(), 10);
            // Each bookmark entry carries its number as data; for example entry 9 holds 9, and
            // entry 3 of the drop list reads "3  [Shift + Ctrl + 3]".
            QCOMPARE(bookmarks->actions().at(9)->data().toInt(), 9);
        }
        QCOMPARE(popup->findChild<QMenu *>(QLatin1String(ActionIds::MenuDropBookmark))->actions().at(3)->text(),
            QStringLiteral("3  [Shift + Ctrl + 3]"));
        popup->hide();
        auto *tex = popup->findChild<QMenu *>(QStringLiteral("texShortcuts"));
        // The program action found in the TeX menu also hangs under this invisible submenu.
        QVERIFY(tex && !tex->menuAction()->isVisible());
        QCOMPARE(tex->actions(), QList<QAction *> { form_->action("mnuTeXWritelog") });
    }

    // The format commands wrap the selection, or leave the caret between
    // empty braces; Underline wants a selection.
    void formatCommandsActOnTheActiveEditor()
    {
        QVERIFY(form_->CreateMDIChild(path(QStringLiteral("main.tex"))));
        EditorAdapter *editor = active()->MainEdit;
        editor->setText(QStringLiteral("x"));
        // Caret 1 is just after the "x".
        editor->setCaretPosition(1);
        form_->action(ActionIds::FormatBold)->trigger();
        QCOMPARE(editor->text(), QStringLiteral("x\\textbf{}"));
        // Bold without a selection inserts "\textbf{}" at the caret and leaves the caret between
        // the braces: 1 plus the 8 characters of "\textbf{" gives 9.
        QCOMPARE(editor->caretPosition(), 9);
        form_->action(ActionIds::FormatUnderline)->trigger();
        // Underline without a selection reports one message and leaves the text unchanged.
        QCOMPARE(errors_, QStringList { QStringLiteral("Please select some text first.") });
        errors_.clear(); // the one box this test expects
        QCOMPARE(editor->text(), QStringLiteral("x\\textbf{}"));
        editor->setSelection(0, 1);
        form_->action(ActionIds::FormatUnderline)->trigger();
        QCOMPARE(editor->text(), QStringLiteral("\\underline{x}\\textbf{}"));
        // An empty selection at 0 puts the caret before everything; unlike Underline, Calligraphic
        // inserts empty braces there.
        editor->setSelection(0, 0);
        form_->action(ActionIds::FormatCalligraphic)->trigger();
        QCOMPARE(editor->text(), QStringLiteral("\\mathcal{}\\underline{x}\\textbf{}"));
    }

    void theToolbarHoldsItsTableAndTheReopenDropDown()
    {
        auto *toolbar = form_->findChild<QToolBar *>(QStringLiteral("ToolbarMain"));
        QStringList held;
        // Separators are written as MenuSeparator, so the list can be compared entry by entry with
        // the toolbar table.
        for (QAction *action : toolbar->actions())
            held << (action->isSeparator() ? QString::fromLatin1(MenuSeparator) : action->objectName());
        QStringList table;
        for (const char *item : ShellCommands::mainToolbar().items)
            table << QString::fromLatin1(item);
        // The table is expected to be followed by exactly one more entry, the format drop-down.
        table << QStringLiteral("btnToolbarFormat"); // the format drop-down
        QCOMPARE(held, table);
        auto *open = qobject_cast<QToolButton *>(toolbar->widgetForAction(form_->action(ActionIds::FileOpen)));
        QCOMPARE(open->menu(), form_->findChild<QMenu *>(QStringLiteral("MenuReopen")));
    }

    void noMenuRepeatsAnAccelerator()
    {
        // Registering a file fills the Reopen menu, and opening the project pop-up once fills it,
        // so their entries take part in the check.
        form_->RegisterFile(path(QStringLiteral("main.tex")));
        QVERIFY(form_->CreateMDIChild(path(QStringLiteral("main.tex"))));
        Q_EMIT tree()->popupRequested(
            Workplace::ProjectOf(active()->node()), form_->mapToGlobal(QPoint(20, 20)));
        form_->findChild<QMenu *>(QStringLiteral("AdvPopupWorkplace"))->hide();

        QList<QWidget *> menus { form_->menuBar() };
        for (QMenu *menu : form_->findChildren<QMenu *>())
            menus << menu;
        // The menu bar plus every QMenu below the form; more than ten shows that the submenus were
        // found.
        QVERIFY(menus.size() > 10);
        for (QWidget *menu : std::as_const(menus)) {
            // Accelerators are compared within one menu only, so the same letter may appear in
            // different menus.
            QHash<QChar, QString> taken;
            for (QAction *action : menu->actions()) {
                const QChar key = acceleratorOf(action->text());
                // Separators, hidden entries and entries without an accelerator cannot clash.
                if (action->isSeparator() || !action->isVisible() || key.isNull())
                    continue;
                QVERIFY2(!taken.contains(key),
                    qPrintable(menu->objectName() + QStringLiteral(": ") + action->text()
                        + QStringLiteral(" and ") + taken.value(key)));
                taken.insert(key, action->text());
            }
        }
    }

private:
    // The workplace root holds the projects; it is the node the tests select when no project is
    // selected.
    WorkplaceNode *workplaceRoot() const { return form_->workplace()->root(); }
};

// QTEST_MAIN supplies main(); the .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
