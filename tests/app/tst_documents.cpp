// Document windows through the main window: open, new, save, close, the tab
// row and the enabling of the commands.
#include "MainWindowFixture.h"
#include "app/TMainForm.h"
#include "base/ActionIds.h"
#include "editor/Document.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "platform/FileNames.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QTabBar>
#include <QtTest>

// DocumentsTest drives a started main window through its document manager, docs(), using the
// MainWindowFixture helpers; path() joins a name to the fixture's home folder with a slash, so the
// files each test writes lie directly under that folder.
class DocumentsTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString path(const QString &name) const { return home() + QLatin1Char('/') + name; }

private Q_SLOTS:
    // Qt Test calls init before each test function and cleanup after it, so every test starts on
    // the state newUser and startForm set up and ends with tearDown.
    void init()
    {
        newUser();
        startForm();
    }

    void cleanup() { tearDown(); }

    // Opening a file that already has a window must return that window and activate it, without a
    // second window or a new recent-files entry.
    void openingAnOpenFileActivatesItWithoutRegisteringAgain()
    {
        writeFile(path(QStringLiteral("a.tex")), "a\n");
        writeFile(path(QStringLiteral("b.tex")), "b\n");
        // The pointer is kept so the later open by another spelling of the same path can be
        // compared with it.
        TMyForm *a = docs()->CreateMDIChild(path(QStringLiteral("a.tex")));
        docs()->CreateMDIChild(path(QStringLiteral("b.tex")));
        // The list is read after both opens, so the comparison below shows the third open added
        // nothing, not even a move of a.tex to the top.
        const QStringList before = form_->recentFiles().paths();
        QCOMPARE(before.first(), path(QStringLiteral("b.tex")));

        // The same file by a name with "." and ".." steps.
        QCOMPARE(docs()->CreateMDIChild(home() + QStringLiteral("/./sub/../a.tex")), a);
        // The repeated open made a active again although b was opened last.
        QCOMPARE(docs()->activeDocument(), a);
        QCOMPARE(form_->recentFiles().paths(), before);
        // Two windows, not three: the dotted name was matched to the open a.tex.
        QCOMPARE(docs()->documents().size(), 2);
        // The title shows the active file's full path in brackets after the program name.
        QCOMPARE(form_->windowTitle(), QStringLiteral("Tavrel XP - [") + path(QStringLiteral("a.tex")) + QLatin1Char(']'));
    }

    // On a file system that tells cases apart, "A.tex" beside "a.tex" is a
    // file of its own: it opens in a window of its own, and a save of one
    // never goes into the other.
    void namesInAnotherCaseAreOtherFilesWhereTheFileSystemSaysSo()
    {
        // Where case is ignored, the second writeFile would overwrite the first and both names
        // would be one file, so the test cannot apply there.
        if (FileNames::caseSensitivity() != Qt::CaseSensitive)
            QSKIP("the file system ignores case here");
        writeFile(path(QStringLiteral("a.tex")), "small\n");
        writeFile(path(QStringLiteral("A.tex")), "CAPITAL\n");
        auto *small = qobject_cast<TMDIChild *>(docs()->CreateMDIChild(path(QStringLiteral("a.tex"))));
        auto *capital = qobject_cast<TMDIChild *>(docs()->CreateMDIChild(path(QStringLiteral("A.tex"))));
        // Two distinct non-null windows show the two names were not merged into one document.
        QVERIFY(small && capital && small != capital);
        // The capital window holds A.tex's own text, not a copy of a.tex's.
        QCOMPARE(capital->MainEdit->text(), QStringLiteral("CAPITAL\n"));
        // Lookups by each name, in the document manager and in the workplace tree, return that
        // name's own window or node.
        QCOMPARE(docs()->FindDocument(path(QStringLiteral("a.tex"))), small);
        QCOMPARE(workplace()->findFileNode(path(QStringLiteral("A.tex"))), capital->node());
    }

    void missingFileIsReported()
    {
        // CreateMDIChild returns null for a missing file and reports exactly one error, which
        // names the full path.
        QVERIFY(!docs()->CreateMDIChild(path(QStringLiteral("gone.tex"))));
        QCOMPARE(errors_, QStringList { QStringLiteral("File ") + path(QStringLiteral("gone.tex")) + QStringLiteral(" does not exist.") });
    }

    void softLineBreaksAreRemovedWithoutModifying()
    {
        // A line ending in "%%@" is a soft break: "one %%@\ntwo" loads as "one two" and
        // "three%%@\nfour" as "threefour", the marker and the line end both dropped.
        writeFile(path(QStringLiteral("soft.tex")), "one %%@\ntwo\nthree%%@\nfour\n");
        auto *window = qobject_cast<TMDIChild *>(docs()->CreateMDIChild(path(QStringLiteral("soft.tex"))));
        QVERIFY(window);
        QCOMPARE(window->MainEdit->text(), QStringLiteral("one two\nthreefour\n"));
        // The join happens while loading, so the editor is not modified, Save stays disabled and
        // status panel 1 stays blank.
        QVERIFY(!window->MainEdit->isModified());
        QVERIFY(!enabled(ActionIds::FileSave));
        QCOMPARE(form_->statusPanel(1)->text(), QString());
    }

    void untitledDocumentsAreNumberedAndReused()
    {
        docs()->NewDocument();
        docs()->NewDocument();
        // Two new documents are named NONAME1 and NONAME2, and the later one is active.
        QCOMPARE(active()->MyFilename(), QStringLiteral("NONAME2"));
        TMyForm *second = active();
        docs()->FindDocument(QStringLiteral("NONAME1"))->close();
        // Polled with QTRY_COMPARE because the closed window may leave the list only once the
        // event loop has run.
        QTRY_COMPARE(docs()->documents().size(), 1);
        // One window: "NONAME2" would be next, but it is open; a new document
        // takes the next free number instead of just activating that one.
        docs()->NewDocument();
        QCOMPARE(docs()->documents().size(), 2);
        // NONAME1 is free again but is not picked; the number starts from the window count, as the
        // comment above traces.
        QCOMPARE(active()->MyFilename(), QStringLiteral("NONAME3"));
        // The remaining window keeps its name and identity.
        QVERIFY(docs()->FindDocument(QStringLiteral("NONAME2")) == second);
    }

    // A template opens as a new untitled document with its text; the
    // template file stays as it is.
    void aTemplateOpensAsANewDocument()
    {
        // Two untitled documents come first, so the template's document must take number 3,
        // showing NewDocumentFrom numbers like NewDocument.
        docs()->NewDocument();
        docs()->NewDocument();
        const QString file = path(QStringLiteral("Letter.tex"));
        writeFile(file, "\\documentclass{letter}\r\n");
        QVERIFY(docs()->NewDocumentFrom(file));
        QCOMPARE(active()->MyFilename(), QStringLiteral("NONAME3"));
        QVERIFY(active()->document()->isUntitled());
        // The CRLF line end of the template reads as a plain LF in the editor, and the loaded text
        // counts as unmodified.
        QCOMPARE(active()->MainEdit->text(), QStringLiteral("\\documentclass{letter}\n"));
        QVERIFY(!active()->document()->isModified());
        QCOMPARE(readFile(file), QByteArray("\\documentclass{letter}\r\n"));

        // A missing template returns false, opens no window (still 3) and adds exactly one error.
        QVERIFY(!docs()->NewDocumentFrom(path(QStringLiteral("gone.tex"))));
        QCOMPARE(docs()->documents().size(), 3);
        QCOMPARE(errors_.size(), 1);
    }

    // A real file whose name holds "NONAME" is a file like any other: it is
    // saved where it lies, not asked a name for.
    void aFileNamedLikeAnUntitledDocumentIsAFile()
    {
        const QString file = path(QStringLiteral("NONAME1-notes.tex"));
        writeFile(file, "notes\n");
        TMyForm *window = docs()->CreateMDIChild(file);
        QVERIFY(window);
        QVERIFY(!window->document()->isUntitled());
        // The whole path, holding "NONAME1" inside it, is not an untitled name; "NONAME12" is, and
        // a bare "NONAME" is not.
        QVERIFY(!Document::isUntitledName(file));
        QVERIFY(Document::isUntitledName(QStringLiteral("NONAME12")));
        QVERIFY(!Document::isUntitledName(QStringLiteral("NONAME")));
    }

    // Each row gives the name the save dialog answers with and the file that must be written.
    void saveAsAddsTheExtensionAndAsksBeforeOverwriting_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addRow("no extension") << QStringLiteral("x") << QStringLiteral("x.tex");
        // The dot belongs to the folder "a.b", not to the file, so ".tex" is still added: "a.b/x"
        // becomes "a.b/x.tex".
        QTest::addRow("dot only in a folder") << QStringLiteral("a.b/x") << QStringLiteral("a.b/x.tex");
        QTest::addRow("own extension") << QStringLiteral("x.ltx") << QStringLiteral("x.ltx");
    }

    void saveAsAddsTheExtensionAndAsksBeforeOverwriting()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // The folder is made for the second row; the other rows do not use it.
        QDir().mkpath(path(QStringLiteral("a.b")));
        docs()->NewDocument();
        active()->MainEdit->setText(QStringLiteral("hello\n"));
        // saveName_ is the fixture's answer to the save dialog; an untitled document's
        // SaveDocument asks for a name, as the file written below shows.
        saveName_ = path(chosen);
        QVERIFY(docs()->SaveDocument(active()));
        QCOMPARE(readFile(path(written)), QByteArray("hello\n"));
        QCOMPARE(active()->MyFilename(), path(written));
        // After the save, Save is disabled, status panel 1 is blank and the new name heads the
        // recent files.
        QVERIFY(!enabled(ActionIds::FileSave));
        QCOMPARE(form_->statusPanel(1)->text(), QString());
        QCOMPARE(form_->recentFiles().paths().first(), path(written));

        // Onto an existing file: No writes nothing.
        docs()->NewDocument();
        active()->MainEdit->setText(QStringLiteral("other\n"));
        // saveName_ still holds the chosen name, so the second document is saved onto the file
        // just written; documentAnswer_ answers the overwrite question with No.
        documentAnswer_ = DocumentManager::Dialogs::No;
        QVERIFY(!docs()->SaveDocumentAs(active()));
        // The question names the path after the extension was added, so the check for an existing
        // file comes after that step.
        QCOMPARE(questions_.last(), QStringLiteral("OK to overwrite %1?").arg(path(written)));
        QCOMPARE(readFile(path(written)), QByteArray("hello\n"));
        // The refused save leaves the document untitled.
        QVERIFY(active()->MyFilename().startsWith(QLatin1String("NONAME")));
    }

    void filesKeepTheirBytes_data()
    {
        // The rows cover UTF-8 with LF, Latin-1 bytes with CRLF, and a last line without a line
        // end.
        QTest::addColumn<QByteArray>("bytes");
        // The literal is split so the letter after the last hex escape is not read as part of that
        // escape.
        QTest::addRow("utf-8 lf") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                "e\n\\section{\xe2\x82\xac}\n");
        QTest::addRow("latin-1 crlf") << QByteArray("Gr\xfc\xdf"
                                                    "e\r\n\\end\r\n");
        QTest::addRow("no final line end") << QByteArray("a\r\nb");
    }

    // A file loaded and saved under a new name must come out byte for byte, so the encoding and
    // line ends seen on load are kept for the save.
    void filesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        writeFile(path(QStringLiteral("in.tex")), bytes);
        docs()->CreateMDIChild(path(QStringLiteral("in.tex")));
        saveName_ = path(QStringLiteral("out.tex"));
        QVERIFY(docs()->SaveDocumentAs(active()));
        QCOMPARE(readFile(path(QStringLiteral("out.tex"))), bytes);
    }

    void saveKeepsABackupAndAFailedWriteKeepsTheOldFile()
    {
        writeFile(path(QStringLiteral("doc.tex")), "old\n");
        docs()->CreateMDIChild(path(QStringLiteral("doc.tex")));
        active()->MainEdit->setText(QStringLiteral("new\n"));
        // The editor reports changes once control is back in the event loop.
        QTRY_VERIFY(enabled(ActionIds::FileSave));
        QTRY_VERIFY(enabled(ActionIds::EditUndo));
        // The save writes the new text and keeps the previous contents under the name with
        // ".backup" added.
        QVERIFY(docs()->SaveDocument(active()));
        QCOMPARE(readFile(path(QStringLiteral("doc.tex"))), QByteArray("new\n"));
        QCOMPARE(readFile(path(QStringLiteral("doc.tex.backup"))), QByteArray("old\n"));
        QVERIFY(!enabled(ActionIds::FileSave));
        QVERIFY(enabled(ActionIds::EditUndo)); // the steps to undo outlive the save

        // A folder that cannot take the new file: the save fails, the
        // document stays modified and nothing on disk changes.
        writeFile(path(QStringLiteral("blocker")), "i am a file");
        active()->setMyFilename(path(QStringLiteral("blocker/doc.tex")));
        active()->MainEdit->setText(QStringLiteral("newer\n"));
        // The failed save returns false, reports one error, leaves the editor modified and does
        // not touch the blocker file.
        QVERIFY(!docs()->SaveDocument(active()));
        QCOMPARE(errors_.size(), 1);
        QVERIFY(active()->MainEdit->isModified());
        QCOMPARE(readFile(path(QStringLiteral("blocker"))), QByteArray("i am a file"));
    }

    void closingRenumbersTheTabs()
    {
        // Opened in this order, the three files take tabs 0, 1 and 2.
        for (const char *name : { "1.tex", "2.tex", "3.tex" }) {
            writeFile(path(QLatin1String(name)), "x\n");
            docs()->CreateMDIChild(path(QLatin1String(name)));
        }
        TMyForm *third = docs()->FindDocument(path(QStringLiteral("3.tex")));
        QCOMPARE(third->tabIndex(), 2);
        // Closing the middle window moves 3.tex from tab 2 to tab 1.
        docs()->FindDocument(path(QStringLiteral("2.tex")))->close();
        QTRY_COMPARE(docs()->documents().size(), 2);
        QCOMPARE(third->tabIndex(), 1);
        QCOMPARE(form_->documentTabs()->count(), 2);
        // The detour through tab 0 makes the switch to tab 1 a real change of the current index,
        // so activation goes through the tab row; the active window must then be third, at its
        // renumbered index.
        form_->documentTabs()->setCurrentIndex(0);
        form_->documentTabs()->setCurrentIndex(1);
        QCOMPARE(docs()->activeDocument(), third);
    }

    void closingAModifiedDocumentAsks()
    {
        writeFile(path(QStringLiteral("m.tex")), "x\n");
        docs()->CreateMDIChild(path(QStringLiteral("m.tex")));
        active()->MainEdit->setText(QStringLiteral("changed\n"));
        // documentAnswer_ answers the "Save ... ?" question; Cancel makes close return false and
        // keeps the window.
        documentAnswer_ = DocumentManager::Dialogs::Cancel;
        QVERIFY(!active()->close());
        QCOMPARE(questions_.last(), QStringLiteral("Save %1 ?").arg(path(QStringLiteral("m.tex"))));
        QCOMPARE(docs()->documents().size(), 1);
        // With Yes the text is saved to the file and the window closes.
        documentAnswer_ = DocumentManager::Dialogs::Yes;
        QVERIFY(active()->close());
        QCOMPARE(readFile(path(QStringLiteral("m.tex"))), QByteArray("changed\n"));
    }

    void commandsFollowTheActiveWindow()
    {
        using namespace ActionIds;
        // Without a window each listed command is disabled.
        for (const char *id : { FileSave, FileClose, FileSaveAs, FileSaveAll, WindowTileHorz, EditUndo, EditCut,
                 EditSelectAll, EditWordWrap })
            QVERIFY2(!enabled(id), id);
        docs()->NewDocument();
        // A single empty untitled window enables these commands.
        for (const char *id : { FileClose, FileCloseAll, FileSaveAll, FileSaveAs, WindowArrange, EditSelectAll,
                 EditWordWrap })
            QVERIFY2(enabled(id), id);
        // Tiling and cascading need a second window (see the end of this test), undo and redo need
        // history, cut and copy a selection, and Save a change.
        for (const char *id : { WindowTileHorz, WindowCascade, EditUndo, EditRedo, EditCut, EditCopy, FileSave })
            QVERIFY2(!enabled(id), id);
        active()->MainEdit->setText(QStringLiteral("abc"));
        active()->MainEdit->setSelection(0, 2);
        // Polled because the editor reports its changes only once the event loop runs; the
        // selection of two characters enables Cut.
        QTRY_VERIFY(enabled(EditCut));
        QVERIFY(enabled(EditUndo));
        QVERIFY(enabled(FileSave));
        active()->MainEdit->undo();
        // The undo leaves a step to redo.
        QTRY_VERIFY(enabled(EditRedo));
        docs()->NewDocument();
        QVERIFY(enabled(WindowTileHorz));
    }

    void inverseSearchMovesTheCaretToTheLine()
    {
        QByteArray text;
        for (int i = 1; i <= 60; ++i)
            text += "line " + QByteArray::number(i) + '\n';
        writeFile(path(QStringLiteral("inv.tex")), text);
        // The command line carries the file after "-f" and the row after "-l"; InverseSearch opens
        // the file and moves the caret to that row.
        form_->InverseSearch(QStringLiteral("Tavrel \"-f\" \"%1\" \"-l\" \"40\" ").arg(path(QStringLiteral("inv.tex"))));
        QVERIFY(active());
        QCOMPARE(active()->MyFilename(), path(QStringLiteral("inv.tex")));
        QCOMPARE(active()->MainEdit->caretRow(), 40);
        // Status panel 0 reports the same row, with a leading space.
        QCOMPARE(form_->statusPanel(0)->text(), QStringLiteral(" Row: 40"));

        // A viewer names the file as TeX recorded it: the open document is
        // found, not opened a second time.
        const QString dotted = home() + QStringLiteral("/./inv.tex");
        form_->InverseSearch(QStringLiteral("Tavrel \"-f\" \"%1\" \"-l\" \"7\" ").arg(dotted));
        // Still one document, and the caret moved within it.
        QCOMPARE(docs()->documents().size(), 1);
        QCOMPARE(active()->MainEdit->caretRow(), 7);
    }
};

// QTEST_MAIN creates the application and runs each private slot; the .moc include supplies the
// meta-object code for the class declared in this .cpp.
QTEST_MAIN(DocumentsTest)
#include "tst_documents.moc"
