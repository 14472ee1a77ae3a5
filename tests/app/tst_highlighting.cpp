// The highlighting in the document windows: which rules a file gets, the
// styling of the visible text as it is edited, and the "&Editor Options"
// command, whose looks reach every open document and the next start.
#include "MainWindowFixture.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/EditorAdapter.h"
#include "editor/EditorOptionsDialog.h"
#include "editor/HighlightLexer.h"
#include "editor/TMDIChild.h"
#include "editor/TeXHighlightRules.h"
#include "editor/TextLooks.h"
#include "editor/VBScriptHighlightRules.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QtTest>

using Highlighting = EditorAdapter::Highlighting;
using TeXHighlightRules::Style;

Q_DECLARE_METATYPE(EditorAdapter::Highlighting)

namespace {

TextLook changedLook()
{
    TextLook look;
    look.foreground = QColor(0xff, 0x00, 0x00);
    look.background = QColor(0xff, 0xff, 0xe0);
    look.italic = true;
    look.underline = true;
    return look;
}

// The look the control draws, compared as the user sees it.
bool showsLook(EditorAdapter *editor, int style, const TextLook &look)
{
    const TextLook shown = editor->styleLook(style);
    return shown.foreground == look.foreground
        && shown.background == (look.background.isValid() ? look.background : HighlightLooks::paper(false))
        && shown.bold == look.bold && shown.italic == look.italic && shown.underline == look.underline;
}

} // namespace

class HighlightingTest : public QObject, public MainWindowFixture {
    Q_OBJECT

    QString path(const QString &name) const { return home() + QLatin1Char('/') + name; }

    TMDIChild *open(const QString &name, const QByteArray &text)
    {
        writeFile(path(name), text);
        return qobject_cast<TMDIChild *>(form_->CreateMDIChild(path(name)));
    }

    // Runs the command; the dialog gets the look for the style, then OK or
    // Cancel.
    void runEditorOptions(int style, const TextLook &look, bool ok)
    {
        bool seen = false;
        bool previewed = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<EditorOptionsDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            dialog->setLook(style, look);
            previewed = showsLook(dialog->preview(), style, look);
            ok ? dialog->accept() : dialog->reject();
        });
        form_->action(ActionIds::ViewEditorOptions)->trigger();
        QVERIFY(seen);
        QVERIFY(previewed);
    }

