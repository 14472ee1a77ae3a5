// The shipped macro modules (data/MAKROS): they load without errors and do
// their jobs on a stand-in for the editor that offers the script API's
// functions as the "Tavrel" object does.
#include "stdlib_support.h"

#include "vbscript/ScriptEngine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <deque>

using namespace stdlibtest;

namespace {

QString macroFile(const char *name)
{
    // TAVREL_SOURCE_DIR is joined to the literal at compile time; a missing file gives an empty
    // string, which load reports.
    QFile f(QStringLiteral(TAVREL_SOURCE_DIR "/data/MAKROS/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The editor as macros see it: the text with "\n" line breaks, a selection
// (the caret at its end) and the file name.
class FakeEditor : public vbs::Object {
public:
    // Lines are split only at "\n"; selStart and selLength are counted in characters of this text.
    QString text;
    qsizetype selStart = 0;
    qsizetype selLength = 0;
    QString fileName = QStringLiteral("/tmp/doc.tex");

    void select(qsizetype start, qsizetype length)
    {
        selStart = start;
        selLength = length;
    }
    QStringList lines() const { return text.split(QLatin1Char('\n')); }
    // The caret stands at the end of the selection, so the row is one more than the number of line
    // breaks before that point; for example, select(6, 0) on "1\n2\n3\n4\n5" passes three breaks,
    // giving row 4.
    int caretRow() const { return int(text.left(selStart + selLength).count(QLatin1Char('\n'))) + 1; }

    QString typeName() const override { return QStringLiteral("TMainForm"); }
    // Names are compared in lower case, so scripts may call the API in any letter case.
    bool hasMember(const QString &name) const override
    {
        static const QStringList names
            = QStringLiteral("set_sel_text,get_sel_text,get_caret_row,set_caret_row,"
                             "get_line,insert_line,set_line,get_filename,get_main_file")
                  .split(QLatin1Char(','));
        return names.contains(name.toLower());
    }
    // The invoke kind is ignored: each name behaves the same whether called as a method or read as
    // a property.
    Variant invoke(const QString &member, std::vector<Variant> &args, vbs::InvokeKind) override
    {
        const QString name = member.toLower();
        if (name == QLatin1String("get_sel_text"))
            return Variant(text.mid(selStart, selLength));
        if (name == QLatin1String("set_sel_text")) {
            const QString t = args.at(0).toString();
            // The selected text is replaced and the caret then sits right after the inserted text
            // with nothing selected.
            text.replace(selStart, selLength, t);
            select(selStart + t.size(), 0);
            return Variant();
        }
        if (name == QLatin1String("get_caret_row"))
            return Variant::fromLong(caretRow());
        if (name == QLatin1String("set_caret_row")) {
            // Rows below 1 become 1; the loop adds each earlier line's length plus its break to
            // find where the row starts.
            const int row = std::max(1, int(args.at(0).toLong()));
            const QStringList all = lines();
            qsizetype pos = 0;
            for (int i = 0; i < row - 1 && i < all.size(); ++i)
                pos += all[i].size() + 1;
            select(pos, 0);
            return Variant();
        }
        if (name == QLatin1String("get_line")) {
            const int row = int(args.at(0).toLong());
            const QStringList all = lines();
            // The message gives the index counted from zero, row - 1.
            if (row < 1 || row > all.size())
                vbs::throwError(
                    5, QStringLiteral("Error in get_line: List index out of bounds (%1)").arg(row - 1));
            return Variant(all[row - 1]);
        }
        if (name == QLatin1String("insert_line") || name == QLatin1String("set_line")) {
            // set_line numbers rows from 1 and replaces that row; insert_line uses its argument
            // directly as the insert index, so row n is inserted after the first n lines and an
            // index equal to the line count appends.
            const int index = int(args.at(0).toLong()) - (name == QLatin1String("set_line") ? 1 : 0);
            QStringList all = lines();
            if (index < 0 || index > all.size())
                vbs::throwError(5, QStringLiteral("Error in %1: List index out of bounds").arg(name));
            if (name == QLatin1String("set_line"))
                all[index] = args.at(1).toString();
            else
                all.insert(index, args.at(1).toString());
            // The text is rebuilt from the lines, so the selection fields keep their old numbers.
            text = all.join(QLatin1Char('\n'));
            return Variant();
        }
        if (name == QLatin1String("get_filename"))
            return Variant(fileName);
        // The main file is always the empty string here.
        if (name == QLatin1String("get_main_file"))
            return Variant(QString());
        // Every other name is reported as an unknown member.
        vbs::throwError(vbs::ErrNoSuchMember);
    }
};

class FakeHost : public vbs::ScriptHost {
public:
    QStringList messages;
    std::deque<QString> answers; // for InputBox; the default when empty

    // Each prompt is recorded for the tests to check, and the return value is always 1.
    int msgBox(const QString &prompt, int, const QString &) override
    {
        messages.append(prompt);
        return 1;
    }
    // Answers are handed out first in, first out; once the queue is empty the box returns its
    // default text.
    std::optional<QString> inputBox(const QString &, const QString &, const QString &defaultText) override
    {
        if (answers.empty())
            return defaultText;
        const QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

class Macros : public CLocale {
protected:
    void SetUp() override
    {
        CLocale::SetUp();
        // The editor object is registered under the name Tavrel, which is how macros reach it.
        engine.addObject(QStringLiteral("Tavrel"), editor, true);
    }
    // Loads a module file as the macro host does: GLOBAL.TVM into the
    // global module, any other into a module named after the file.
    vbs::ScriptModule &load(const char *file)
    {
        const QString code = macroFile(file);
        EXPECT_FALSE(code.isEmpty()) << file;
        // GLOBAL.TVM code joins the engine's global module; any other file gets a module of its
        // own, named after the file.
        vbs::ScriptModule &module = QString::fromLatin1(file) == QLatin1String("GLOBAL.TVM")
            ? engine.globalModule()
            : engine.addModule(QString::fromLatin1(file));
        module.addCode(code);
        return module;
    }
    // A script error becomes a test failure naming the procedure, the error number, its
    // description and its line, so one failing macro does not abort the test.
    void run(const char *file, const char *procedure, std::vector<Variant> args = {})
    {
        try {
            load(file).run(QString::fromLatin1(procedure), std::move(args));
        } catch (const vbs::ScriptError &e) {
            ADD_FAILURE() << procedure << ": error " << e.number << " " << e.description.toStdString()
                          << " line " << e.line;
        }
    }

    FakeHost host;
    // Shared so the engine and the test work on the same editor object and the test can read its
    // text after a macro runs.
    std::shared_ptr<FakeEditor> editor = std::make_shared<FakeEditor>();
    // Declared after host, so the host already exists when the engine is given its address.
    vbs::ScriptEngine engine { &host };
};

TEST_F(Macros, ModulesLoadWithTheirProcedures)
{
    const struct {
        const char *file;
        QStringList procedures;
    } modules[] = {
        { "GLOBAL.TVM", { "OnStartApplication", "OnExitApplication", "OnFileOpen", "OnFileClose" } },
        { "SCRIPT_EXAMPLES.TVM", { "WrapInEnvironment", "InsertFigure", "CountWords", "SortSelectedLines" } },
        { "WSCRIPT_DEMO.TVM", { "ListTexFiles", "ShowLabels", "InsertDate", "DocumentInfo" } },
    };
    for (const auto &m : modules) {
        // A load error is caught per module, so the remaining modules are still checked.
        try {
            vbs::ScriptModule &module = load(m.file);
            for (const QString &p : m.procedures)
                EXPECT_TRUE(module.procedure(p).has_value()) << m.file << ": " << p.toStdString();
        } catch (const vbs::ScriptError &e) {
            ADD_FAILURE() << m.file << ": error " << e.number << " " << e.description.toStdString()
                          << " line " << e.line;
        }
    }
    // Only two modules are added by name; GLOBAL.TVM goes into the global module, which brings the
    // count to 3.
    EXPECT_EQ(engine.moduleCount(), 3);
}

TEST_F(Macros, SortSelectedLines)
{
    editor->text = QStringLiteral("\\begin{itemize}\nbanana\nCherry\napple\n\\end{itemize}");
    // "\\begin{itemize}\n" is 16 characters; the selection of 7 + 7 + 6 = 20 covers the three
    // lines and ends on the break after "apple".
    editor->select(16, 20); // the three item lines with their final line break
    ASSERT_EQ(editor->text.mid(16, 20), "banana\nCherry\napple\n");
    run("SCRIPT_EXAMPLES.TVM", "SortSelectedLines");
    // The lines are sorted without regard to case (apple, banana, Cherry), and the trailing break
    // stays in place.
    EXPECT_EQ(editor->text, "\\begin{itemize}\napple\nbanana\nCherry\n\\end{itemize}");

    editor->select(0, 0);
    run("SCRIPT_EXAMPLES.TVM", "SortSelectedLines");
    // With nothing selected the macro only shows its message and leaves the text as it was.
    EXPECT_EQ(host.messages, QStringList { "Select the lines to sort first." });
}

TEST_F(Macros, WrapInEnvironment)
{
    editor->text = QStringLiteral("a\nsome text\nb");
    // Index 2 is just after "a\n"; the 9 characters are "some text".
    editor->select(2, 9);
    host.answers = { QStringLiteral("quote") };
    run("SCRIPT_EXAMPLES.TVM", "WrapInEnvironment");
    EXPECT_EQ(editor->text, "a\n\\begin{quote}\nsome text\n\\end{quote}\nb");

    // A cancelled or empty answer changes nothing.
    const QString before = editor->text;
    // An empty string in the queue stands for an empty or cancelled answer.
    host.answers = { QString() };
    run("SCRIPT_EXAMPLES.TVM", "WrapInEnvironment");
    EXPECT_EQ(editor->text, before);
}

TEST_F(Macros, InsertFigure)
{
    editor->text = QStringLiteral("first\nsecond");
    editor->select(0, 0);
    host.answers = { QStringLiteral("plot one") };
    run("SCRIPT_EXAMPLES.TVM", "InsertFigure");
    const QStringList lines = editor->lines();
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "\\begin{figure}[htbp]");
    EXPECT_EQ(lines[3], "  \\includegraphics[width=0.8\\linewidth]{plot one}");
    EXPECT_EQ(lines[5], "  \\label{fig:plot-one}");
    EXPECT_EQ(lines[6], "\\end{figure}");
    EXPECT_EQ(lines[7], "second");
    // The caret ends up on row 4, the \includegraphics line, which is lines[3] counted from zero.
    EXPECT_EQ(editor->caretRow(), 4);
}

TEST_F(Macros, CountWordsAndToggleComment)
{
    editor->text = QStringLiteral("\\section{Intro} Some words\n\n  here\tand there");
    run("SCRIPT_EXAMPLES.TVM", "CountWords");
    // Index 16 is just after "\\section{Intro} "; the next 10 characters are "Some words".
    editor->select(16, 10);
    run("SCRIPT_EXAMPLES.TVM", "CountWords");
    // In the whole text the whitespace runs (spaces, tab, the empty line) separate 6 words, and
    // the two breaks make 3 lines.
    EXPECT_EQ(host.messages,
        QStringList({ "The document holds 6 words in 3 lines.", "The selection holds 2 words." }));

    const QString original = QStringLiteral("x\ny\n");
    editor->text = original;
    editor->select(0, 4);
    run("SCRIPT_EXAMPLES.TVM", "ToggleComment");
    EXPECT_EQ(editor->text, "% x\n% y\n");
    // A selection made only of commented lines takes the "% " marks off again, so the text returns
    // to its original form.
    editor->select(0, editor->text.size());
    run("SCRIPT_EXAMPLES.TVM", "ToggleComment");
    EXPECT_EQ(editor->text, original);
}

TEST_F(Macros, EventsRestoreTheCaretRow)
{
    editor->text = QStringLiteral("1\n2\n3\n4\n5");
    run("GLOBAL.TVM", "OnStartApplication");
    // Position 6 is the start of "4", which is row 4; OnFileClose records that row for the
    // editor's file name.
    editor->select(6, 0); // row 4
    engine.run(QStringLiteral("OnFileClose"));
    editor->select(0, 0);
    // The handlers are called through the engine because GLOBAL.TVM has been loaded into the
    // global module.
    engine.run(QStringLiteral("OnFileOpen"), { Variant(QStringLiteral("/tmp/other.tex")) });
    EXPECT_EQ(editor->caretRow(), 1) << "a file not seen before stays where it opened";
    engine.run(QStringLiteral("OnFileOpen"), { Variant(editor->fileName) });
    EXPECT_EQ(editor->caretRow(), 4);
    engine.run(QStringLiteral("OnExitApplication"));
    EXPECT_TRUE(host.messages.isEmpty()) << "events stay quiet";
}

TEST_F(Macros, Demos)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each file holds 10 bytes; the matching in the macro is case-insensitive, so chapter.TEX
    // counts as a TeX file and main.aux does not.
    for (const char *name : { "main.tex", "chapter.TEX", "main.aux" }) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    editor->fileName = dir.filePath(QStringLiteral("main.tex"));
    editor->text = QStringLiteral("\\label{a}\n\\label{b} and \\label{a}\n% \\label{c}\n50\\% \\label{d}");
    run("WSCRIPT_DEMO.TVM", "ListTexFiles");
    run("WSCRIPT_DEMO.TVM", "ShowLabels");
    run("WSCRIPT_DEMO.TVM", "DocumentInfo");
    ASSERT_EQ(host.messages.size(), 3);
    EXPECT_TRUE(host.messages[0].startsWith("2 TeX file(s) in " + dir.path()))
        << host.messages[0].toStdString();
    // 10 bytes shown in kilobytes to one decimal place comes out as 0.0 KB.
    EXPECT_TRUE(host.messages[0].contains("chapter.TEX\t0.0 KB")) << host.messages[0].toStdString();
    EXPECT_TRUE(host.messages[1].startsWith("3 label(s), 1 defined more than once"))
        << host.messages[1].toStdString();
    EXPECT_TRUE(host.messages[1].contains("a  (line 1, 2)")) << host.messages[1].toStdString();
    // The size is that of main.tex on disk, taken from the editor's file name.
    EXPECT_TRUE(host.messages[2].contains("Size: 10 bytes")) << host.messages[2].toStdString();

    editor->text.clear();
    editor->select(0, 0);
    run("WSCRIPT_DEMO.TVM", "InsertDate");
    // Only the form of the date is checked (day, capitalised month name, four-digit year), since
    // its value depends on today.
    EXPECT_TRUE(QRegularExpression("^\\d{1,2} [A-Z][a-z]+ \\d{4}$").match(editor->text).hasMatch())
        << editor->text.toStdString();
}

} // namespace
