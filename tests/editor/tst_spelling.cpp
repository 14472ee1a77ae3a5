// The spelling check's dialog walking a small document (Change, Change all,
// Ignore all, Cancel) and the live marking of an editor: TeX-aware, the
// visible rows first, edits re-marked.
#include "TestEnvironment.h"
#include "editor/EditorAdapter.h"
#include "editor/EditorSpellText.h"
#include "editor/SpellCheckRun.h"
#include "editor/SpellChecker.h"
#include "editor/SpellMarker.h"
#include "editor/TSpellDialog.h"
#include "editor/TThesaurusDialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using Spans = QList<std::pair<int, int>>;

// Every test here gets a fresh environment, an en_US checker whose user dictionary lives under the
// environment's data home, and a shown, exposed editor with TeX highlighting, created in init and
// destroyed in reverse order in cleanup.
class SpellingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<EditorAdapter> editor_;
    std::unique_ptr<SpellChecker> checker_;

    // The marked words, as text.
    QStringList markedWords() const
    {
        QStringList words;
        const QString text = editor_->text();
        for (const auto &[start, length] : editor_->spellMarks())
            words.append(text.mid(start, length));
        return words;
    }

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
        checker_ = std::make_unique<SpellChecker>();
        QString error;
        if (!checker_->load(QStringLiteral("en_US"), &error))
            QSKIP("the en_US Hunspell dictionary is not installed (hunspell-en-us)");
        // Pointing the user dictionary at the test's data home lets dialogChangesAndIgnores read
        // back the word that Add wrote.
        checker_->setUserDictionary(env_->dataHome() + QStringLiteral("/Tavrel/default.udt"));
        editor_ = std::make_unique<EditorAdapter>();
        editor_->resize(500, 300);
        editor_->setHighlighting(EditorAdapter::Highlighting::TeX);
        // The live-marking tests depend on which rows are on screen, so the editor must be shown
        // and exposed before any test runs.
        editor_->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    }
    void cleanup()
    {
        editor_.reset();
        checker_.reset();
        env_.reset();
    }

    void dialogChangesAndIgnores()
    {
        // The text holds a TeX command with a misspelled argument, two misspellings repeated on
        // one row, a comment row with a misspelling, and a made-up word that appears twice.
        editor_->loadText("\\section{Teh start}\nteh wrold, and teh wrold.\n% teh comment\nqwzx and qwzx teh\n");
        EditorSpellText text(editor_.get());
        SpellCheckRun run(text, text, *checker_, 0);
        TSpellDialog dialog(run);
        QVERIFY(dialog.start());
        // The first word reported is the argument of \section, not the command name, and the
        // editor selects it while it is asked about.
        QCOMPARE(dialog.EditWord->text(), QStringLiteral("Teh"));
        QCOMPARE(editor_->selectedText(), QStringLiteral("Teh"));
        QVERIFY(!dialog.ListSuggestions->findItems(QStringLiteral("The"), Qt::MatchExactly).isEmpty());
        dialog.EditChangeTo->setText(QStringLiteral("The"));
        // Change replaces only this occurrence, so the next question is the lowercase "teh" on row
        // two.
        dialog.BtnChange->click();
        QCOMPARE(dialog.EditWord->text(), QStringLiteral("teh"));
        dialog.EditChangeTo->setText(QStringLiteral("the"));
        // Change all replaces this and every later "teh" outside the comment, including the one at
        // the end of the last row, as the final text below shows.
        dialog.BtnChangeAll->click();
        QCOMPARE(dialog.EditWord->text(), QStringLiteral("wrold"));
        QCOMPARE(editor_->selectedText(), QStringLiteral("wrold"));
        dialog.BtnIgnoreAll->click();
        // The second "teh" was changed and the second "wrold" passed over on
        // the way; the comment line is never read.
        QCOMPARE(dialog.EditWord->text(), QStringLiteral("qwzx"));
        // After Add the second "qwzx" is not asked about, and the run finishes with the dialog
        // accepted.
        dialog.BtnAdd->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.cancelled());
        QCOMPARE(editor_->text(),
            QStringLiteral("\\section{The start}\nthe wrold, and the wrold.\n% teh comment\nqwzx and qwzx the\n"));
        QVERIFY(TSpellDialog::endMessage(run).contains(QStringLiteral("complete")));
        // "Add" reached the user dictionary file.
        QFile added(checker_->userDictionary());
        QVERIFY(added.open(QIODevice::ReadOnly));
        // The user dictionary file holds exactly the added word followed by a newline.
        QCOMPARE(added.readAll(), QByteArray("qwzx\n"));
    }

    void dialogCancelAndCaret()
    {
        editor_->loadText("wrold one\nteh two teh\n");
        EditorSpellText text(editor_.get());
        // From the caret on: the word before it is not checked.
        SpellCheckRun run(text, text, *checker_, editor_->lineStart(2));
        TSpellDialog dialog(run);
        QVERIFY(dialog.start());
        QCOMPARE(dialog.EditWord->text(), QStringLiteral("teh"));
        // Ignore passes over only this occurrence, so the same word comes up again at its second
        // place.
        dialog.BtnIgnore->click();
        QCOMPARE(dialog.EditWord->text(), QStringLiteral("teh"));
        dialog.BtnCancel->click();
        // Cancel ends the run with cancelled() true and leaves the text untouched.
        QVERIFY(dialog.cancelled());
        QCOMPARE(editor_->text(), QStringLiteral("wrold one\nteh two teh\n"));
    }

    // The synonym chosen replaces the word without MyThes' note on it.
    void thesaurusTakesTheSynonym()
    {
        Thesaurus thesaurus;
        QString error;
        if (!thesaurus.load(QStringLiteral("en_US"), &error))
            QSKIP("the en_US thesaurus is not installed (mythes-en-us)");
        TThesaurusDialog dialog(thesaurus);
        dialog.lookUp(QStringLiteral("happy"));
        QVERIFY(dialog.ListMeanings->count() > 0);
        // Before any synonym is picked, the replacement is the word that was looked up.
        QCOMPARE(dialog.replacement(), QStringLiteral("happy"));
        const QList<QListWidgetItem *> found = dialog.ListSynonyms->findItems(QStringLiteral("glad"), Qt::MatchStartsWith);
        QVERIFY(!found.isEmpty());
        dialog.ListSynonyms->setCurrentItem(found.first());
        QCOMPARE(dialog.replacement(), QStringLiteral("glad"));
        // synonymWord drops a parenthesised note after the word and returns a plain word as it is.
        QCOMPARE(TThesaurusDialog::synonymWord(QStringLiteral("well-chosen (similar term)")), QStringLiteral("well-chosen"));
        QCOMPARE(TThesaurusDialog::synonymWord(QStringLiteral("content")), QStringLiteral("content"));
    }

    void liveMarkingIsTeXAware()
    {
        editor_->loadText("\\section{Intro} teh wrold \\badcommand\n% speling in a comment\nGood text here.\n");
        // The options callback returns default SpellParserOptions each time the marker asks for
        // them.
        SpellMarker marker(editor_.get(), checker_.get(), [] { return SpellParserOptions {}; });
        marker.setEnabled(true);
        // Marking runs in the background, so QTRY polls until the marker is no longer busy.
        QTRY_VERIFY(!marker.busy());
        // Only the two plain-text misspellings are marked: the \section argument "Intro", the
        // unknown command and the comment row's "speling" are not.
        QCOMPARE(markedWords(), (QStringList { QStringLiteral("teh"), QStringLiteral("wrold") }));

        // Typing re-marks the row.
        editor_->setCaretPosition(editor_->lineStart(3) + 4);
        editor_->replaceRange(editor_->lineStart(3) + 4, 0, QStringLiteral(" mispeled"));
        QTRY_COMPARE(markedWords(),
            (QStringList { QStringLiteral("teh"), QStringLiteral("wrold"), QStringLiteral("mispeled") }));
        // A word put right is no longer marked.
        editor_->replaceRange(editor_->text().indexOf(QStringLiteral("wrold")), 5, QStringLiteral("world"));
        QTRY_COMPARE(markedWords(), (QStringList { QStringLiteral("teh"), QStringLiteral("mispeled") }));
        // Ignored words go when the marks are redone.
        checker_->ignoreAll(QStringLiteral("teh"));
        // ignoreAll alone leaves existing marks in place; remarkAll redoes them and the ignored
        // word drops out.
        marker.remarkAll();
        QTRY_VERIFY(!marker.busy());
        QCOMPARE(markedWords(), (QStringList { QStringLiteral("mispeled") }));

        marker.setEnabled(false);
        // Disabling the marker clears every mark at once, with no waiting.
        QVERIFY(editor_->spellMarks().isEmpty());
    }

    // A word is not underlined while it is typed: it is marked when a blank
    // ends it or the caret leaves it.
    void wordBeingTypedIsMarkedWhenLeft()
    {
        editor_->loadText("Good text.\n");
        SpellMarker marker(editor_.get(), checker_.get(), [] { return SpellParserOptions {}; });
        marker.setEnabled(true);
        QTRY_VERIFY(!marker.busy());
        QWidget *control = editor_->findChild<QWidget *>(QStringLiteral("MainEditControl"));
        // Offset 10 is the end of "Good text.", before the newline.
        editor_->setCaretPosition(10);
        QTest::keyClicks(control, QStringLiteral(" wrld"));
        // A short wait lets the marker act if it would; the unfinished word must still be
        // unmarked.
        QTest::qWait(50);
        QVERIFY(markedWords().isEmpty());
        // The blank before "tpo" ends "wrld", which is then marked, while "tpo" is still under the
        // caret.
        QTest::keyClicks(control, QStringLiteral(" tpo"));
        QTRY_COMPARE(markedWords(), QStringList { QStringLiteral("wrld") });
        // Home moves the caret off "tpo", so it is marked as well.
        QTest::keyClick(control, Qt::Key_Home);
        QTRY_COMPARE(markedWords(), (QStringList { QStringLiteral("wrld"), QStringLiteral("tpo") }));
    }

    // The rows on screen are marked at once; the rest follows in idle time.
    void liveMarkingStartsOnScreen()
    {
        QByteArray text;
        // 3000 rows, each with exactly one misspelling, far more than fit in a 300-pixel-high
        // editor.
        for (int i = 0; i < 3000; ++i)
            text += "Row " + QByteArray::number(i) + " has a wrold in it.\n";
        editor_->loadText(text);
        SpellMarker marker(editor_.get(), checker_.get(), [] { return SpellParserOptions {}; });
        marker.setEnabled(true);
        // Read right after enabling, without waiting: only the visible rows are marked, fewer than
        // 3000, and the marker is still busy with the rest.
        const Spans now = editor_->spellMarks();
        QVERIFY(!now.isEmpty());
        QVERIFY(now.size() < 3000);
        QVERIFY(marker.busy());
        QTRY_VERIFY_WITH_TIMEOUT(!marker.busy(), 20000);
        QCOMPARE(editor_->spellMarks().size(), 3000);
        // A paste of many rows goes to the idle pass too.
        editor_->replaceRange(0, 0, QString::fromLatin1(text));
        // Pasting the same 3000 rows at the start doubles the misspellings to 6000, and these are
        // also marked by the idle pass.
        QTRY_COMPARE_WITH_TIMEOUT(editor_->spellMarks().size(), 6000, 20000);
    }
};

QTEST_MAIN(SpellingTest)
#include "tst_spelling.moc"