private Q_SLOTS:
    void initTestCase() { QApplication::setPalette(QApplication::style()->standardPalette()); }
    void init()
    {
        newUser();
        startForm();
    }
    void cleanup() { tearDown(); }

    void theFileTypeChoosesTheRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Highlighting>("expected");
        QTest::addRow("macro module") << QStringLiteral("m.tvm") << Highlighting::VBScript;
        QTest::addRow("macro module in capitals") << QStringLiteral("GLOBAL.TVM") << Highlighting::VBScript;
        QTest::addRow("TeX source") << QStringLiteral("a.tex") << Highlighting::TeX;
        QTest::addRow("any other file") << QStringLiteral("notes.txt") << Highlighting::TeX;
    }
    void theFileTypeChoosesTheRules()
    {
        QFETCH(QString, name);
        QFETCH(Highlighting, expected);
        TMDIChild *window = open(name, "Dim x ' \\alpha\n");
        QVERIFY(window);
        QCOMPARE(window->MainEdit->highlighting(), expected);
        QCOMPARE(window->MainEdit->styleAt(0),
            expected == Highlighting::TeX ? int(Style::Text) : int(VBScriptHighlightRules::ReservedWord));
    }

    void saveAsAMacroModuleTurnsToVBScript()
    {
        TMDIChild *window = open(QStringLiteral("a.tex"), "Dim x ' \\alpha\n");
        EditorAdapter *editor = window->MainEdit;
        QCOMPARE(editor->styleAt(0), int(Style::Text));
        saveName_ = path(QStringLiteral("m.tvm"));
        QVERIFY(docs()->SaveDocumentAs(window));
        QCOMPARE(editor->highlighting(), Highlighting::VBScript);
        QCOMPARE(editor->styleAt(0), int(VBScriptHighlightRules::ReservedWord));
        QCOMPARE(editor->styleAt(8), int(VBScriptHighlightRules::Comment));

        saveName_ = path(QStringLiteral("b.tex"));
        QVERIFY(docs()->SaveDocumentAs(window));
        QCOMPARE(editor->highlighting(), Highlighting::TeX);
        QCOMPARE(editor->styleAt(8), int(Style::TeXCommand));
    }

    void aNewDocumentIsTeX()
    {
        docs()->NewDocument();
        QVERIFY(active());
        QCOMPARE(active()->MainEdit->highlighting(), Highlighting::TeX);
    }

    // Typing a "$" turns the lines below into math, and taking it away
    // turns them back, without the document being styled anew.
    void anEditRestylesTheLinesItReaches()
    {
        TMDIChild *window = open(QStringLiteral("a.tex"), "a\n\\alpha b\nc\n\nd\n");
        EditorAdapter *editor = window->MainEdit;
        const int third = editor->lineStart(3);
        QCOMPARE(editor->styleAt(editor->lineStart(2)), int(Style::TeXCommand));
        QCOMPARE(editor->styleAt(third), int(Style::Text));

        editor->setSelection(1, 0);
        editor->replaceSelection(QStringLiteral("$"));
        QTRY_COMPARE(editor->styleAt(third + 1), int(Style::Math));
        QCOMPARE(editor->styleAt(editor->lineStart(2)), int(Style::Math));
        QCOMPARE(editor->styleAt(editor->lineStart(5)), int(Style::Text)); // the empty line ends it

        editor->undo();
        QTRY_COMPARE(editor->styleAt(third), int(Style::Text));
        QCOMPARE(editor->styleAt(editor->lineStart(2)), int(Style::TeXCommand));
    }

    void okAppliesToEveryOpenDocumentAndStays()
    {
        TMDIChild *first = open(QStringLiteral("a.tex"), "% x\n");
        TMDIChild *second = open(QStringLiteral("b.tex"), "\\alpha\n");
        const TextLook look = changedLook();
        runEditorOptions(Style::Comment, look, true);

        QVERIFY(showsLook(first->MainEdit, Style::Comment, look));
        QVERIFY(showsLook(second->MainEdit, Style::Comment, look));
        const TextLooks defaults = HighlightLooks::teXDefaults(false);
        QVERIFY(showsLook(second->MainEdit, Style::TeXCommand, defaults.at(Style::TeXCommand)));
        QCOMPARE(SettingsStore().read(Settings::TeXStyleComment), QStringLiteral("#ff0000,#ffffe0,italic,underline"));
        QCOMPARE(SettingsStore().read(Settings::TeXStyleMath), QString()); // unchanged: follows the desktop

        // A window opened later, and the next start, show it too.
        QVERIFY(showsLook(open(QStringLiteral("c.tex"), "x\n")->MainEdit, Style::Comment, look));
        documentAnswer_ = DocumentManager::Dialogs::No;
        form_.reset();
        startForm();
        QCOMPARE(docs()->teXLooks().at(Style::Comment), look);
        QVERIFY(showsLook(open(QStringLiteral("a.tex"), "% x\n")->MainEdit, Style::Comment, look));
    }

    // Plain text is laid out word by word in two styles that look the same
    // (it keeps word wrap fast); a change of "Text" reaches both, and every
    // word reads as "Text".
    void everyWordOfPlainTextIsText()
    {
        TMDIChild *window = open(QStringLiteral("a.tex"), "one two  three \\x four\n");
        EditorAdapter *editor = window->MainEdit;
        for (const int position : { 0, 4, 9, 18 })
            QCOMPARE(editor->styleAt(position), int(Style::Text));
        QCOMPARE(editor->styleAt(15), int(Style::UserCommand));
        const TextLook look = changedLook();
        runEditorOptions(Style::Text, look, true);
        QVERIFY(showsLook(editor, Style::Text, look));
        QVERIFY(showsLook(editor, HighlightLexer::TextTwin, look));
    }

    void cancelKeepsTheLooks()
    {
        TMDIChild *window = open(QStringLiteral("a.tex"), "% x\n");
        const TextLooks before = docs()->teXLooks();
        runEditorOptions(Style::Comment, changedLook(), false);
        QCOMPARE(docs()->teXLooks(), before);
        QVERIFY(showsLook(window->MainEdit, Style::Comment, before.at(Style::Comment)));
        QVERIFY(!SettingsStore().valueExists(Settings::TeXStyleComment.key));
    }

    // On a dark desktop the paper is dark and the styles light; a style the
    // user never changed follows the desktop.
    void aDarkDesktopGetsDarkDefaults()
    {
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        QApplication::setPalette(dark);
        form_.reset();
        startForm();
        TMDIChild *window = open(QStringLiteral("a.tex"), "\\alpha\n");
        const TextLooks defaults = HighlightLooks::teXDefaults(true);
        const TextLook shown = window->MainEdit->styleLook(Style::TeXCommand);
        QApplication::setPalette(QApplication::style()->standardPalette());
        QCOMPARE(shown.foreground, defaults.at(Style::TeXCommand).foreground);
        QCOMPARE(shown.background, HighlightLooks::paper(true));
        QVERIFY(shown.background.lightness() < 64);
    }

    // The Word Wrap command shows the active editor's state after the
    // dialog, and keeps its own without a document.
    void wordWrapFollowsTheActiveEditor()
    {
        QAction *wrap = form_->action(ActionIds::EditWordWrap);
        wrap->setChecked(true);
        runEditorOptions(Style::Text, HighlightLooks::teXDefaults(false).at(Style::Text), true);
        QVERIFY(wrap->isChecked());

        open(QStringLiteral("a.tex"), "x\n")->MainEdit->setWordWrap(false);
        runEditorOptions(Style::Text, HighlightLooks::teXDefaults(false).at(Style::Text), true);
        QVERIFY(!wrap->isChecked());
    }
};

QTEST_MAIN(HighlightingTest)
#include "tst_highlighting.moc"
