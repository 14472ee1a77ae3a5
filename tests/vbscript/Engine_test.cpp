// The host interface: named items, modules, Run, procedures, Reset,
// limits, and what the host answers (MsgBox, InputBox, CreateObject).
#include "vbscript/ScriptEngine.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using vbs::ScriptEngine;
using vbs::ScriptError;
using vbs::Variant;

bool named(const QString &name, const char *word)
{
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A host object like the macro host's bridge: a property, a method and
// an error with the host's own text.
class FakeBridge final : public vbs::Object {
public:
    QString greeting = QStringLiteral("hello");
    QStringList calls;

    QString typeName() const override { return QStringLiteral("Bridge"); }
    bool hasMember(const QString &name) const override
    {
        return named(name, "Greeting") || named(name, "Add") || named(name, "Fail") || named(name, "Note")
            || named(name, "Double");
    }
    Variant invoke(const QString &name, std::vector<Variant> &args, vbs::InvokeKind kind) override
    {
        if (named(name, "Greeting")) {
            if (kind == vbs::InvokeKind::Let)
                greeting = args.back().toString();
            return Variant(greeting);
        }
        if (named(name, "Add"))
            return Variant::fromLong(args.at(0).toLong() + args.at(1).toLong());
        if (named(name, "Note")) {
            calls << args.at(0).toString();
            return {};
        }
        if (named(name, "Double")) { // changes its argument, as ByRef allows
            args.at(0) = Variant::fromLong(args.at(0).toLong() * 2);
            return {};
        }
        if (named(name, "Fail"))
            throw ScriptError { 440, QStringLiteral("Property not found : nothing"),
                QStringLiteral("Tavrel") };
        vbs::throwError(vbs::ErrNoSuchMember);
    }
};

class RecordingHost final : public vbs::ScriptHost {
public:
    QStringList shown;
    std::optional<QString> answer = QStringLiteral("typed");
    int msgBox(const QString &prompt, int buttons, const QString &title) override
    {
        shown << QStringLiteral("%1|%2|%3").arg(prompt).arg(buttons).arg(title);
        return 6; // vbYes
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &) override
    {
        shown << prompt;
        return answer;
    }
    std::shared_ptr<vbs::Object> createObject(const QString &progId) override
    {
        if (named(progId, "Tavrel.Bridge"))
            return std::make_shared<FakeBridge>();
        return nullptr;
    }
};

ScriptError errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ScriptError &e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return {};
}

TEST(VbsEngine, NamedItemMembersAreGlobal)
{
    ScriptEngine engine;
    auto bridge = std::make_shared<FakeBridge>();
    engine.addObject(QStringLiteral("Tavrel"), bridge, true);
    engine.addCode(QStringLiteral("Sub Macro\n"
                                  " Note Greeting & \" \" & Add(1, 2)\n"
                                  " Greeting = \"changed\"\n"
                                  " Tavrel.Note tavrel.GREETING\n"
                                  " Note TypeName(Tavrel)\n"
                                  " n = 2: Double n: a = Array(5): Tavrel.Double a(0): Double (n)\n"
                                  " Note n & \" \" & a(0)\n"
                                  "End Sub"));
    engine.run(QStringLiteral("Macro"));
    EXPECT_EQ(bridge->calls, QStringList({ "hello 3", "changed", "Bridge", "4 10" }));
    const ScriptError e = errorOf([&] { engine.eval(QStringLiteral("Fail")); });
    EXPECT_EQ(e.number, 440);
    EXPECT_EQ(e.description, QStringLiteral("Property not found : nothing"));
}

TEST(VbsEngine, GlobalsKeepTheirValuesUntilReset)
{
    ScriptEngine engine;
    engine.addCode(QStringLiteral("Dim counter\nSub Bump(by): counter = counter + by: End Sub"));
    engine.run(QStringLiteral("Bump"), { Variant::fromInteger(2) });
    engine.run(QStringLiteral("bump"), { Variant::fromInteger(3) });
    EXPECT_EQ(engine.eval(QStringLiteral("counter")).toString(), QStringLiteral("5"));
    engine.reset();
    EXPECT_EQ(
        errorOf([&] { engine.run(QStringLiteral("Bump"), { Variant() }); }).number, vbs::ErrSubNotDefined);
    EXPECT_TRUE(engine.eval(QStringLiteral("counter")).isEmpty());
    EXPECT_EQ(engine.moduleCount(), 1);
}

TEST(VbsEngine, ModulesSeeTheGlobalModule)
{
    ScriptEngine engine;
    engine.addCode(QStringLiteral("Dim shared\nFunction Twice(x): Twice = 2 * x: End Function"));
    vbs::ScriptModule &m = engine.addModule(QStringLiteral("SCRIPT_EXAMPLES.TVM"));
    m.addCode(QStringLiteral("Function Quad(x): shared = \"set\": Quad = Twice(Twice(x)): End Function\n"
                             "Private Sub Helper: End Sub\nSub Two(a, b): End Sub"));
    EXPECT_EQ(m.run(QStringLiteral("Quad"), { Variant::fromInteger(3) }).toString(), QStringLiteral("12"));
    EXPECT_EQ(engine.eval(QStringLiteral("shared")).toString(), QStringLiteral("set"));
    EXPECT_EQ(engine.moduleCount(), 2);
    EXPECT_EQ(engine.module(QStringLiteral("script_examples.tvm")), &m);
    EXPECT_EQ(engine.module(QStringLiteral("GLOBAL")), &engine.globalModule());
    EXPECT_EQ(engine.module(1).name(), QStringLiteral("SCRIPT_EXAMPLES.TVM"));
    // The global module does not run another module's procedures.
    EXPECT_EQ(errorOf([&] { engine.run(QStringLiteral("Quad"), { Variant::fromInteger(1) }); }).number,
        vbs::ErrSubNotDefined);
    const std::vector<vbs::ProcedureInfo> procs = m.procedures();
    ASSERT_EQ(procs.size(), 3u);
    EXPECT_EQ(procs[0].name, QStringLiteral("Quad"));
    EXPECT_TRUE(procs[0].hasReturnValue);
    EXPECT_EQ(procs[2].argumentCount, 2);
    EXPECT_FALSE(procs[2].hasReturnValue);
    EXPECT_TRUE(engine.globalModule().procedure(QStringLiteral("twice")).has_value());
    EXPECT_FALSE(engine.globalModule().procedure(QStringLiteral("Quad")).has_value());
}

