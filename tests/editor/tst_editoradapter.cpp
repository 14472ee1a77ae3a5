// The editor control in the program's counting: character offsets with a
// line break as one character, rows from 1, and the notifications the
// document window relies on.
#include "TestEnvironment.h"
#include "editor/EditorAdapter.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// A fresh environment and a shown editor are made for each test function, because Qt Test calls
// init before every test and cleanup after it. No text, bookmark, undo step or wrap setting
// carries over from one test to the next.
class EditorAdapterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<EditorAdapter> editor_;

    // The adapter is a wrapper; key clicks, grabs and mouse clicks go to its inner widget, found
    // by object name. findChild returns null when no descendant has that name.
    QWidget *control() const { return editor_->findChild<QWidget *>(QStringLiteral("MainEditControl")); }

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
        editor_ = std::make_unique<EditorAdapter>();
        editor_->resize(500, 300);
        editor_->show();
        // The wrap, paint and caret tests measure layout and grab pixels, so they need a window
        // that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    }
    void cleanup()
    {
        // The editor goes first, in reverse order of creation, so the widget is gone before the
        // environment it was made in.
        editor_.reset();
        env_.reset();
    }

    // Every offset agrees with QString's counting of text(), whatever the
    // characters take in UTF-8.
    void offsetsCountCharacters_data()
    {
        // Each text mixes characters of one to four UTF-8 bytes. U+1D11E takes two QString units,
        // so the expected offsets count UTF-16 units rather than bytes or code points.
        QTest::addColumn<QString>("text");
        QTest::addRow("ascii") << QStringLiteral("ab\ncd\n\nx");
        QTest::addRow("umlaut and euro") << QStringLiteral("\u00e4b\nc\u20acd");
        QTest::addRow("outside the BMP") << QStringLiteral("a\U0001D11Eb\n\U0001D11E\n\u00fc");
        QTest::addRow("trailing break") << QStringLiteral("\u00df\n");
    }
    void offsetsCountCharacters()
    {
        QFETCH(QString, text);
        editor_->loadText(text.toUtf8());
        QCOMPARE(editor_->text(), text);
        QCOMPARE(editor_->length(), text.size());
        // Splitting on the break gives one more entry than there are breaks. For "ß\n" that is two
        // rows, the second one empty, and lineCount must agree.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(editor_->lineCount(), lines.size());
        // For "ab\ncd\n\nx" the rows start at 0, 3, 6 and 7; each step adds the row's length plus
        // one for its break.
        int rowStart = 0;
        for (int row = 1; row <= lines.size(); ++row) {
            QCOMPARE(editor_->line(row), lines.at(row - 1));
            QCOMPARE(editor_->lineStart(row), rowStart);
            rowStart += lines.at(row - 1).size() + 1;
        }
        // p runs up to and including text.size(), so the caret after the last character is checked
        // too.
        for (int p = 0; p <= text.size(); ++p) {
            if (p < text.size() && text.at(p).isLowSurrogate())
                continue; // no caret between the halves of a pair
            editor_->setCaretPosition(p);
            QCOMPARE(editor_->caretPosition(), p);
            const QString before = text.left(p);
            QCOMPARE(editor_->caretRow(), before.count(QLatin1Char('\n')) + 1);
            // lastIndexOf gives -1 on the first row, so the column there is p itself. For "ab\ncd"
            // at p=4 the row is 2 and the column is 4-3=1, which shows that columns count from 0.
            QCOMPARE(editor_->caretColumn(), p - int(before.lastIndexOf(QLatin1Char('\n')) + 1));
        }
        // Every selection reaches the end of the text, and starts on low surrogates are skipped
        // for the same reason as with the caret.
        for (int start = 0; start < text.size(); ++start) {
            if (text.at(start).isLowSurrogate())
                continue;
            const int length = text.size() - start;
            editor_->setSelection(start, length);
            QCOMPARE(editor_->selectionStart(), start);
            QCOMPARE(editor_->selectionLength(), length);
            QCOMPARE(editor_->selectedText(), text.mid(start));
        }
    }

    void selectionAndReplacementAroundMultiByteCharacters()
    {
        // The offsets are ä0 b1 \n2 c3 €4 d5. Position 5 is on row 2 at column 5-3=2, and offsets
        // 3..4 hold "c€" even though € is three bytes.
        editor_->loadText(QStringLiteral("\u00e4b\nc\u20acd").toUtf8());
        editor_->setCaretPosition(5);
        QCOMPARE(editor_->caretRow(), 2);
        QCOMPARE(editor_->caretColumn(), 2);
        editor_->setSelection(3, 2);
        QCOMPARE(editor_->selectedText(), QStringLiteral("c\u20ac"));
        QCOMPARE(editor_->selectionLength(), 2);

        // Two characters are replaced by three, so the length goes from 6 to 7. The caret lands
        // after the insert at 3+3=6, on row 3.
        editor_->replaceSelection(QStringLiteral("\u00fc\r\n\u00f6")); // a pasted CR LF arrives as one LF
        QCOMPARE(editor_->text(), QStringLiteral("\u00e4b\n\u00fc\n\u00f6d"));
        QCOMPARE(editor_->length(), 7);
        QCOMPARE(editor_->caretPosition(), 6);
        QCOMPARE(editor_->caretRow(), 3);
        QCOMPARE(editor_->utf8Text(), QStringLiteral("\u00e4b\n\u00fc\n\u00f6d").toUtf8());
    }

    void rowsAndVisualRowsUnderWordWrap()
    {
        // At this width the thirty words of row 1 cannot fit on one visual row.
        editor_->resize(220, 300);
        QString longRow;
        for (int i = 0; i < 30; ++i)
            longRow += QStringLiteral("word%1 ").arg(i);
        editor_->loadText((longRow + QStringLiteral("\nsecond\nab")).toUtf8());

        editor_->setWordWrap(true);
        QVERIFY(editor_->wordWrap());
        // Wrapping happens after the call returns, so the check polls. Row 2 starting past visual
        // row 3 means row 1 takes at least three visual rows.
        QTRY_VERIFY(editor_->visualRowOfRow(2) > 3);
        const int wrappedSecond = editor_->visualRowOfRow(2);
        // "second" fits on one visual row, so row 3 follows directly after it.
        QCOMPARE(editor_->visualRowOfRow(3), wrappedSecond + 1);

        // Source rows do not change with the wrap: a caret deep in the long
        // row is still on row 1.
        editor_->setCaretPosition(longRow.size() - 3);
        QCOMPARE(editor_->caretRow(), 1);
        // Going to a shorter row keeps the column as far as the row is long.
        editor_->setCaretRow(3);
        QCOMPARE(editor_->caretRow(), 3);
        // Row 3 is "ab", so the large column from deep in row 1 is cut down to its length, 2.
        QCOMPARE(editor_->caretColumn(), 2);
        editor_->setCaretPosition(2);
        editor_->setCaretRow(2);
        // Row 2, "second", is long enough to keep column 2.
        QCOMPARE(editor_->caretPosition(), editor_->lineStart(2) + 2);

        editor_->setWordWrap(false);
        // Without wrap, every source row is again exactly one visual row.
        QTRY_COMPARE(editor_->visualRowOfRow(2), 2);
    }

    // Ctrl+End on a long wrapped document must not lay out every row above
    // the end first: the caret moves at once, the rows in between keep their
    // estimated height until idle time wraps them, and the end is shown
    // once its rows are laid out. Ctrl+Shift+End selects from the anchor.
    void ctrlEndDoesNotWrapTheWholeDocumentFirst()
    {
        // The document has 3000 long rows and then "last" as row 3001, so laying it all out would
        // be costly.
        QString row;
        for (int i = 0; i < 40; ++i)
            row += QStringLiteral("word%1 ").arg(i);
        QString text;
        for (int i = 0; i < 3000; ++i)
            text += row + QLatin1Char('\n');
        text += QStringLiteral("last");
        editor_->setWordWrap(true);
        editor_->loadText(text.toUtf8());
        editor_->setCaretPosition(5);

        // The anchor is at 5, so the selection runs from there to the very end.
        QTest::keyClick(control(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor_->selectionStart(), 5);
        QCOMPARE(editor_->selectionLength(), text.size() - 5);
        // Visual row 1500 still equals source row 1500, so the rows above it still count as one
        // visual row each: none of them has been wrapped.
        QCOMPARE(editor_->visualRowOfRow(1500), 1500); // not laid out yet

        QTest::keyClick(control(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(editor_->caretPosition(), text.size());
        QCOMPARE(editor_->selectionLength(), 0);
        // The last row, 3001, must come into view once its rows are laid out.
        QTRY_VERIFY(editor_->lastVisibleRow() >= 3001 && editor_->firstVisibleRow() <= 3001);
        QTRY_VERIFY(editor_->visualRowOfRow(1500) > 1500); // idle time wraps the rest
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("expected");

        // The offsets in this text are LaTeXe at 0, "tex" at 7 and "TeX" at 11. The expected value
        // is the start of the match, or -1 when there is none.
        const QString t = QStringLiteral("LaTeXe tex TeX");
        QTest::addRow("any case finds inside a word") << t << "TeX" << 0 << false << false << false << 2;
        QTest::addRow("matching case") << t << "tex" << 0 << true << false << false << 7;
        QTest::addRow("whole word") << t << "TeX" << 0 << false << true << false << 7;
        QTest::addRow("whole word, matching case") << t << "TeX" << 0 << true << true << false << 11;
        // The match at 2 begins before position 3, so the next one, at 7, is found.
        QTest::addRow("from a position") << t << "TeX" << 3 << false << false << false << 7;
        QTest::addRow("backward from the end") << t << "TeX" << 14 << true << false << true << 11;
        // Searching backward from 11 does not find the match that starts exactly at 11; it finds
        // the one inside LaTeXe.
        QTest::addRow("backward skips a match at the start") << t << "TeX" << 11 << true << false << true << 2;
        QTest::addRow("backward whole word") << t << "tex" << 11 << false << true << true << 7;
        QTest::addRow("not found") << t << "LaTeX2e" << 0 << false << false << false << -1;
        // The only "TeXe" starts at 2, which is before the start position 5.
        QTest::addRow("nothing behind the start") << t << "TeXe" << 5 << false << false << false << -1;
        // The whole-word search rejects offset 1, since ä is a letter next to it, and takes 5.
        QTest::addRow("umlaut is a word character") << QStringLiteral("\u00e4TeX TeX") << "TeX" << 0 << true << true
                                                    << false << 5;
        QTest::addRow("underscore is a word character") << "a_TeX TeX"
                                                        << "TeX" << 0 << true << true << false << 6;
        QTest::addRow("backslash is not") << "\\TeX"
                                          << "TeX" << 0 << true << true << false << 1;
        // The text is €0 €1 \n2 b3 ä4 r5. Offset 4 shows that the multi-byte characters before it
        // count as one each.
        QTest::addRow("offsets after multi-byte text") << QStringLiteral("\u20ac\u20ac\nb\u00e4r")
                                                       << QStringLiteral("\u00c4R") << 0 << false << false << false << 4;
        // Searching backward from the end (9), the case is folded for Ä, so "BÄR" matches at 7.
        QTest::addRow("folding beyond ASCII, backward") << QStringLiteral("b\u00e4r x B\u00c4R") << QStringLiteral("\u00c4r")
                                                        << 9 << false << false << true << 7;
        // "är" inside "bär" at 1 is not a whole word, so the case-folded "ÄR" at 4 is taken.
        QTest::addRow("folding beyond ASCII, whole word") << QStringLiteral("b\u00e4r \u00c4R") << QStringLiteral("\u00e4r")
                                                          << 0 << false << true << false << 4;
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, from);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, backward);
        QFETCH(int, expected);
        editor_->loadText(text.toUtf8());
        EditorAdapter::SearchOptions options;
        options.caseSensitive = matchCase;
        options.wholeWord = wholeWord;
        options.backward = backward;
        QCOMPARE(editor_->find(what, from, options), expected);
    }

    void bookmarksHoldOneRowEach()
    {
        editor_->loadText("r1\nr2\nr3\nr4\nr5");
        QCOMPARE(editor_->bookmarkRow(3), -1);
        QVERIFY(!editor_->gotoBookmark(3));

        // Bookmark 3 is first set on row 2, then moved to row 4. Bookmark 0 stays on row 2: each
        // slot holds one row.
        editor_->setCaretRow(2);
        editor_->setBookmark(3);
        editor_->setBookmark(0);
        editor_->setCaretRow(4);
        editor_->setBookmark(3); // moves it
        QCOMPARE(editor_->bookmarkRow(3), 4);
        QCOMPARE(editor_->bookmarkRow(0), 2);

        editor_->setCaretPosition(0);
        QVERIFY(editor_->gotoBookmark(3));
        QCOMPARE(editor_->caretRow(), 4);

        // A bookmark stays with its row when rows are inserted above it.
        editor_->setCaretPosition(0);
        // Inserting a row at offset 0 pushes each bookmarked row down by one, so 4 becomes 5 and 2
        // becomes 3.
        editor_->replaceSelection(QStringLiteral("new\n"));
        QCOMPARE(editor_->bookmarkRow(3), 5);
        QCOMPARE(editor_->bookmarkRow(0), 3);

        // Slot 10 reports -1 afterwards; the call leaves nothing for it.
        editor_->setBookmark(10);
        editor_->setBookmark(-1);
        QCOMPARE(editor_->bookmarkRow(10), -1);
    }

    void tokenAt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // Here "\section" takes offsets 0..7, the brace is at 8 and x is at 9.
        const QString section = QStringLiteral("\\section{x}");
        QTest::addRow("on the backslash") << section << 0 << "\\section";
        QTest::addRow("inside the letters") << section << 4 << "\\section";
        QTest::addRow("last letter") << section << 7 << "\\section";
        QTest::addRow("brace after it") << section << 8 << "";
        QTest::addRow("argument word") << section << 9 << "x";
        // The source "a\\\\b" is the text a, \, \, b. Either backslash of the pair belongs to the
        // token "\\", and the b after it is a plain word.
        QTest::addRow("first of a double backslash") << "a\\\\b" << 1 << "\\\\";
        QTest::addRow("second of a double backslash") << "a\\\\b" << 2 << "\\\\";
        QTest::addRow("letters after an escaped backslash") << "a\\\\b" << 3 << "b";
        // The text is three backslashes followed by "emph". The first two form an escaped pair, so
        // the command starts at 2.
        QTest::addRow("command after an escaped backslash") << "\\\\\\emph" << 4 << "\\emph";
        QTest::addRow("control symbol") << "\\{x" << 1 << "\\{";
        // A digit does not continue a command name, so offset 6 yields "2" alone.
        QTest::addRow("digits glued to a command") << "\\alpha2 " << 6 << "2";
        QTest::addRow("word with umlaut") << QStringLiteral("word \u00fcber") << 6 << QStringLiteral("\u00fcber");
        QTest::addRow("punctuation") << "x, y" << 1 << "";
        QTest::addRow("line break") << "line\nnext" << 4 << "";
        QTest::addRow("beyond the end") << "x" << 1 << "";
        // The text "Grüße\n" takes offsets 0..5, so offset 8 is the m of \emph.
        QTest::addRow("after multi-byte rows") << QStringLiteral("Gr\u00fc\u00dfe\n\\emph") << 8 << "\\emph";
    }
    void tokenAt()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, expected);
        editor_->loadText(text.toUtf8());
        QCOMPARE(editor_->tokenAt(position), expected);
    }

    void undoRedoAndTheModifiedFlag()
    {
        editor_->loadText("abc");
        QSignalSpy modification(editor_.get(), &EditorAdapter::modificationChanged);
        QVERIFY(!editor_->isModified());

        editor_->setCaretPosition(3);
        // Typing two characters raises the modified flag only once: the signal fires on a change
        // of state, not on each edit.
        QTest::keyClicks(control(), QStringLiteral("de"));
        QCOMPARE(editor_->text(), QStringLiteral("abcde"));
        QVERIFY(editor_->isModified());
        QVERIFY(editor_->canUndo());
        QVERIFY(!editor_->canRedo());

        editor_->undo();
        QCOMPARE(editor_->text(), QStringLiteral("abc"));
        // Undoing back to the loaded text clears the flag.
        QVERIFY(!editor_->isModified()); // back at the save point
        QVERIFY(editor_->canRedo());
        editor_->redo();
        QVERIFY(editor_->isModified());
        QVERIFY(!editor_->canRedo());

        editor_->setModified(false);
        QVERIFY(!editor_->isModified());
        editor_->setModified(true); // marked without an edit
        QVERIFY(editor_->isModified());
        // The five changes come from typing, undo, redo, setModified(false) and setModified(true).
        QCOMPARE(modification.size(), 5);
        const QList<bool> expected { true, false, true, false, true };
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(modification.at(i).at(0).toBool(), expected.at(i));

        // Edits inside one group are one undo step.
        editor_->setCaretPosition(0);
        {
            // The group lasts until the end of this scope, so both replacements are undone as one
            // step.
            UndoGroup group(editor_.get());
            editor_->replaceSelection(QStringLiteral("1"));
            editor_->replaceSelection(QStringLiteral("2"));
        }
        editor_->undo();
        QCOMPARE(editor_->text(), QStringLiteral("abcde"));
    }

    void loadTextLeavesNoUndoAndIsUnmodified()
    {
        editor_->setText(QStringLiteral("typed"));
        QVERIFY(editor_->isModified());
        QSignalSpy modification(editor_.get(), &EditorAdapter::modificationChanged);
        // The length 15 has to be given: 6 bytes of "first\n", 3 for €, the NUL and 5 for "after".
        // Without it the construction from a char pointer would stop at the NUL.
        const QByteArray bytes("first\n\xE2\x82\xAC\0after", 15);
        editor_->loadText(bytes);
        QCOMPARE(editor_->utf8Text(), bytes); // a NUL byte does not cut the text
        QVERIFY(!editor_->isModified());
        QVERIFY(!editor_->canUndo());
        QCOMPARE(editor_->caretPosition(), 0);
        // The editor was modified by setText, so loading emits exactly one change, to false.
        QCOMPARE(modification.size(), 1);
        QCOMPARE(modification.at(0).at(0).toBool(), false);
    }

    void caretMovesAreToldApartFromTextChanges()
    {
        editor_->loadText("abc\ndef");
        QSignalSpy moved(editor_.get(), &EditorAdapter::caretMoved);
        QSignalSpy changed(editor_.get(), &EditorAdapter::textChanged);
        // The wait lets signals still pending from loadText arrive before the spies are cleared.
        QTest::qWait(50);
        moved.clear();
        changed.clear();

        editor_->setCaretPosition(5);
        QTRY_VERIFY(moved.size() >= 1);
        QCOMPARE(changed.size(), 0);

        moved.clear();
        // Typing moves the caret too, yet only textChanged is reported for it.
        QTest::keyClick(control(), Qt::Key_X);
        QTRY_VERIFY(changed.size() >= 1);
        QTest::qWait(50);
        QCOMPARE(moved.size(), 0);

        QTest::keyClick(control(), Qt::Key_Left);
        QTRY_VERIFY(moved.size() >= 1);

        // A hidden editor (a window in the background) paints nothing and
        // still reports the moves.
        editor_->hide();
        moved.clear();
        editor_->setCaretPosition(1);
        QTRY_VERIFY(moved.size() >= 1);
        // The one text change is still the X typed above; the hidden move added none.
        QCOMPARE(changed.size(), 1);
    }

    void insertKeyTogglesOverwrite()
    {
        QSignalSpy spy(editor_.get(), &EditorAdapter::insertModeChanged);
        // The editor starts in insert mode, and the signal carries the new mode.
        QVERIFY(editor_->insertMode());
        QTest::keyClick(control(), Qt::Key_Insert);
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!editor_->insertMode());
        editor_->setInsertMode(true);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
    }

    void rowColoursPaintTheRowUntilCleared()
    {
        editor_->loadText("one\ntwo\nthree");
        const QColor background(255, 0, 0);
        // Each pixel row is scanned from mid-width to the right edge, where these short rows have
        // no glyphs. The lambda collects the y of every pixel row containing the pure background
        // colour.
        auto redRows = [this, background] {
            const QImage image = control()->grab().toImage();
            QList<int> rows;
            for (int y = 0; y < image.height(); ++y)
                for (int x = image.width() / 2; x < image.width(); ++x)
                    if (image.pixelColor(x, y) == background) {
                        rows << y;
                        break;
                    }
            return rows;
        };
        QVERIFY(redRows().isEmpty());

        editor_->setRowColours(2, Qt::white, background);
        const QList<int> rows = redRows();
        QVERIFY(!rows.isEmpty());
        // One text row high, and not the first row.
        const int rowHeight = rows.size();
        // The first red pixel row lies at least one row height down, so row 2 is painted and row 1
        // is not.
        QVERIFY(rows.first() >= rowHeight - 1);
        QCOMPARE(rows.last() - rows.first() + 1, rowHeight);

        editor_->clearRowColours();
        QVERIFY(redRows().isEmpty());
    }

    void mouseReleaseIsReported()
    {
        editor_->loadText("text");
        QSignalSpy spy(editor_.get(), &EditorAdapter::mouseReleased);
        auto *area = qobject_cast<QAbstractScrollArea *>(control());
        QVERIFY(area);
        // The click goes to the scroll area's viewport at a point inside the first row.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
        QTRY_COMPARE(spy.size(), 1);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(EditorAdapterTest)
#include "tst_editoradapter.moc"
