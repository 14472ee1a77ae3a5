// Find and replace on the editor control: the cases of FindCases.h as the
// user meets them (the modified flag, Replace all undone in one step), and
// the find dialog's histories and folding options.
#include "FindCases.h"
#include "TestEnvironment.h"
#include "editor/EditorAdapter.h"
#include "editor/EditorFindTarget.h"
#include "editor/TReplaceDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

// Each test function runs against a fresh TestEnvironment: init builds it and fails the test with
// its error text if it is not valid, and cleanup drops it, so no state carries from one test or
// data row to the next.
class FindReplaceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
    }
    void cleanup() { env_.reset(); }

    void cases_data()
    {
        // Each row carries only an index into FindCases::cases, named after the case, so the Case
        // itself never has to travel through QTest's data table.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(FindCases::cases)); ++i)
            QTest::addRow("%s", FindCases::cases[i].name) << i;
    }
    void cases()
    {
        QFETCH(int, index);
        const FindCases::Case &c = FindCases::cases[index];
        // parse turns the marked "before" string into plain text plus a selection start and
        // length, which are loaded into a fresh editor before the target wraps it.
        const FindCases::Marked before = FindCases::parse(c.before);
        EditorAdapter editor;
        editor.loadText(before.text.toUtf8());
        editor.setSelection(before.start, before.length);
        EditorFindTarget target(&editor);
        QString asked;
        // run plays the case's steps through the target; every question put to the user is
        // appended to asked, and the result is compared against the case's expected result.
        const FindCases::Result result = FindCases::run(target, c, asked);
        // mark writes the selection back into the text in the same notation as c.after, so text
        // and selection are checked by one comparison.
        QCOMPARE(FindCases::mark(editor.text(), editor.selectionStart(), editor.selectionLength()),
            QString::fromUtf16(c.after));
        QCOMPARE(asked, QString::fromLatin1(c.questions));
        QCOMPARE(int(result), int(c.result));
        const bool changed = editor.text() != before.text;
        // The modified flag must match exactly whether the text changed, so a case that only finds
        // leaves the editor unmodified.
        QCOMPARE(editor.isModified(), changed);
        // For a changed case whose steps end in "a", a single undo must bring back the whole
        // original text, so all its edits form one undo step.
        if (changed && QByteArrayView(c.steps).endsWith("a")) {
            editor.undo();
            QCOMPARE(editor.text(), before.text);
        }
    }

    // Text beyond ASCII: offsets stay in characters through the edits.
    void replaceAllAcrossMultiByteText()
    {
        EditorAdapter editor;
        // The non-BMP character is a surrogate pair in QString and four bytes in UTF-8, so UTF-8,
        // UTF-16 and character offsets all disagree after it.
        editor.loadText(QStringLiteral("\u00e4 \U0001D11E \u00e4\n\u00c4").toUtf8());
        EditorFindTarget target(&editor);
        FindReplace engine;
        engine.open(target);
        // With default options the capital one matches too: the two lowercase ones plus the
        // capital one give the 3 replacements checked below.
        QCOMPARE(engine.replaceAll(target, QStringLiteral("\u00e4"), QStringLiteral("ae"), {}),
            FindReplace::Result::Done);
        QCOMPARE(editor.text(), QStringLiteral("ae \U0001D11E ae\nae"));
        QCOMPARE(engine.replacements(), 3);
        // After Replace all the caret sits at the end of the text, past the last replacement.
        QCOMPARE(editor.caretPosition(), editor.length());
    }

    void historyKeepsOneEntryPerTextNewestFirst()
    {
        TReplaceDlg dialog;
        auto *find = dialog.findChild<QComboBox *>(QStringLiteral("Find"));
        auto *replace = dialog.findChild<QComboBox *>(QStringLiteral("Replace"));
        // "Foo" after "foo" shows the history treating texts that differ only in case as one
        // entry, keeping the newest spelling at the top.
        for (const char *text : { "foo", "bar", "Foo" }) {
            find->setEditText(QString::fromLatin1(text));
            replace->setEditText(QStringLiteral("r"));
            dialog.UpdateCombos();
        }
        QStringList items;
        for (int i = 0; i < find->count(); ++i)
            items << find->itemText(i);
        QCOMPARE(items, QStringList({ QStringLiteral("Foo"), QStringLiteral("bar") }));
        QCOMPARE(dialog.findText(), QStringLiteral("Foo"));
        // Three identical replace texts leave a single entry.
        QCOMPARE(replace->count(), 1);

        dialog.setFindText(QString()); // opened with nothing selected
        QCOMPARE(dialog.findText(), QString());
        // Clearing the find text leaves the two history items in place.
        QCOMPARE(find->count(), 2);
    }

    // Each group's choice stands apart from the others'.
    void optionGroupsChooseIndependently()
    {
        TReplaceDlg dialog;
        FindOptions options = dialog.options();
        QVERIFY(!options.backward);
        // The defaults are forward direction, global scope and origin at the cursor.
        for (const char *name : { "radioForward", "radioGlobal", "radioCursor" })
            QVERIFY2(dialog.findChild<QRadioButton *>(QLatin1String(name))->isChecked(), name);
        dialog.findChild<QRadioButton *>(QStringLiteral("radioBackward"))->click();
        dialog.findChild<QRadioButton *>(QStringLiteral("radioSelectedText"))->click();
        options = dialog.options();
        QVERIFY(options.backward);
        QCOMPARE(options.scope, FindOptions::Scope::SelectedText);
        // Picking selected text as the scope must not move the origin group off From cursor.
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("radioCursor"))->isChecked());
        QCOMPARE(options.origin, FindOptions::Origin::FromCursor);
    }

    void dotsButtonFoldsTheOptions()
    {
        TReplaceDlg dialog;
        // The window is shown and exposed first, so fullHeight is the laid-out height.
        dialog.showDialog();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int fullHeight = dialog.height();
        auto *dots = dialog.findChild<QPushButton *>(QStringLiteral("Button5"));
        QCOMPARE(dots->toolTip(), QStringLiteral("Show / Hide options"));
        dots->click();
        QVERIFY(!dialog.optionsShown());
        const QList<QGroupBox *> groups = dialog.findChildren<QGroupBox *>();
        // All four option group boxes are hidden when folded.
        QCOMPARE(groups.size(), 4);
        for (const QGroupBox *group : groups)
            QVERIFY(group->isHidden());
        // QTRY because the dialog may shrink only after the layout has been processed; unfolding
        // must restore exactly the earlier height.
        QTRY_VERIFY(dialog.height() < fullHeight);
        dots->click();
        QVERIFY(dialog.optionsShown());
        QTRY_COMPARE(dialog.height(), fullHeight);
    }
};

QTEST_MAIN(FindReplaceTest)
#include "tst_findreplace.moc"
