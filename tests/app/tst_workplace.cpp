// The workplace tree in the main window: outlines of open documents,
// double-clicks on nodes, included files that open at their node and come
// back there after a restart, Save As and documents whose node goes.
#include "MainWindowFixture.h"
#include "app/TMainForm.h"
#include "app/WorkplacePane.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "platform/AppPaths.h"
#include "workplace/Workplace.h"
#include "workplace/WorkplaceTreeView.h"

#include <QtTest>

class WorkplaceWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString path(const QString &name) const { return home() + QLatin1Char('/') + name; }

    static WorkplaceNode *child(WorkplaceNode *node, const QString &caption)
    {
        WorkplaceNode *found = nullptr;
        if (node)
            node->walk([&](WorkplaceNode *n) {
                if (n != node && n->caption == caption)
                    found = n;
                return found != nullptr;
            });
        return found;
    }
    void doubleClick(WorkplaceNode *node) { Q_EMIT form_->workplacePane()->TreeView1()->nodeDoubleClicked(node); }

    // A main file that includes a chapter in a subfolder.
    QString writeBook()
    {
        writeFile(path(QStringLiteral("book/chapters/one.tex")), "\\chapter{One}\n\\section{Inside}\n");
        writeFile(path(QStringLiteral("book/main.tex")),
            "\\documentclass{book}\n\\begin{document}\n\\include{chapters/one}\n\\chapter{Two}\n"
            "\\section{Later}\nText.\n\\end{document}\n");
        return path(QStringLiteral("book/main.tex"));
    }

