// The script API's functions on a real editor with a stand-in for the main
// window: the argument checks and their messages, the results and effects,
// the editor commands, and calls while no TeX document is active.
#include "TestEnvironment.h"
#include "editor/EditorAdapter.h"
#include "macros/ScriptApi.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

class FakeHost final : public Macros::ScriptApiHost {
public:
    EditorAdapter *editor = nullptr;
    QString activeFile;
    QHash<QString, QString> mainFiles;
    QStringList opened;

    EditorAdapter *activeTeXEditor() const override { return editor; }
    QString activeFileName() const override { return activeFile; }
    QString mainFileOf(const QString &path) const override { return mainFiles.value(path); }
    void openFile(const QString &path) override { opened << path; }
};

vbs::Variant toScript(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return vbs::Variant::fromBool(v.toBool());
    case QMetaType::Int:
        return vbs::Variant::fromLong(v.toInt());
    case QMetaType::Double:
        return vbs::Variant::fromDouble(v.toDouble());
    default:
        return vbs::Variant(v.toString());
    }
}

QVariant fromScript(const vbs::Variant &v)
{
    if (v.isEmpty())
        return {};
    if (v.isString())
        return v.stringValue();
    return v.toLong();
}

const QString kText = QStringLiteral("alpha\nbeta\ngamma");

} // namespace

class ScriptApiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<EditorAdapter> editor_;
    FakeHost host_;
    std::unique_ptr<Macros::ScriptApi> api_;

    // The result, or the message of the failure as "!" + message.
    QVariant call(const QString &name, const QVariantList &args, bool absent = false)
    {
        std::vector<vbs::Variant> list;
        for (const QVariant &a : args)
            list.push_back(toScript(a));
        try {
            return fromScript(api_->call_function(name, absent ? nullptr : &list));
        } catch (const ShellFunctionError &e) {
            return QString(QLatin1Char('!') + e.message);
        }
    }
    QPoint selection() const { return { editor_->selectionStart(), editor_->selectionLength() }; }

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
        editor_ = std::make_unique<EditorAdapter>();
        editor_->resize(400, 200);
        editor_->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
        editor_->loadText(kText.toUtf8());
        host_ = FakeHost();
        host_.editor = editor_.get();
        api_ = std::make_unique<Macros::ScriptApi>(host_);
    }
    void cleanup()
    {
        api_.reset();
        editor_.reset();
        env_.reset();
    }

    void publishesTheTwentyFourNames()
    {
        const QStringList names = api_->get_function_list().split(QLatin1Char(','));
        QCOMPARE(names.size(), 24);
        QCOMPARE(names.first(), QStringLiteral("set_sel_text"));
        QCOMPARE(names.last(), QStringLiteral("line_from_pos"));
        // Handled, but not offered to scripts.
        QVERIFY(!names.contains(QStringLiteral("get_text")));
        QCOMPARE(call(QStringLiteral("get_text"), {}), QVariant(kText));
    }

    // Each row: the selection before, the call, what it gives ("!" and the
    // message for a failure) and the text and selection after (the text
    // unchanged when "after" is null, the selection unchecked at (-1,-1)).
    void functions_data()
    {
        QTest::addColumn<QPoint>("before");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QPoint>("selectionAfter");
        const QPoint any(-1, -1);
        const QVariant empty;
        auto row = [&](const char *name, QPoint before, const char *function, QVariantList args, QVariant result,
                       QString after = QString(), QPoint sel = QPoint(-1, -1), bool absent = false) {
            QTest::newRow(name) << before << QString::fromLatin1(function) << args << absent << result << after
                                << sel;
        };
        const auto fail = [](const char *message) { return QVariant(QLatin1Char('!') + QString::fromUtf8(message)); };

        // Step 1: too few arguments, or none at all.
        row("no arguments", { 0, 0 }, "set_sel_text", {}, fail("Not enough parameters for set_sel_text!"), {}, any,
            true);
        row("insert_line one", { 0, 0 }, "insert_line", { 1 }, fail("Not enough parameters for insert_line!"));
        row("exec_command one", { 3, 0 }, "exec_command", { "CALEFT" },
            fail("Not enough parameters for exec_command!"), {}, { 3, 0 });
        row("dde_open two", { 0, 0 }, "dde_open", { "a.exe", "b" }, fail("Not enough parameters for dde_open!"));
        // Step 2: the numeric check.
        row("row not numeric", { 0, 0 }, "set_caret_row", { "two" },
            fail("Error in set_caret_row: Parameter is not numeric!"), {}, { 0, 0 });
        row("negative line", { 0, 0 }, "get_line", { -1 }, fail("Error in get_line: Parameter is not numeric!"));
        row("set_line first", { 0, 0 }, "set_line", { "x", "y" },
            fail("Error in set_line: 1st parameter is not numeric!"));
        row("insert_line first", { 0, 0 }, "insert_line", { "-2", "y" },
            fail("Error in insert_line: 1st parameter is not numeric!"));
        row("line_from_pos checks", { 0, 0 }, "line_from_pos", { "abc" },
            fail("Error in line_from_pos: Parameter is not numeric!"));
        // Step 3: failures of the action, with the prefix.
        row("line 0", { 0, 0 }, "get_line", { 0 }, fail("Error in get_line: List index out of bounds (-1)"));
        row("line past the end", { 0, 0 }, "del_line", { 4 }, fail("Error in del_line: List index out of bounds (3)"));
        row("two decimal marks", { 0, 0 }, "get_line", { "1.2.3" },
            fail("Error in get_line: \"1.2.3\" is not a whole number"));
        row("unknown command", { 0, 0 }, "exec_command", { "caFoo", false },
            fail("Error in exec_command: Invalid argument for exec_command: CAFOO"));
        row("position past the end", { 0, 0 }, "line_from_pos", { 17 },
            fail("Error in line_from_pos: Position 17 is beyond the end of the text (16)"));
        row("dde_open", { 0, 0 }, "dde_open", { "srv.exe", "srv", "topic" },
            fail("Error in dde_open: Error opening DDE Conversation in dde_open"));
        row("dde_request", { 0, 0 }, "dde_request", { "item" },
            fail("Error in dde_request: DDE is not available on this system."));
        row("dde_exe", { 0, 0 }, "dde_exe", { "[cmd]" }, fail("Error in dde_exe: DDE is not available on this system."));
        row("dde_close", { 0, 0 }, "dde_close", {}, fail("Error in dde_close: DDE is not available on this system."));

        // Results and effects.
        row("selected text", { 6, 4 }, "get_sel_text", {}, QVariant(QStringLiteral("beta")));
        row("replace selection", { 6, 4 }, "set_sel_text", { "B" }, empty, QStringLiteral("alpha\nB\ngamma"));
        row("insert at caret", { 5, 0 }, "set_sel_text", { 42 }, empty, QStringLiteral("alpha42\nbeta\ngamma"));
        row("caret row", { 8, 0 }, "get_caret_row", {}, QVariant(2));
        row("caret column", { 8, 0 }, "get_caret_offset_col", {}, QVariant(3));
        row("row keeps column", { 3, 0 }, "set_caret_row", { 2 }, empty, {}, { 9, 0 });
        row("row 0 is the first", { 8, 0 }, "set_caret_row", { 0 }, empty, {}, { 2, 0 });
        row("row past the end clamps", { 3, 0 }, "set_caret_row", { 99 }, empty, {}, { 14, 0 });
        row("column", { 6, 0 }, "set_caret_offset_col", { 3 }, empty, {}, { 8, 0 });
        row("column 0 is the first", { 8, 0 }, "set_caret_offset_col", { 0 }, empty, {}, { 6, 0 });
        row("column past the line clamps", { 6, 0 }, "set_caret_offset_col", { 99 }, empty, {}, { 10, 0 });
        row("line", { 0, 0 }, "get_line", { 2 }, QVariant(QStringLiteral("beta")));
        row("line as text", { 0, 0 }, "get_line", { "3" }, QVariant(QStringLiteral("gamma")));
        row("insert first", { 0, 0 }, "insert_line", { 0, "new" }, empty, QStringLiteral("new\nalpha\nbeta\ngamma"));
        row("insert after 1", { 0, 0 }, "insert_line", { 1, "new" }, empty, QStringLiteral("alpha\nnew\nbeta\ngamma"));
        row("insert at the end", { 0, 0 }, "insert_line", { 3, "new" }, empty,
            QStringLiteral("alpha\nbeta\ngamma\nnew"));
        row("insert past the end", { 0, 0 }, "insert_line", { 4, "new" },
            fail("Error in insert_line: List index out of bounds (4)"));
        row("delete middle", { 0, 0 }, "del_line", { 2 }, empty, QStringLiteral("alpha\ngamma"));
        row("delete last", { 0, 0 }, "del_line", { 3 }, empty, QStringLiteral("alpha\nbeta"));
        row("set line", { 0, 0 }, "set_line", { 2, "BETA" }, empty, QStringLiteral("alpha\nBETA\ngamma"));
        row("set last line", { 0, 0 }, "set_line", { 3, "" }, empty, QStringLiteral("alpha\nbeta\n"));
        row("selection start", { 6, 4 }, "get_sel_start", {}, QVariant(6));
        row("selection length", { 6, 4 }, "get_sel_length", {}, QVariant(4));
        row("set start collapses", { 6, 4 }, "set_sel_start", { 2 }, empty, {}, { 2, 0 });
        row("start past the end clamps", { 0, 0 }, "set_sel_start", { 99 }, empty, {}, { 16, 0 });
        row("set length", { 6, 0 }, "set_sel_length", { 4 }, empty, {}, { 6, 4 });
        row("length past the end clamps", { 6, 0 }, "set_sel_length", { 99 }, empty, {}, { 6, 10 });
        row("chars before line", { 8, 4 }, "get_chars_before_line", {}, QVariant(6));
        row("line from pos", { 0, 0 }, "line_from_pos", { 6 }, QVariant(1));
        row("line from the end", { 0, 0 }, "line_from_pos", { 16 }, QVariant(2));
    }
    void functions()
    {
        QFETCH(QPoint, before);
        QFETCH(QString, function);
        QFETCH(QVariantList, args);
        QFETCH(bool, absent);
        QFETCH(QVariant, result);
        QFETCH(QString, after);
        QFETCH(QPoint, selectionAfter);
        editor_->setSelection(before.x(), before.y());
        QCOMPARE(call(function, args, absent), result);
        QCOMPARE(editor_->text(), after.isNull() ? kText : after);
        if (selectionAfter != QPoint(-1, -1))
            QCOMPARE(selection(), selectionAfter);
    }

    // Each row: the selection before (anchor at x, caret at x + y), the
    // command and its flag, the selection and text after.
    void commands_data()
    {
        QTest::addColumn<QPoint>("before");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVariant>("extend");
        QTest::addColumn<QPoint>("selectionAfter");
        QTest::addColumn<QString>("after");
        auto row = [](const char *name, QPoint before, const char *command, QVariant extend, QPoint sel,
                       QString after = QString()) {
            QTest::newRow(name) << before << QString::fromLatin1(command) << extend << sel << after;
        };
        row("left extends in lower case", { 3, 0 }, "caleft", QStringLiteral("true"), { 2, 1 });
        row("left extends with True", { 3, 0 }, "CALEFT", true, { 2, 1 });
        row("left collapses", { 3, 0 }, "CALEFT", QStringLiteral("FALSE"), { 2, 0 });
        row("right grows the selection", { 1, 2 }, "CARIGHT", QStringLiteral("TRUE"), { 1, 3 });
        row("line end", { 7, 0 }, "CALINEEND", false, { 10, 0 });
        row("line home extends", { 8, 0 }, "CALINEHOME", true, { 6, 2 });
        row("down", { 2, 0 }, "CADOWN", false, { 8, 0 });
        row("word right stops at the line end", { 0, 0 }, "CAWORDRIGHT", false, { 5, 0 });
        row("document end extends", { 0, 0 }, "CADOCEND", true, { 0, 16 });
        row("document start", { 9, 0 }, "CADOCSTART", false, { 0, 0 });
        row("delete", { 0, 0 }, "CADELETE", false, { 0, 0 }, QStringLiteral("lpha\nbeta\ngamma"));
        row("backspace", { 6, 0 }, "CABACKSPACE", false, { 5, 0 }, QStringLiteral("alphabeta\ngamma"));
        row("backspace on a selection", { 6, 4 }, "CABACKSPACE", false, { 6, 0 }, QStringLiteral("alpha\n\ngamma"));
        row("delete line", { 8, 0 }, "CADELETELINE", false, { 6, 0 }, QStringLiteral("alpha\ngamma"));
    }
    void commands()
    {
        QFETCH(QPoint, before);
        QFETCH(QString, command);
        QFETCH(QVariant, extend);
        QFETCH(QPoint, selectionAfter);
        QFETCH(QString, after);
        editor_->setSelection(before.x(), before.y());
        QCOMPARE(call(QStringLiteral("exec_command"), { command, extend }), QVariant());
        QCOMPARE(selection(), selectionAfter);
        QCOMPARE(editor_->text(), after.isNull() ? kText : after);
    }

    void blockIndentBookmarksInsertAndUndo()
    {
        const auto exec = [this](const char *command) {
            QCOMPARE(call(QStringLiteral("exec_command"), { QString::fromLatin1(command), false }), QVariant());
        };
        // Rows 1 and 2 selected (the selection ends at the start of row 3,
        // which therefore stays as it is).
        editor_->setSelection(2, 9);
        exec("CABLOCKIND");
        const QStringList rows = editor_->text().split(QLatin1Char('\n'));
        QVERIFY(rows[0].startsWith(QLatin1Char('\t')) || rows[0].startsWith(QLatin1Char(' ')));
        QCOMPARE(rows[0].trimmed(), QStringLiteral("alpha"));
        QVERIFY(rows[1] != QStringLiteral("beta") && rows[1].trimmed() == QStringLiteral("beta"));
        QCOMPARE(rows[2], QStringLiteral("gamma"));
        exec("CABLOCKUND");
        QCOMPARE(editor_->text(), kText);

        editor_->setSelection(8, 0);
        exec("CASETBOOKMARK3");
        editor_->setSelection(0, 0);
        exec("CAGOTOBOOKMARK3");
        QCOMPARE(editor_->caretRow(), 2);
        exec("CAGOTOBOOKMARK4"); // not set: the caret stays
        QCOMPARE(editor_->caretRow(), 2);

        QVERIFY(editor_->insertMode());
        exec("CAINSTOGGLE");
        QVERIFY(!editor_->insertMode());

        QCOMPARE(call(QStringLiteral("set_line"), { 1, "A" }), QVariant());
        exec("CAUNDO");
        QCOMPARE(editor_->text(), kText);
        exec("CAREDO");
        QVERIFY(editor_->text().startsWith(QStringLiteral("A\n")));
    }

    void clipboardCommands()
    {
        const auto exec = [this](const char *command) {
            QCOMPARE(call(QStringLiteral("exec_command"), { QString::fromLatin1(command), false }), QVariant());
        };
        editor_->setSelection(0, 5);
        exec("CACUT");
        QCOMPARE(editor_->text(), QStringLiteral("\nbeta\ngamma"));
        editor_->setSelection(editor_->length(), 0);
        exec("CAPASTE");
        QCOMPARE(editor_->text(), QStringLiteral("\nbeta\ngammaalpha"));
        editor_->setSelection(1, 4);
        exec("CACOPY");
        editor_->setSelection(0, 0);
        exec("CAPASTE");
        QCOMPARE(editor_->text(), QStringLiteral("beta\nbeta\ngammaalpha"));
    }

    // Every editor function fails through the action's path and changes
    // nothing while no TeX document is active; the file functions go on.
    void withoutAnEditor()
    {
        host_.editor = nullptr;
        editor_->setSelection(6, 4);
        const struct {
            const char *name;
            QVariantList args;
        } calls[] = {
            { "set_sel_text", { "x" } },
            { "get_sel_text", {} },
            { "get_caret_row", {} },
            { "set_caret_row", { 2 } },
            { "get_caret_offset_col", {} },
            { "set_caret_offset_col", { 2 } },
            { "get_line", { 1 } },
            { "insert_line", { 0, "x" } },
            { "del_line", { 1 } },
            { "exec_command", { "CADELETE", false } },
            { "get_sel_start", {} },
            { "set_sel_start", { 1 } },
            { "get_sel_length", {} },
            { "set_sel_length", { 1 } },
            { "get_chars_before_line", {} },
            { "set_line", { 1, "x" } },
            { "line_from_pos", { 1 } },
            { "get_text", {} },
            { "get_token_text", {} },
        };
        for (const auto &c : calls) {
            const QString name = QString::fromLatin1(c.name);
            QCOMPARE(call(name, c.args),
                QVariant(QStringLiteral("!Error in ") + name + QStringLiteral(": No TeX document is active.")));
        }
        QCOMPARE(editor_->text(), kText);
        QCOMPARE(selection(), QPoint(6, 4));
        QCOMPARE(call(QStringLiteral("get_filename"), {}), QVariant(QString()));
        QCOMPARE(call(QStringLiteral("get_main_file"), {}), QVariant(QString()));
    }

    void filesOfTheActiveWindow()
    {
        host_.editor = nullptr; // a BibTeX window is active
        host_.activeFile = QStringLiteral("/p/refs.bib");
        host_.mainFiles.insert(QStringLiteral("/p/refs.bib"), QStringLiteral("/p/main.tex"));
        QCOMPARE(call(QStringLiteral("get_filename"), {}), QVariant(QStringLiteral("/p/refs.bib")));
        QCOMPARE(call(QStringLiteral("get_main_file"), {}), QVariant(QStringLiteral("/p/main.tex")));
        host_.activeFile = QStringLiteral("/p/alone.tex");
        QCOMPARE(call(QStringLiteral("get_main_file"), {}), QVariant(QString()));
    }

    void openFile()
    {
        const QString missing = env_->root() + QStringLiteral("/missing.tex");
        QCOMPARE(call(QStringLiteral("open_file"), { missing }),
            QVariant(QStringLiteral("!Error in open_file: File does not exist (") + missing + QLatin1Char(')')));
        QCOMPARE(call(QStringLiteral("open_file"), { env_->root() }),
            QVariant(QStringLiteral("!Error in open_file: File does not exist (") + env_->root() + QLatin1Char(')')));
        QVERIFY(host_.opened.isEmpty());

        const QString existing = env_->root() + QStringLiteral("/chapter.tex");
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(call(QStringLiteral("open_file"), { existing }), QVariant());
        QCOMPARE(host_.opened, QStringList { existing });
    }

    void tokenAtTheCaret()
    {
        editor_->loadText("see \\section{x}");
        editor_->setSelection(7, 0);
        QCOMPARE(call(QStringLiteral("get_token_text"), {}), QVariant(QStringLiteral("\\section")));
    }
};

QTEST_MAIN(ScriptApiTest)
#include "tst_scriptapi.moc"
