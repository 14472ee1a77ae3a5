// The BIB window through the main window: a database's types and entries
// in the tree, the forms, saving, new and deleted items, the drop onto
// another type, the citation keys, and Save As Template.
#include "MainWindowFixture.h"
#include "app/TMainForm.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "bib/window/BibPanel.h"
#include "bib/window/BibWindows.h"
#include "bib/window/TBIBChild.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "workplace/Workplace.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QtTest>

namespace {

// Each part of this text is used by a test below: the @string macro "tug" (used bare as knuth84's
// journal), a preamble, two articles, an @online entry and an @comment (neither has a form, so
// both land in the warning panel's kept list), an abstract field outside the article form, and a
// book with an empty key.
const QByteArray database = "% my references\n"
                            "@string{tug = \"TUGboat\"}\n"
                            "@preamble{\"\\newcommand{\\noop}[1]{}\"}\n"
                            "@article{knuth84, author = {Knuth}, title = {Literate Programming}, journal = tug, year = 1984}\n"
                            "@article{lamport86, author = \"Lamport\", title = {LaTeX}, year = 1986, abstract = {A system}}\n"
                            "@online{web1, title = {A web page}, url = {https://example.org}}\n"
                            "@comment{keep this comment}\n"
                            "@book{, title = {Untitled book}}\n";

// Only the direct children are collected, in tree order, and QCOMPARE checks the exact order, so
// any change in how the tree sorts its nodes shows up here.
QStringList childCaptions(const WorkplaceNode *node)
{
    QStringList captions;
    for (const auto &child : node->children())
        captions.append(child->caption);
    return captions;
}

} // namespace

// init and cleanup give every slot a new user and a new main window, so settings, files and open
// windows do not carry from one slot to the next.
class BibWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString path(const QString &name) const { return home() + QLatin1Char('/') + name; }
    // The file is written first and then opened through the document manager. The qobject_cast
    // yields null if that manager opens it as some other kind of window, as it does when the BIB
    // editor option is off.
    TBIBChild *open(const QString &name, const QByteArray &bytes = database)
    {
        writeFile(path(name), bytes);
        return qobject_cast<TBIBChild *>(docs()->CreateMDIChild(path(name)));
    }
    BibWindows *bib() const { return form_->bibWindows(); }
    // Searches only the direct children of one type node, and returns null when no caption
    // matches, which lets the tests check both that an entry exists and that it is gone.
    static WorkplaceNode *entry(TBIBChild *window, int type, const QString &caption)
    {
        for (const auto &child : window->typeNode(type)->children())
            if (child->caption == caption)
                return child.get();
        return nullptr;
    }
    // Boxes are found by object name, so these lookups depend on the naming pattern pinned down in
    // boxesAreNamedByTypeAndField.
    static QLineEdit *edit(TBIBChild *window, const char *name)
    {
        return window->findChild<QLineEdit *>(QLatin1String(name));
    }

