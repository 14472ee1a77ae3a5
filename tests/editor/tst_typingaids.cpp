// The typing aids on a real editor: each case is a text with the caret
// marked by "^", the keys typed, and the text and caret that result.
#include "TestEnvironment.h"
#include "base/Options.h"
#include "editor/EditorAdapter.h"
#include "editor/PickList.h"
#include "editor/TypingAids.h"

#include <QInputMethodEvent>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A key typed: a character, or a key code with modifiers.
struct Key {
    // A Key with non-empty text is sent as that character; only when text is empty are key and
    // modifiers used.
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
};
using Keys = QList<Key>;

Key ch(const QString &text)
{
    return { Qt::Key_unknown, Qt::NoModifier, text };
}
Key key(Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { code, modifiers, {} };
}

class Lists : public TypingLists {
public:
    QStringList commands = { QStringLiteral("\\alpha"), QStringLiteral("\\section"),
        QStringLiteral("\\sectionmark"), QStringLiteral("\\subsection") };
    // In shortcut code "|" marks where the caret goes: eqn spans three lines with the caret mark
    // in the middle one, fig has the mark inside its only line.
    QList<QPair<QString, QStringList>> shortcuts = {
        { QStringLiteral("eqn"),
            { QStringLiteral("\\begin{equation}"), QStringLiteral("  |"), QStringLiteral("\\end{equation}") } },
        { QStringLiteral("fig"), { QStringLiteral("\\begin{figure}|\\end{figure}") } },
    };
    QStringList keys;
    QStringList lookedUp;

    QStringList commandList() override { return commands; }
    QStringList shortcutNames() override
    {
        QStringList names;
        for (const auto &s : shortcuts)
            names.append(s.first);
        return names;
    }
    // Returns the first shortcut whose name matches, or nullopt for an unknown name.
    std::optional<QStringList> shortcutCode(const QString &name) override
    {
        for (const auto &s : shortcuts)
            if (s.first == name)
                return s.second;
        return std::nullopt;
    }
    QStringList citationKeys() override { return keys; }
    void lookupCommand(const QString &command) override { lookedUp.append(command); }
};

} // namespace

// Keys must be a declared and registered metatype (see initTestCase) to be used as a QFETCH
// column.
Q_DECLARE_METATYPE(Keys)

class TypingAidsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<EditorAdapter> editor_;
    // Tests change options_ and lists_ after the aids are attached and expect the new values to
    // take effect, so both members must outlive aids_.
    Options options_;
    Lists lists_;
    std::unique_ptr<TypingAids> aids_;

    // "^" marks the caret.
    void load(const QString &marked)
    {
        // The marked text must contain "^"; its first occurrence becomes the caret and is removed
        // from the loaded text.
        QString text = marked;
        const int caret = int(text.indexOf(QLatin1Char('^')));
        text.remove(caret, 1);
        editor_->loadText(text.toUtf8());
        editor_->setCaretPosition(caret);
    }
    QString marked() const
    {
        QString text = editor_->text();
        // The inverse of load: the caret is written back as "^" so text and caret are compared in
        // one string.
        text.insert(editor_->caretPosition(), QLatin1Char('^'));
        return text;
    }
    void type(const Keys &keys)
    {
        QWidget *area = editor_->textArea();
        for (const Key &k : keys) {
            // QTest::keyClicks sends ASCII only, so a character is sent as one event with its own
            // text and a key code from its uppercased code point, which matches Qt's key codes for
            // ASCII letters.
            if (!k.text.isEmpty())
                // keyClicks takes ASCII only.
                QTest::sendKeyEvent(QTest::Click, area, Qt::Key(k.text.at(0).toUpper().unicode()), k.text,
                    Qt::NoModifier);
            else
                QTest::keyClick(area, k.key, k.modifiers);
        }
    }
    PickList *pickList() { return aids_->pickList(); }

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<Keys>(); }
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
        // Reset on every test so flags changed by one test, such as braces in flashOff, do not
        // leak into the next.
        options_ = Options();
        options_.braces = true;
        options_.braceDelay = QStringLiteral("500");
        options_.compBrace = options_.compPar = options_.compBracket = options_.compMath = true;
        options_.convertKeys = true;
        // Typing "ä" should insert \"a instead.
        options_.keyConversions = { { QStringLiteral("\u00e4"), QStringLiteral("\\\"a") } };
        // Reset so commands cleared or citation keys set by an earlier test do not carry over.
        lists_ = Lists();
        editor_ = std::make_unique<EditorAdapter>();
        editor_->resize(500, 300);
        editor_->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
        aids_ = std::make_unique<TypingAids>(options_, lists_);
        aids_->attach(editor_.get());
        editor_->setFocus();
    }
    void cleanup()
    {
        aids_.reset();
        editor_.reset();
        env_.reset();
    }

    void keys_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("after");
        // Each row gives the text before, the keys typed, and the text after, with "^" marking the
        // caret.
        QTest::addRow("brace completed") << "a^" << Keys { ch("{") } << "a{^}";
        QTest::addRow("dollar completed") << "^" << Keys { ch("$") } << "$^$";
        QTest::addRow("parenthesis and bracket") << "^" << Keys { ch("("), ch("[") } << "([^])";
        QTest::addRow("escaped brace completed too") << "\\^" << Keys { ch("{") } << "\\{^}";
        // Typing a closing brace is not swallowed or doubled; the caret moves on and "x" follows
        // it.
        QTest::addRow("closing brace typed on") << "{a{b^" << Keys { ch("}"), ch("x") } << "{a{b}x^";
        QTest::addRow("key conversion") << "^" << Keys { ch("\u00e4") } << "\\\"a^";
        // Ctrl+Return must insert nothing.
        QTest::addRow("ctrl+enter dropped") << "a^" << Keys { key(Qt::Key_Return, Qt::ControlModifier) } << "a^";
        QTest::addRow("begin closed") << "\\begin{itemize}^" << Keys { key(Qt::Key_Space, Qt::ControlModifier) }
                                      << "\\begin{itemize}\n^\n\\end{itemize}";
        // With the caret before an auto-completed closing brace, that brace is used rather than a
        // second one added.
        QTest::addRow("begin with its completed brace")
            << "\\begin{itemize^}" << Keys { key(Qt::Key_Space, Qt::ControlModifier) }
            << "\\begin{itemize}\n^\n\\end{itemize}";
        // Without a closing brace, the environment name is taken up to the caret and no brace is
        // added.
        QTest::addRow("begin without closing brace")
            << "x \\begin{tab^" << Keys { key(Qt::Key_Space, Qt::ControlModifier) } << "x \\begin{tab\n^\n\\end{tab}";
        // Escape expands the shortcut name before the caret; its "|" becomes the caret and the
        // text before the name stays.
        QTest::addRow("shortcut expanded with caret mark")
            << "see eqn^" << Keys { key(Qt::Key_Escape) } << "see \\begin{equation}\n  ^\n\\end{equation}";
        QTest::addRow("shortcut mark in the first line") << "fig^" << Keys { key(Qt::Key_Escape) }
                                                         << "\\begin{figure}^\\end{figure}";
        // Shift+Escape with an empty citation key list changes nothing and opens no list.
        QTest::addRow("citation without BibTeX windows")
            << "a^" << Keys { key(Qt::Key_Escape, Qt::ShiftModifier) } << "a^";
    }
    void keys()
    {
        QFETCH(QString, before);
        QFETCH(Keys, keys);
        QFETCH(QString, after);
        load(before);
        type(keys);
        QCOMPARE(marked(), after);
        QVERIFY(!pickList()->isVisible());
    }

    // The brace flash marks the match for the delay and leaves the caret and
    // the selection alone, so the next key types on.
    void braceFlash_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("flashed");
        // flashed is the offset of the matching opening brace, or -1 for no flash: here the outer
        // brace at 0 matches, not the nested one.
        QTest::addRow("first of nested") << "{a{b}^" << 0;
        // An escaped opening brace is not counted, so nothing is flashed.
        QTest::addRow("only opening brace escaped") << "\\{a^" << -1;
        // The typed brace becomes "\}", which is escaped and flashes nothing.
        QTest::addRow("escaped closing brace") << "{a\\^" << -1;
        // The match is found across lines, at offset 1.
        QTest::addRow("across lines") << "x{\n\n^" << 1;
    }
    void braceFlash()
    {
        QFETCH(QString, before);
        QFETCH(int, flashed);
        load(before);
        type({ ch("}") });
        QCOMPARE(editor_->flashedPosition(), flashed);
        QCOMPARE(editor_->selectionLength(), 0);
        // The flash clears by itself within 2000 of the 500 delay set in init.
        if (flashed >= 0)
            QTRY_COMPARE_WITH_TIMEOUT(editor_->flashedPosition(), -1, 2000);
    }

    void flashOff()
    {
        // Changed after attach, and the aids still see it.
        options_.braces = false;
        load(QStringLiteral("{a^"));
        type({ ch("}") });
        QCOMPARE(editor_->flashedPosition(), -1);
    }

    // Dead keys and compose sequences reach the editor as committed text.
    void composedCharacterConverted()
    {
        load(QStringLiteral("x^"));
        // Committed input-method text goes through key conversion and brace completion just like a
        // typed key.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("\u00e4"));
        QCoreApplication::sendEvent(editor_->textArea(), &composed);
        QCOMPARE(marked(), QStringLiteral("x\\\"a^"));
        QInputMethodEvent brace;
        brace.setCommitString(QStringLiteral("{"));
        QCoreApplication::sendEvent(editor_->textArea(), &brace);
        QCOMPARE(marked(), QStringLiteral("x\\\"a{^}"));
    }

    void commandListPicks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("preselected");
        QTest::addColumn<QString>("after");
        // The "\sec" prefix before the caret is replaced by the chosen command; " y" after the
        // caret is kept.
        QTest::addRow("prefix replaced") << "x \\sec^ y"
                                         << "\\section"
                                         << "x \\section^ y";
        // With no command before the caret, the first entry is preselected and inserted at the
        // caret.
        QTest::addRow("no command: inserted at the caret") << "abc^"
                                                           << "\\alpha"
                                                           << "abc\\alpha^";
        // No command starts with "\sez"; the preselected entry is "\subsection", the first one
        // that sorts after the prefix.
        QTest::addRow("after the prefix") << "\\sez^"
                                          << "\\subsection"
                                          << "\\subsection^";
    }
    void commandListPicks()
    {
        QFETCH(QString, before);
        QFETCH(QString, preselected);
        QFETCH(QString, after);
        load(before);
        type({ key(Qt::Key_Space, Qt::ControlModifier) });
        QVERIFY(pickList()->isVisible());
        QCOMPARE(pickList()->list()->currentItem()->text(), preselected);
        // Any other key takes the entry and is not typed itself.
        QTest::keyClick(pickList()->list(), Qt::Key_Z);
        QVERIFY(!pickList()->isVisible());
        QCOMPARE(marked(), after);
    }

    void commandListMovesAndCancels()
    {
        load(QStringLiteral("\\sec^"));
        type({ key(Qt::Key_Space, Qt::ControlModifier) });
        // Down moves from "\section" to "\sectionmark", which Return then inserts in place of the
        // prefix.
        QTest::keyClick(pickList()->list(), Qt::Key_Down);
        QVERIFY(pickList()->isVisible());
        QTest::keyClick(pickList()->list(), Qt::Key_Return);
        QCOMPARE(marked(), QStringLiteral("\\sectionmark^"));
        type({ key(Qt::Key_Space, Qt::ControlModifier) });
        // Escape closes the list and leaves the text as it was.
        QTest::keyClick(pickList()->list(), Qt::Key_Escape);
        QVERIFY(!pickList()->isVisible());
        QCOMPARE(marked(), QStringLiteral("\\sectionmark^"));
        lists_.commands.clear();
        // With an empty command list, no pick list is shown.
        type({ key(Qt::Key_Space, Qt::ControlModifier) });
        QVERIFY(!pickList()->isVisible());
    }

    void shortcutAndCitationLists()
    {
        load(QStringLiteral("none^"));
        // "none" is not a shortcut name, so Escape lists both names; Down and Return pick "fig",
        // inserted at the caret with its caret mark applied.
        type({ key(Qt::Key_Escape) });
        QVERIFY(pickList()->isVisible());
        QCOMPARE(pickList()->list()->count(), 2);
        QTest::keyClick(pickList()->list(), Qt::Key_Down);
        QTest::keyClick(pickList()->list(), Qt::Key_Return);
        QCOMPARE(marked(), QStringLiteral("none\\begin{figure}^\\end{figure}"));

        lists_.keys = { QStringLiteral("zeta"), QStringLiteral("knuth84") };
        load(QStringLiteral("see ^"));
        type({ key(Qt::Key_Escape, Qt::ShiftModifier) });
        // "knuth84" is preselected although it is second in lists_.keys.
        QCOMPARE(pickList()->list()->currentItem()->text(), QStringLiteral("knuth84"));
        QTest::keyClick(pickList()->list(), Qt::Key_Escape);
        QCOMPARE(marked(), QStringLiteral("see ^"));
        // Closing the citation list with Escape leaves the document unmodified.
        QVERIFY(!editor_->isModified());
        type({ key(Qt::Key_Escape, Qt::ShiftModifier) });
        QTest::keyClick(pickList()->list(), Qt::Key_Return);
        // Return inserts the chosen key wrapped in \cite{}.
        QCOMPARE(marked(), QStringLiteral("see \\cite{knuth84}^"));
        QVERIFY(editor_->isModified());
    }

    void lookupTakesTheCommandAtTheCaret()
    {
        load(QStringLiteral("\\section^{x}"));
        type({ key(Qt::Key_F1, Qt::ControlModifier) });
        load(QStringLiteral("\\sec^tion{x}"));
        type({ key(Qt::Key_F1, Qt::ControlModifier) });
        // The caret at the end of the command and inside its name both look up the whole command.
        QCOMPARE(lists_.lookedUp, QStringList({ QStringLiteral("\\section"), QStringLiteral("\\section") }));
    }

    void bookmarkKeys()
    {
        load(QStringLiteral("one\ntwo\nthree^"));
        // Ctrl+Shift+3 sets bookmark 3 on the caret's row, row 3 of this three-row text; Ctrl+3
        // jumps back to it from offset 0 without changing the text.
        type({ key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier) });
        QCOMPARE(editor_->bookmarkRow(3), 3);
        editor_->setCaretPosition(0);
        type({ key(Qt::Key_3, Qt::ControlModifier) });
        QCOMPARE(editor_->caretRow(), 3);
        QCOMPARE(editor_->text(), QStringLiteral("one\ntwo\nthree"));
    }

    void formatCommands()
    {
        load(QStringLiteral("a^b"));
        TypingAids::formatSelection(editor_.get(), QStringLiteral("\\textbf"));
        // With no selection, the command is inserted with empty braces and the caret goes inside
        // them.
        QCOMPARE(marked(), QStringLiteral("a\\textbf{^}b"));
        load(QStringLiteral("^x"));
        editor_->setSelection(0, 1);
        TypingAids::formatSelection(editor_.get(), QStringLiteral("\\textsl"));
        // A selection is wrapped in the braces and the caret ends after the closing brace.
        QCOMPARE(marked(), QStringLiteral("\\textsl{x}^"));
        load(QStringLiteral("a^"));
        TypingAids::insertSymbol(editor_.get(), QString());
        // An empty symbol inserts nothing, so the editor stays unmodified.
        QVERIFY(!editor_->isModified());
        TypingAids::insertSymbol(editor_.get(), QStringLiteral("\\alpha"));
        QCOMPARE(marked(), QStringLiteral("a\\alpha^"));
    }

    void reformatBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("after");
        const QString text = QStringLiteral("one\ntwo % note\nthree\n\nfour\nfive\nsix");
        QTest::addRow("comment and paragraph kept") << text << 0 << int(text.size())
                                                    << "one two % note\nthree\n\nfour five six";
        QTest::addRow("whole lines to the next line's start")
            << text << int(text.indexOf(QStringLiteral("four"))) << int(text.indexOf(QStringLiteral("six")))
            << "one\ntwo % note\nthree\n\nfour five\nsix";
        // A selection inside one line leaves the text unchanged.
        QTest::addRow("within one line") << text << 1 << 2 << text;
    }
    void reformatBlock()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, after);
        editor_->loadText(text.toUtf8());
        editor_->setSelection(from, to - from);
        TypingAids::ReformatBlock(editor_.get());
        QCOMPARE(editor_->text(), after);
    }
};

QTEST_MAIN(TypingAidsTest)
#include "tst_typingaids.moc"