private Q_SLOTS:
    void init()
    {
        newUser();
        writeFile(AppPaths::userDir() + QStringLiteral("/Struct.txt"), "\\part\r\n\\chapter\r\n\\section\r\n");
        startForm();
    }

    void cleanup() { tearDown(); }

    void outlineGrowsBelowTheDocumentAndASectionDoubleClickMovesTheCaret()
    {
        const QString main = writeBook();
        QVERIFY(form_->CreateMDIChild(main));
        TMDIChild *window = active();
        QVERIFY(window && window->node());
        QTRY_VERIFY(child(window->node(), QStringLiteral("Later")));
        WorkplaceNode *include = child(window->node(), QStringLiteral("one.tex"));
        QVERIFY(include);
        QCOMPARE(include->data.FileName, path(QStringLiteral("book/chapters/one.tex")));
        QCOMPARE(child(window->node(), QStringLiteral("Two"))->parent(), window->node());

        WorkplaceNode *later = child(window->node(), QStringLiteral("Later"));
        WorkplaceTreeView *tree = form_->workplacePane()->TreeView1();
        tree->selectNode(window->node());
        doubleClick(later);
        QCOMPARE(window->MainEdit->caretPosition(), later->data.Position);
        QCOMPARE(window->MainEdit->selectionLength(), 0);
        // The section jumped to stays selected once the editor has reported
        // the caret on its backslash (where the caret rule names the one before).
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(tree->selectedNode(), later);
        // The caret inside the section selects it in the tree.
        window->MainEdit->setCaretPosition(later->data.Position + 3);
        QCoreApplication::processEvents();
        QCOMPARE(tree->selectedNode(), later);
        // Coming back to its start by an ordinary move follows the rule.
        window->MainEdit->setCaretPosition(later->data.Position);
        QTRY_COMPARE(tree->selectedNode(), child(window->node(), QStringLiteral("Two")));
    }

    void anIncludedFileOpensAtItsNodeAndCompilesTheMainFile()
    {
        const QString main = writeBook();
        QVERIFY(form_->CreateMDIChild(main));
        TMDIChild *mainWindow = active();
        QTRY_VERIFY(child(mainWindow->node(), QStringLiteral("one.tex")));
        WorkplaceNode *include = child(mainWindow->node(), QStringLiteral("one.tex"));
        doubleClick(include);
        TMDIChild *chapter = active();
        QVERIFY(chapter && chapter != mainWindow);
        QCOMPARE(chapter->node(), include);
        QCOMPARE(form_->MainFileOf(chapter->MyFilename()), main);
        // The chapter's own outline hangs below its node.
        QTRY_VERIFY(child(include, QStringLiteral("Inside")));

        // Saving the main file rebuilds its outline; the chapter finds its
        // new node there instead of leaving the tree.
        mainWindow->MainEdit->setText(mainWindow->MainEdit->text() + QStringLiteral("\\chapter{Three}\n"));
        QVERIFY(docs()->SaveDocument(mainWindow));
        QTRY_VERIFY(child(mainWindow->node(), QStringLiteral("Three")));
        QTRY_VERIFY(chapter->node());
        QCOMPARE(chapter->node()->data.FileName, chapter->MyFilename());
        QCOMPARE(form_->MainFileOf(chapter->MyFilename()), main);
    }

    void aChapterOpenedFromTheOutlineComesBackBelowItsMainFileAfterARestart()
    {
        const QString main = writeBook();
        QVERIFY(form_->CreateMDIChild(main));
        TMDIChild *mainWindow = active();
        QTRY_VERIFY(child(mainWindow->node(), QStringLiteral("one.tex")));
        doubleClick(child(mainWindow->node(), QStringLiteral("one.tex")));
        const QString chapter = active()->MyFilename();
        QVERIFY(chapter != main);
        // With the main document active at the close, the chapter was
        // opened before it as far as the reopen list's usual order goes.
        docs()->activateDocument(mainWindow);
        QVERIFY(form_->close());
        form_.reset();

        startForm();
        auto *reopenedMain = qobject_cast<TMDIChild *>(docs()->FindDocument(main));
        auto *reopenedChapter = qobject_cast<TMDIChild *>(docs()->FindDocument(chapter));
        QVERIFY(reopenedMain && reopenedChapter);
        QTRY_VERIFY(reopenedChapter->node());
        QCOMPARE(form_->MainFileOf(chapter), main); // what F5 compiles
        WorkplaceNode *above = reopenedChapter->node()->parent();
        while (above && above != reopenedMain->node())
            above = above->parent();
        QCOMPARE(above, reopenedMain->node());
        QCOMPARE(workplace()->root()->childCount(), 1);
        QTRY_VERIFY(child(reopenedChapter->node(), QStringLiteral("Inside")));
        QCOMPARE(docs()->activeDocument(), reopenedMain);
    }

    void saveAsMovesTheDocumentToItsNewNode()
    {
        const QString main = writeBook();
        QVERIFY(form_->CreateMDIChild(main));
        TMDIChild *window = active();
        QTRY_VERIFY(child(window->node(), QStringLiteral("Later")));
        saveName_ = path(QStringLiteral("book/renamed"));
        QVERIFY(docs()->SaveDocumentAs(window));
        QCOMPARE(window->MyFilename(), path(QStringLiteral("book/renamed.tex")));
        QCOMPARE(workplace()->root()->childCount(), 1); // the old implicit project went
        QCOMPARE(window->node()->data.FileName, window->MyFilename());
        QTRY_VERIFY(child(window->node(), QStringLiteral("Later")));
    }

    void aDocumentWhoseNodeIsRemovedStaysInTheTree()
    {
        const QString main = writeBook();
        QVERIFY(form_->CreateMDIChild(main));
        TMDIChild *window = active();
        WorkplaceNode *node = window->node();
        workplace()->RemoveFile(node);
        QCOMPARE(questions_, QStringList { QStringLiteral("Remove file main.tex from project?") });
        QCOMPARE(errors_, QStringList());
        QTRY_VERIFY(window->node());
        QCOMPARE(window->node()->data.FileName, main);
        QTRY_VERIFY(child(window->node(), QStringLiteral("Later")));
    }

    void closingAWindowDuringItsScanEndsTheScan()
    {
        QByteArray big;
        for (int i = 0; i < 100000; ++i)
            big += "\\section{Part " + QByteArray::number(i) + "}\nSome text of the section.\n";
        writeFile(path(QStringLiteral("big.tex")), big);
        QVERIFY(form_->CreateMDIChild(path(QStringLiteral("big.tex"))));
        QPointer<TMDIChild> window = active();
        QVERIFY(window->close());
        QTRY_VERIFY(!window);
        QCOMPARE(workplace()->root()->childCount(), 0);
    }
};

QTEST_MAIN(WorkplaceWindowTest)
#include "tst_workplace.moc"