private Q_SLOTS:
    void init()
    {
        newUser();
        startForm();
    }

    void cleanup() { tearDown(); }

    void aDatabaseOpensWithItsTypesEntriesAndWhatTheFormsCannotEdit()
    {
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        QVERIFY(window);
        QCOMPARE(docs()->activeDocument(), window);
        // Sixteen type nodes: String first, then the entry types, then Preamble last. The integer
        // passed to typeNode follows this order: 0 String, 1 Article, 2 Book, 7 InProceedings, 10
        // Misc, 13 Techreport, 15 Preamble.
        QCOMPARE(childCaptions(window->node()),
            (QStringList { "String", "Article", "Book", "Booklet", "Conference", "InBook", "InCollection",
                "InProceedings", "Manual", "MastersThesis", "Misc", "PhDThesis", "Proceedings", "Techreport",
                "Unpublished", "Preamble" }));
        QCOMPARE(childCaptions(window->typeNode(1)), (QStringList { "knuth84", "lamport86" }));
        QCOMPARE(childCaptions(window->typeNode(0)), QStringList { "tug" });
        // The preamble type holds a single item captioned "Preamble", not the preamble's text.
        QCOMPARE(childCaptions(window->typeNode(15)), QStringList { "Preamble" });
        // An entry with an empty key is shown under its title instead.
        QCOMPARE(childCaptions(window->typeNode(2)), QStringList { "Untitled book" });
        // Because the file has parts the forms cannot edit, the warning panel is the one shown
        // after opening.
        QCOMPARE(window->currentPanel()->type(), int(TBibPanel::WarningPanel));
        QStringList kept;
        QListWidget *list = window->panel(TBibPanel::WarningPanel)->keptList();
        for (int i = 0; i < list->count(); ++i)
            kept.append(list->item(i)->text());
        // Kept items are listed with their key where they have one, as "@online{web1}", and as the
        // bare "@comment" otherwise.
        QVERIFY2(kept.contains(QStringLiteral("@online{web1}")), qPrintable(kept.join(u'|')));
        QVERIFY(kept.contains(QStringLiteral("@comment")));
        // Opening alone must not mark the database as changed: Save stays off, while Import is
        // already offered.
        QVERIFY(!window->isModified());
        QVERIFY(!enabled(ActionIds::FileSave));
        QVERIFY(enabled(ActionIds::FileImportBIB));
    }

    void withTheOptionOffADatabaseOpensAsText()
    {
        // The form started by init is torn down, so that the option can be written before a new
        // form is started.
        tearDown();
        newUser();
        SettingsStore().write(Settings::UseBIBEdit, false);
        startForm();
        writeFile(path(QStringLiteral("refs.bib")), database);
        QVERIFY(qobject_cast<TMDIChild *>(docs()->CreateMDIChild(path(QStringLiteral("refs.bib")))));
    }

    // Editing one entry, selecting another and saving stores the edits into
    // the entry shown; the file keeps the parts the forms cannot edit.
    void anEditedTitleIsSavedBesideTheKeptParts()
    {
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        WorkplaceNode *knuth = entry(window, 1, QStringLiteral("knuth84"));
        bib()->nodeDoubleClicked(knuth);
        // The panel's type number is the same index as the type node's, 1 for Article.
        QCOMPARE(window->currentPanel()->type(), 1);
        QLineEdit *title = edit(window, "EditArticleTitle");
        QCOMPARE(title->text(), QStringLiteral("Literate Programming"));
        // The journal box shows the macro's name, not its expanded value.
        QCOMPARE(edit(window, "EditArticleJournal")->text(), QStringLiteral("tug"));
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Structured Programming"));
        QVERIFY(window->isModified());
        QVERIFY(enabled(ActionIds::FileSave));
        QCOMPARE(form_->statusPanel(1)->text(), QStringLiteral("Modified"));
        // Selecting another entry is what stores the edited boxes into knuth84 before the save.
        workplace()->select(entry(window, 1, QStringLiteral("lamport86")));

        QVERIFY(docs()->SaveDocument(window));
        QVERIFY(!window->isModified());
        const QByteArray saved = readFile(path(QStringLiteral("refs.bib")));
        QVERIFY2(saved.contains(" title = {Structured Programming}"), saved.constData());
        QVERIFY(!saved.contains("Literate"));
        QVERIFY(saved.contains("@online{web1, title = {A web page}, url = {https://example.org}}"));
        QVERIFY(saved.contains("@comment{keep this comment}"));
        // A macro value is written bare between spaces, not in braces or quotes.
        QVERIFY(saved.contains(" journal =  tug ")); // the macro stays a macro
        // The abstract, read in braces, is expected back in quotes.
        QVERIFY(saved.contains(" abstract = \"A system\""));
        QCOMPARE(form_->statusPanel(2)->text(), QStringLiteral("File saved successfully."));
    }

    // No file exists at this path yet, so reading fails and the window is created directly through
    // the BIB windows rather than through the document manager.
    void aDatabaseThatCouldNotBeReadIsNeverSavedOverItsFile()
    {
        const QString file = path(QStringLiteral("locked.bib"));
        TBIBChild *window = bib()->create(file, workplace()->AddDocumentToWorkplace(file));
        QVERIFY(window->readFailed());
        QCOMPARE(errors_, QStringList { QStringLiteral("Error opening file \"") + file + QStringLiteral("\"!") });
        // The file is there (unreadable, say); one keystroke and Save must
        // not replace it with nothing.
        writeFile(file, database);
        window->SetBibModified(true);
        errors_.clear();
        // The save is refused, the file keeps its bytes, exactly one error is reported and the
        // changes stay marked.
        QVERIFY(!docs()->SaveDocument(window));
        QCOMPARE(readFile(file), database);
        QCOMPARE(errors_.size(), 1);
        QVERIFY(window->isModified());
        // Under another name it saves, and from then on it is that file.
        saveName_ = path(QStringLiteral("elsewhere"));
        QVERIFY(docs()->SaveBIBAs(window));
        QCOMPARE(window->MyFilename(), path(QStringLiteral("elsewhere.bib")));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("elsewhere.bib"))));
        QCOMPARE(readFile(file), database);
        window->close();
    }

    void unbalancedBracesAskBeforeSaving()
    {
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        bib()->nodeDoubleClicked(entry(window, 1, QStringLiteral("knuth84")));
        QLineEdit *title = edit(window, "EditArticleTitle");
        title->selectAll();
        // The title now has one more "{" than "}".
        QTest::keyClicks(title, QStringLiteral("Open {brace"));
        documentAnswer_ = DocumentManager::Dialogs::No;
        QVERIFY(!docs()->SaveDocument(window));
        QCOMPARE(questions_.size(), 1);
        // The question names the entry's key and the field, as "knuth84: title".
        QVERIFY2(questions_.first().contains(QStringLiteral("knuth84: title")), qPrintable(questions_.first()));
        // Answered No, nothing is written and the window stays modified; answered Yes, the
        // unbalanced text is written as typed inside the outer braces.
        QCOMPARE(readFile(path(QStringLiteral("refs.bib"))), database);
        QVERIFY(window->isModified());
        documentAnswer_ = DocumentManager::Dialogs::Yes;
        QVERIFY(docs()->SaveDocument(window));
        QVERIFY(readFile(path(QStringLiteral("refs.bib"))).contains("title = {Open {brace}"));
    }

    void anEightBitDatabaseKeepsItsBytes()
    {
        // The literal is split so that the hex escape ends before the following "e", which a hex
        // escape would otherwise take in as one more hex digit.
        TBIBChild *window = open(QStringLiteral("latin.bib"), "@article{k, author = {M\xfcller}, title = {Gr\xfc\xdf"
                                                              "e}}\n");
        bib()->nodeDoubleClicked(entry(window, 1, QStringLiteral("k")));
        // The box shows the eight-bit name as readable text.
        QCOMPARE(edit(window, "EditArticleAuthor")->text(), QStringLiteral("Müller"));
        // Typing a year into the empty year box marks the entry as changed, so the save below
        // writes it.
        QTest::keyClicks(edit(window, "EditArticleYear"), QStringLiteral("2001"));
        QVERIFY(docs()->SaveDocument(window));
        const QByteArray saved = readFile(path(QStringLiteral("latin.bib")));
        // The author's bytes are written back exactly as they were read, though the box held them
        // as text.
        QVERIFY(saved.contains(" author = {M\xfcller}"));
        QVERIFY(saved.contains("Gr\xfc\xdf"
                               "e"));
        QVERIFY(!saved.contains("\xc3\xbc"));
    }

    void newItemsAreNumberedPerWindowAndTakeTheirKeyOnTheNextDoubleClick()
    {
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        // With a type node selected, New is offered but Delete is not, since no entry is selected.
        workplace()->select(window->typeNode(2));
        QVERIFY(enabled(ActionIds::ProjectNewBib));
        QVERIFY(!enabled(ActionIds::ProjectDelBib));
        // New items are named NONAME followed by a number, and the new one is shown in the forms
        // at once.
        form_->action(ActionIds::ProjectNewBib)->trigger();
        WorkplaceNode *first = entry(window, 2, QStringLiteral("NONAME1"));
        QVERIFY(first);
        QVERIFY(window->isModified());
        QCOMPARE(window->shownEntry(), first);
        // The count goes on across types within one window: the second new item, under
        // InProceedings, is NONAME2.
        bib()->NewBibItem(window->typeNode(7));
        QVERIFY(entry(window, 7, QStringLiteral("NONAME2")));
        bib()->nodeDoubleClicked(first);
        QTest::keyClicks(edit(window, "EditBookCiteKey"), QStringLiteral("new2024"));
        // Double-clicking another entry stores the typed key into the new item, which takes it as
        // its caption.
        bib()->nodeDoubleClicked(entry(window, 1, QStringLiteral("knuth84")));
        QCOMPARE(first->caption, QStringLiteral("new2024"));
        QCOMPARE(childCaptions(window->typeNode(2)), (QStringList { "new2024", "Untitled book" }));

        // Delete: asked first, and No keeps it.
        workplace()->select(first);
        QVERIFY(enabled(ActionIds::ProjectDelBib));
        // Delete asks one question; No keeps the entry and Yes removes it, and the save then
        // leaves it out of the file.
        documentAnswer_ = DocumentManager::Dialogs::No;
        form_->action(ActionIds::ProjectDelBib)->trigger();
        QCOMPARE(questions_, QStringList { QStringLiteral("Delete the current item?") });
        QVERIFY(entry(window, 2, QStringLiteral("new2024")));
        documentAnswer_ = DocumentManager::Dialogs::Yes;
        form_->action(ActionIds::ProjectDelBib)->trigger();
        QCOMPARE(childCaptions(window->typeNode(2)), QStringList { "Untitled book" });
        QVERIFY(docs()->SaveDocument(window));
        QVERIFY(!readFile(path(QStringLiteral("refs.bib"))).contains("new2024"));
    }

    void anArticleDroppedOnBookIsConvertedByTheFieldDialogAndStays()
    {
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        WorkplaceNode *knuth = entry(window, 1, QStringLiteral("knuth84"));
        QStringList asked;
        // fieldChoice is asked about each field the target type has no box for. Here it maps
        // journal to series when series is offered, and otherwise gives an empty answer.
        bib()->fieldChoice = [&asked](const QString &field, const QStringList &fields) {
            asked.append(field);
            return field == QLatin1String("journal") && fields.contains(QStringLiteral("series"))
                ? QStringLiteral("series")
                : QString();
        };
        // QTRY_VERIFY polls, letting the event loop run until the converted entry shows up under
        // Book.
        workplace()->drop(knuth, window->typeNode(2));
        QTRY_VERIFY(entry(window, 2, QStringLiteral("knuth84")));
        // Only journal is asked about, since the other fields of knuth84 also exist on Book.
        QCOMPARE(asked, QStringList { QStringLiteral("journal") });
        // The entry stays under Article as well, so the drop copies it rather than moving it.
        QVERIFY(entry(window, 1, QStringLiteral("knuth84")));
        QVERIFY(window->isModified());
        bib()->nodeDoubleClicked(entry(window, 2, QStringLiteral("knuth84")));
        // The journal's value, the macro name, ends up in the book's series box.
        QCOMPARE(edit(window, "EditBookSeries")->text(), QStringLiteral("tug"));
        QCOMPARE(edit(window, "EditBookTitle")->text(), QStringLiteral("Literate Programming"));
    }

    void citationKeysFollowEveryOpenDatabaseAsEdited()
    {
        // With no database open, no keys are offered.
        QVERIFY(form_->CitationKeys().isEmpty());
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        // Entries of every type count, including the keyless book under its title; the @string
        // macro and the preamble do not.
        QCOMPARE(form_->CitationKeys(), (QStringList { "knuth84", "lamport86", "Untitled book" }));
        bib()->nodeDoubleClicked(entry(window, 1, QStringLiteral("lamport86")));
        QLineEdit *key = edit(window, "EditArticleCiteKey");
        key->selectAll();
        // The edited key is offered although no other entry was selected, so the keys follow what
        // is in the box.
        QTest::keyClicks(key, QStringLiteral("lamport94"));
        // Misc is type 10; the new item there has no key, so it adds none.
        bib()->NewBibItem(window->typeNode(10)); // no key yet: not offered
        // The second database adds its own entry zz but not its macro s, which makes four keys in
        // all.
        TBIBChild *other = open(QStringLiteral("more.bib"), "@misc{zz, title = {Z}}\n@string{s = \"x\"}\n");
        QVERIFY(other && other != window);
        const QStringList keys = form_->CitationKeys();
        QCOMPARE(keys.size(), 4);
        for (const char *wanted : { "knuth84", "lamport94", "Untitled book", "zz" })
            QVERIFY2(keys.contains(QLatin1String(wanted)), wanted);
    }

    void importAddsAnotherDatabasesEntriesAndRefusesOtherFiles()
    {
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        writeFile(path(QStringLiteral("notes.txt")), "@article{x, title = {X}}\n");
        writeFile(path(QStringLiteral("more.BIB")), "@article{aaa, title = {A}}\n@online{w, url = {u}}\n");
        // The lambda reads chosen by reference, so changing chosen below changes the file the next
        // import gets.
        QString chosen = path(QStringLiteral("notes.txt"));
        bib()->importFileName = [&chosen](const QString &) { return chosen; };
        QVERIFY(enabled(ActionIds::FileImportBIB));
        form_->action(ActionIds::FileImportBIB)->trigger();
        // A file without the BIB extension is refused with one error and leaves the window
        // unchanged.
        QCOMPARE(errors_, QStringList { QStringLiteral("That's not a BIB file!") });
        QVERIFY(!window->isModified());
        // The extension test ignores case, since "more.BIB" is accepted.
        chosen = path(QStringLiteral("more.BIB"));
        form_->action(ActionIds::FileImportBIB)->trigger();
        // Imported articles join the Article node among the existing ones.
        QCOMPARE(childCaptions(window->typeNode(1)), (QStringList { "aaa", "knuth84", "lamport86" }));
        QVERIFY(window->isModified());
        QVERIFY(docs()->SaveDocument(window));
        const QByteArray saved = readFile(path(QStringLiteral("refs.bib")));
        // Imported entries are written in upper case with parentheses, while entries read from the
        // file keep their original text, and the import's @online part is carried over as it
        // stood.
        QVERIFY(saved.contains("@ARTICLE(aaa,"));
        QVERIFY(saved.contains("@online{web1,"));
        QVERIFY(saved.contains("@online{w, url = {u}}"));
    }

    void closingAModifiedWindowAsksAndTakesItsNodesAlong()
    {
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        WorkplaceNode *fileNode = window->node();
        window->SetBibModified(true);
        documentAnswer_ = DocumentManager::Dialogs::Cancel;
        // Cancel keeps the window together with its file node and all sixteen type nodes.
        QCOMPARE(docs()->closeDocument(window), CloseOutcome::Kept);
        QCOMPARE(questions_, QStringList { QStringLiteral("Save ") + path(QStringLiteral("refs.bib")) + QStringLiteral(" ?") });
        QCOMPARE(fileNode->childCount(), 16);
        documentAnswer_ = DocumentManager::Dialogs::No;
        // No closes without saving: the window and its file node go away and the file keeps its
        // bytes.
        QCOMPARE(docs()->closeDocument(window), CloseOutcome::Closed);
        QVERIFY(docs()->documents().isEmpty());
        QVERIFY(!workplace()->findFileNode(path(QStringLiteral("refs.bib"))));
        QCOMPARE(readFile(path(QStringLiteral("refs.bib"))), database);
    }

    void aNewDatabaseIsSavedUnderTheNameGivenAndMovesItsEntries()
    {
        // A new database starts under the name NONAME1, with no file behind it.
        auto *window = qobject_cast<TBIBChild *>(docs()->NewBibDocument());
        QVERIFY(window);
        QCOMPARE(window->MyFilename(), QStringLiteral("NONAME1"));
        // The new item is shown at once, so its key box takes the typing straight away.
        bib()->NewBibItem(window->typeNode(1));
        QTest::keyClicks(edit(window, "EditArticleCiteKey"), QStringLiteral("fresh"));
        // As with Save As, ".bib" is added to a name given without one.
        saveName_ = path(QStringLiteral("new"));
        QVERIFY(docs()->SaveDocument(window));
        QCOMPARE(window->MyFilename(), path(QStringLiteral("new.bib")));
        // After the save, the tab, the window's node and its type nodes all move to the new file
        // name, and no node is left under NONAME1.
        QCOMPARE(form_->documentTabs()->tabText(window->tabIndex()), QStringLiteral("new.bib"));
        QCOMPARE(window->node(), workplace()->findFileNode(path(QStringLiteral("new.bib"))));
        QCOMPARE(window->typeNode(1)->parent(), window->node());
        QCOMPARE(childCaptions(window->typeNode(1)), QStringList { "fresh" });
        QVERIFY(!workplace()->findFileNode(QStringLiteral("NONAME1")));
        // A key-only entry is written on two lines with CRLF line ends.
        QVERIFY(readFile(path(QStringLiteral("new.bib"))).startsWith("@ARTICLE(fresh\r\n)\r\n"));
    }

    void aFileNodeRemovedFromItsProjectKeepsTheWindowsEntries()
    {
        TBIBChild *window = open(QStringLiteral("refs.bib"));
        // QTRY_VERIFY waits until the window has a file node again after its own node was deleted.
        workplace()->DeleteNodeTree(window->node(), false);
        QTRY_VERIFY(window->node());
        QCOMPARE(childCaptions(window->typeNode(1)), (QStringList { "knuth84", "lamport86" }));
        QVERIFY(docs()->SaveDocument(window));
        QVERIFY(readFile(path(QStringLiteral("refs.bib"))).contains("lamport86"));
    }

    void saveAsTemplateNamesTheFileAndMovesOnlyOnceWritten_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        // A name with no extension gets ".tex"; a trailing full stop or an extension of its own is
        // left as given, case included.
        QTest::addRow("no extension") << "letter"
                                      << "letter.tex";
        QTest::addRow("a full stop at the end") << "letter."
                                                << "letter.";
        QTest::addRow("an extension of its own") << "Report.TEX"
                                                 << "Report.TEX";
    }

    void saveAsTemplateNamesTheFileAndMovesOnlyOnceWritten()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        docs()->NewDocument();
        TMDIChild *window = active();
        window->MainEdit->replaceSelection(QStringLiteral("\\documentclass{letter}\n"));
        const QString folder = form_->userDir() + QStringLiteral("/TEMPLATE");
        QStringList folders;
        // The lambda records every folder the dialog is opened in and answers with the row's name
        // inside that folder.
        docs()->dialogs().saveFileName = [&](const QString &dir) {
            folders.append(dir);
            return folder + QLatin1Char('/') + given;
        };
        QVERIFY(enabled(ActionIds::FileSaveTemplate));
        form_->action(ActionIds::FileSaveTemplate)->trigger();
        // The dialog opens once, in the TEMPLATE folder under the user's folder.
        QCOMPARE(folders, QStringList { folder });
        // Once written, the document takes the template's name and is no longer modified.
        QCOMPARE(window->MyFilename(), folder + QLatin1Char('/') + written);
        QCOMPARE(readFile(folder + QLatin1Char('/') + written), QByteArray("\\documentclass{letter}\n"));
        QVERIFY(!window->isModified());
    }

    void aTemplateThatCannotBeWrittenLeavesTheDocumentWhereItWas()
    {
        docs()->NewDocument();
        TMDIChild *window = active();
        const QString before = window->MyFilename();
        window->MainEdit->replaceSelection(QStringLiteral("text\n"));
        // An existing template answered No, then a folder that is not there.
        const QString folder = form_->userDir() + QStringLiteral("/TEMPLATE");
        // An existing template is written first so that saving over it raises the overwrite
        // question.
        writeFile(folder + QStringLiteral("/old.tex"), "old\n");
        documentAnswer_ = DocumentManager::Dialogs::No;
        saveName_ = folder + QStringLiteral("/old.tex");
        // Answering No to that question ends the save and leaves the old template as it was.
        QVERIFY(!docs()->SaveDocumentAsTemplate(window, folder));
        QCOMPARE(readFile(folder + QStringLiteral("/old.tex")), QByteArray("old\n"));
        // A path under folders that do not exist makes the write fail.
        saveName_ = folder + QStringLiteral("/missing/sub/x");
        QVERIFY(!docs()->SaveDocumentAsTemplate(window, folder));
        // After both failures the document keeps its name and its changes, so it moves only once a
        // template is written.
        QCOMPARE(window->MyFilename(), before);
        QVERIFY(window->isModified());
    }
};