TEST(VbsEngine, AModulesVariableMayBearAGlobalClassesName)
{
    ScriptEngine engine;
    engine.addCode(QStringLiteral("Class P: Public V: End Class"));
    vbs::ScriptModule &m = engine.addModule(QStringLiteral("SCRIPT_EXAMPLES.TVM"));
    m.addCode(QStringLiteral("Set p = New P: p.V = 4\nFunction Again: Set Again = New P: End Function"));
    EXPECT_EQ(m.eval(QStringLiteral("p.V")).toString(), QStringLiteral("4"));
    EXPECT_EQ(m.eval(QStringLiteral("TypeName(Again)")).toString(), QStringLiteral("P"));
}

TEST(VbsEngine, ErrorsCarryTextAndPosition)
{
    ScriptEngine engine;
    ScriptError e
        = errorOf([&] { engine.addCode(QStringLiteral("Sub Good: End Sub\nSub Bad\n x = (1\nEnd Sub")); });
    EXPECT_TRUE(e.compilation);
    EXPECT_EQ(e.number, 1006);
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.column, 8);
    // Nothing of the failed code was added.
    EXPECT_FALSE(engine.globalModule().procedure(QStringLiteral("Good")).has_value());

    engine.addCode(
        QStringLiteral("Sub OnFileOpen(path)\n WScript = path\n x = 1 / 0\nEnd Sub\nSub NoArgs: End Sub"));
    e = errorOf([&] { engine.run(QStringLiteral("OnFileOpen"), { Variant(QStringLiteral("/a.tex")) }); });
    EXPECT_FALSE(e.compilation);
    EXPECT_EQ(e.description, QStringLiteral("Division by zero"));
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.column, 2);
    e = errorOf([&] { engine.run(QStringLiteral("NoArgs"), { Variant(QStringLiteral("/a.tex")) }); });
    EXPECT_EQ(e.number, vbs::ErrWrongArgCount);
}

TEST(VbsEngine, HostAnswersDialogsAndCreateObject)
{
    RecordingHost host;
    ScriptEngine engine(&host);
    engine.addCode(QStringLiteral("r = MsgBox(\"Sure?\", vbYesNo, \"Title\")\n"
                                  "t = InputBox(\"Name?\")\n"
                                  "Set b = CreateObject(\"Tavrel.Bridge\")\n"
                                  "Set d = CreateObject(\"Scripting.Dictionary\")"));
    EXPECT_EQ(host.shown, QStringList({ "Sure?|4|Title", "Name?" }));
    EXPECT_EQ(engine.eval(QStringLiteral("r")).toString(), QStringLiteral("6"));
    EXPECT_EQ(engine.eval(QStringLiteral("t")).toString(), QStringLiteral("typed"));
    EXPECT_EQ(engine.eval(QStringLiteral("TypeName(b) & TypeName(d)")).toString(),
        QStringLiteral("BridgeDictionary"));
    host.answer.reset();
    engine.addCode(QStringLiteral("t = InputBox(\"Again?\")"));
    EXPECT_TRUE(engine.eval(QStringLiteral("t")).isEmpty());
}

TEST(VbsEngine, LimitsStopRunawayScripts)
{
    ScriptEngine engine;
    engine.setStepLimit(10000);
    engine.addCode(QStringLiteral("Sub Spin: Do: Loop: End Sub\nSub Deep(n): Deep n + 1: End Sub"));
    ScriptError e = errorOf([&] { engine.run(QStringLiteral("Spin")); });
    EXPECT_EQ(e.number, 17);
    // On Error Resume Next does not catch the limit.
    e = errorOf([&] { engine.addCode(QStringLiteral("On Error Resume Next\nSpin\nx = 1")); });
    EXPECT_EQ(e.number, 17);
    engine.setStepLimit(0);
    EXPECT_EQ(errorOf([&] { engine.run(QStringLiteral("Deep"), { Variant::fromInteger(0) }); }).number,
        vbs::ErrOutOfStack);

    std::atomic_bool stop = false;
    engine.setAbortFlag(&stop);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    e = errorOf([&] { engine.run(QStringLiteral("Spin")); });
    stopper.join();
    EXPECT_EQ(e.description, QStringLiteral("The script was stopped"));
}

TEST(VbsEngine, ResetRunsClassTerminate)
{
    ScriptEngine engine;
    auto bridge = std::make_shared<FakeBridge>();
    engine.addObject(QStringLiteral("Tavrel"), bridge, true);
    engine.addCode(
        QStringLiteral("Class Guard\n Sub Class_Terminate: Note \"terminated\": End Sub\nEnd Class\n"
                       "Set keep = New Guard"));
    EXPECT_TRUE(bridge->calls.isEmpty());
    engine.reset();
    EXPECT_EQ(bridge->calls, QStringList({ "terminated" }));
}

} // namespace
