// Find and replace from the main window: Ctrl+F and F3 typed into the
// editor, the dialog's buttons, the commands' enabling and the search
// position in the status bar.
#include "MainWindowFixture.h"
#include "app/FindController.h"
#include "app/TMainForm.h"
#include "base/ActionIds.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "editor/TReplaceDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// FindTest opens doc.tex with text_ and works the find dialog and keys through the main window;
// the fixture supplies the form and document helpers.
class FindTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    // 34 characters: "beta" at 6 and 29, "alpha" at 0, 11 and 23.
    const QString text_ = QStringLiteral("alpha beta alpha\ngamma alpha beta\n");
    // asked_ collects each question the find engine asks, and answer_ is the reply given to every
    // one, No by default.
    QStringList asked_;
    bool answer_ = false;

    // The dialog exists before it is shown, so tests can fill its fields without opening it.
    TReplaceDlg *dialog() const { return form_->findController()->dialog(); }
    EditorAdapter *editor() const { return active()->MainEdit; }
    QPushButton *button(const char *name) const
    {
        return dialog()->findChild<QPushButton *>(QLatin1String(name));
    }
    // Keys go to the editor as typed there, with the main window active.
    void typeIntoEditor(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Activating and waiting first makes the key events arrive as they would in use; the keys
        // go to the child control named "MainEditControl".
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QWidget *control = editor()->findChild<QWidget *>(QStringLiteral("MainEditControl"));
        control->setFocus();
        QTest::keyClick(control, key, modifiers);
    }
    void openFind()
    {
        typeIntoEditor(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(dialog()->isVisible());
    }

private Q_SLOTS:
    void init()
    {
        newUser();
        writeFile(home() + QStringLiteral("/doc.tex"), text_.toUtf8());
        startForm();
        asked_.clear();
        answer_ = false;
        // The question hook replaces the message box, so the tests answer without a dialog.
        form_->findController()->engine().setQuestion([this](const QString &text) {
            asked_ << text;
            return answer_;
        });
    }
    void cleanup()
    {
        // The errors are copied first and compared after tearDown, so the fixture is torn down
        // even when the comparison fails and returns.
        const QStringList errors = errors_;
        tearDown();
        QCOMPARE(errors, QStringList());
    }

    void findNeedsADocumentAndFindAgainAText()
    {
        // Without a document both commands are disabled; Find Again also needs a text to look for.
        QVERIFY(!enabled(ActionIds::EditFind));
        QVERIFY(!enabled(ActionIds::EditFindAgain));
        QVERIFY(docs()->CreateMDIChild(home() + QStringLiteral("/doc.tex")));
        QTRY_VERIFY(enabled(ActionIds::EditFind));
        QVERIFY(!enabled(ActionIds::EditFindAgain));
        dialog()->findChild<QComboBox *>(QStringLiteral("Find"))->setEditText(QStringLiteral("beta"));
        QVERIFY(enabled(ActionIds::EditFindAgain));
    }

    void ctrlFTakesTheSelectionAndSearchSelectsTheNextMatch()
    {
        QVERIFY(docs()->CreateMDIChild(home() + QStringLiteral("/doc.tex")));
        // Characters 6 to 9 are the first "beta", which Ctrl+F takes as the text to find.
        editor()->setSelection(6, 4);
        openFind();
        QCOMPARE(dialog()->findText(), QStringLiteral("beta"));
        // Both buttons stay disabled until a search has matched.
        QVERIFY(!button("Button2")->isEnabled());
        QVERIFY(!button("Button4")->isEnabled());

        // The search starts after the selection, at 10, and reaches the next "beta" at 29.
        button("Button1")->click();
        QCOMPARE(editor()->selectionStart(), 29);
        QCOMPARE(editor()->selectionLength(), 4);
        QVERIFY(button("Button2")->isEnabled());
        QVERIFY(button("Button4")->isEnabled());
        // 29 of 34 characters, shown once the caret's row is in.
        QTRY_COMPARE(form_->statusPanel(0)->text(), QStringLiteral("85%  "));
        QVERIFY(form_->statusPanel(0)->alignment() & Qt::AlignRight);
        QVERIFY(asked_.isEmpty());
    }

    void f3InTheEditorFindsAgainUntilTheEnd()
    {
        QVERIFY(docs()->CreateMDIChild(home() + QStringLiteral("/doc.tex")));
        // The first "alpha" is selected, so the dialog takes "alpha"; closing it keeps that text
        // for F3.
        editor()->setSelection(0, 5);
        openFind();
        button("Button3")->click(); // Close
        QVERIFY(!dialog()->isVisible());

        for (const int expected : { 11, 23 }) {
            typeIntoEditor(Qt::Key_F3);
            QCOMPARE(editor()->selectionStart(), expected);
            QCOMPARE(editor()->selectionLength(), 5);
        }
        // No "alpha" follows 23, so the engine asks; answer_ is false, so the search stops and the
        // selection is cleared.
        typeIntoEditor(Qt::Key_F3);
        QCOMPARE(asked_, QStringList(QStringLiteral("End of file reached. Continue at the beginning?")));
        QCOMPARE(editor()->selectionLength(), 0);
        QVERIFY(!editor()->isModified());
    }

    void replaceAllInASelectionStopsAtItsEnd()
    {
        QVERIFY(docs()->CreateMDIChild(home() + QStringLiteral("/doc.tex")));
        // Characters 0 to 15 are "alpha beta alpha", without the line end.
        editor()->setSelection(0, 16); // the first row
        openFind();
        dialog()->findChild<QComboBox *>(QStringLiteral("Find"))->setEditText(QStringLiteral("alpha"));
        dialog()->findChild<QComboBox *>(QStringLiteral("Replace"))->setEditText(QStringLiteral("omega"));
        dialog()->findChild<QRadioButton *>(QStringLiteral("radioSelectedText"))->setChecked(true);

        answer_ = true;
        button("Button1")->click(); // from the selection's end: round to its start
        QCOMPARE(asked_, QStringList(QStringLiteral("End of selection reached. Continue at the beginning?")));
        QCOMPARE(editor()->selectionStart(), 0);

        // Replace all changes the two matches inside the selection and not the "alpha" at 23,
        // closes the dialog and asks nothing more; a single undo restores the whole text.
        button("Button4")->click();
        QCOMPARE(editor()->text(), QStringLiteral("omega beta omega\ngamma alpha beta\n"));
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(asked_.size(), 1);
        QVERIFY(editor()->isModified());
        editor()->undo();
        QCOMPARE(editor()->text(), text_);
    }
};

// QTEST_MAIN creates the application and runs each private slot of FindTest.
QTEST_MAIN(FindTest)
#include "tst_find.moc"