// The forms alone: every type's boxes show a record and store it back.
class BibPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTypeShowsAndStoresItsRecord()
    {
        // Each type's form is built on its own, with no main window.
        for (int type = 0; type < BibTypeCount; ++type) {
            TBibPanel panel(type);
            TBibEntryRecord record = NewEntryRecord(BibTypes()[size_t(type)].Name);
            for (int i = 0; i < record.FieldCount; ++i) {
                // Field i's value sits at Fields[2 * i + 1]; the delimiters alternate, "{" for odd
                // i and a space for even i.
                record.Fields[2 * i + 1] = { QStringLiteral("value %1 {x}").arg(i), i % 2 ? '{' : ' ' };
                // For the String type with a single field, Fields[0] carries the macro's name.
                if (record.FieldCount == 1 && type == BibStringType)
                    record.Fields[0].Text = QStringLiteral("macro");
            }
            // Extra fields, which have no box of their own, must come back unchanged as well.
            record.ExtraFields = { QStringLiteral("abstract = {a}"), QStringLiteral("url = \"u\"") };
            panel.showRecord(record);
            TBibEntryRecord stored = NewEntryRecord(BibTypes()[size_t(type)].Name);
            // The delimiters are copied in before storing, so equality holds only if storeRecord
            // brings back every text and the extra fields and keeps those delimiters.
            for (int i = 0; i < stored.FieldCount; ++i)
                stored.Fields[2 * i + 1].Delimiter = record.Fields[2 * i + 1].Delimiter;
            panel.storeRecord(stored);
            QVERIFY2(stored == record, qPrintable(BibTypes()[size_t(type)].Name));
        }
    }

    // The rows fix each exact name, irregular ones included, such as "Citekey" for Techreport,
    // "Master" for MastersThesis and "PHDThesis", since other tests look up boxes by these names.
    void boxesAreNamedByTypeAndField_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addRow("article journal") << 1 << "EditArticleJournal";
        QTest::addRow("techreport key") << 13 << "EditTechreportCitekey";
        QTest::addRow("misc howpublished") << 10 << "EditMiscHowPublished";
        QTest::addRow("master school") << 9 << "EditMasterSchool";
        QTest::addRow("phd thesis") << 11 << "EditPHDThesisCiteKey";
        QTest::addRow("string name") << 0 << "EditStringName";
        QTest::addRow("string value") << 0 << "EditStringValue";
        QTest::addRow("preamble") << 15 << "EditPreamble";
        QTest::addRow("book additional") << 2 << "EditBookAdd";
    }

    void boxesAreNamedByTypeAndField()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        TBibPanel panel(type);
        QVERIFY(panel.findChild<QWidget *>(name));
    }
};

// One QApplication serves both test objects; each object lives in its own scope, so it is
// destroyed before the next one runs.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int failures = 0;
    {
        BibPanelTest panels;
        // Both runs get the same arguments, and the sum of their failure counts is the exit
        // status, which is zero only when every check passed.
        failures += QTest::qExec(&panels, argc, argv);
    }
    {
        BibWindowTest windows;
        failures += QTest::qExec(&windows, argc, argv);
    }
    return failures;
}
#include "tst_bibwindow.moc"
