// The object bridge: properties and children by name in any letter case,
// the conversions of reads and writes, the API functions, the list
// wrappers, and objects that went away while a script held them; then the
// whole path through the script engine with the bridge as "Tavrel".
#include "TestEnvironment.h"
#include "editor/EditorAdapter.h"
#include "macros/EditorObject.h"
#include "macros/ObjectBridge.h"
#include "macros/ScriptApi.h"
#include "vbscript/ScriptEngine.h"

#include <QFile>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

class Sample : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(int Width MEMBER width)
    Q_PROPERTY(bool Visible MEMBER visible)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(Align Alignment MEMBER alignment)
    Q_PROPERTY(QObject *Partner MEMBER partner)
    Q_PROPERTY(int Fixed READ fixed)
public:
    enum Align {
        alNone,
        alLeft,
        alClient
    };
    Q_ENUM(Align)

    QString caption = QStringLiteral("Main");
    int width = 640;
    bool visible = true;
    double ratio = 0.5;
    Align alignment = alLeft;
    QObject *partner = nullptr;
    int fixed() const { return 7; }
};

// A collection of Sample objects, for the collection members.
class Samples final : public Macros::ScriptCollection {
    Q_OBJECT
public:
    using ScriptCollection::ScriptCollection;
    QList<Sample *> items;
    int count() const override { return static_cast<int>(items.size()); }
    QObject *item(int index) const override { return items.value(index); }
    QString itemClass() const override { return QStringLiteral("Sample"); }
};

// Records the calls the bridge makes.
class Functions final : public Iactivex_shell_extension {
public:
    QString called;
    std::vector<vbs::Variant> arguments;
    bool absent = false;
    QString get_function_list() const override { return QStringLiteral("get_sel_text, set_line,fail_now"); }
    vbs::Variant call_function(const QString &name, const std::vector<vbs::Variant> *args) override
    {
        called = name;
        absent = args == nullptr;
        arguments = args ? *args : std::vector<vbs::Variant> {};
        if (name == QLatin1String("fail_now"))
            throw ShellFunctionError { QStringLiteral("Error in fail_now: it failed") };
        return vbs::Variant(QStringLiteral("result"));
    }
};

// What the main window offers macros, in small: its caption and the
// active editor as oEditWindow.
class MainStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QObject *oEditWindow READ editWindow)
public:
    QString caption = QStringLiteral("Tavrel");
    QPointer<EditorAdapter> editor;
    QObject *editWindow() const { return Macros::EditorObject::of(editor); }
};

class Host final : public Macros::ScriptApiHost {
public:
    MainStandIn *main = nullptr;
    EditorAdapter *activeTeXEditor() const override { return main->editor; }
    QString activeFileName() const override { return QStringLiteral("/d/a.tex"); }
    QString mainFileOf(const QString &) const override { return {}; }
    void openFile(const QString &) override { }
};

vbs::Variant get(vbs::Object &o, const char *name, std::vector<vbs::Variant> args = {})
{
    return o.invoke(QString::fromLatin1(name), args, vbs::InvokeKind::Get);
}

void put(vbs::Object &o, const char *name, vbs::Variant value)
{
    std::vector<vbs::Variant> args { std::move(value) };
    o.invoke(QString::fromLatin1(name), args, vbs::InvokeKind::Let);
}

// The script error a call ends with, or "" when it ends well.
template <typename F>
QString errorOf(F &&f)
{
    try {
        f();
    } catch (const vbs::ScriptError &e) {
        return e.description;
    }
    return {};
}

} // namespace

class ObjectBridgeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
    }
    void cleanup() { env_.reset(); }

    void propertiesInAnyCase()
    {
        Sample sample;
        Sample other;
        other.caption = QStringLiteral("Other");
        sample.partner = &other;
        const auto w = Macros::wrapObject(&sample);

        QCOMPARE(get(*w, "CAPTION").toString(), QStringLiteral("Main"));
        QCOMPARE(get(*w, "width").type(), vbs::vbLong);
        QCOMPARE(get(*w, "wIdTh").toLong(), 640);
        QCOMPARE(get(*w, "visible").type(), vbs::vbBoolean);
        QCOMPARE(get(*w, "ratio").toDouble(), 0.5);
        QCOMPARE(get(*w, "Alignment").toString(), QStringLiteral("alLeft")); // an enumeration by its name
        const vbs::Variant partner = get(*w, "partner"); // an object comes back wrapped
        QVERIFY(partner.isObject());
        QCOMPARE(get(*partner.objectValue(), "caption").toString(), QStringLiteral("Other"));

        put(*w, "caption", vbs::Variant(QStringLiteral("New")));
        put(*w, "WIDTH", vbs::Variant(QStringLiteral("12")));
        put(*w, "visible", vbs::Variant(QStringLiteral("false"))); // a Boolean by its name
        put(*w, "Ratio", vbs::Variant::fromLong(2));
        put(*w, "alignment", vbs::Variant(QStringLiteral("ALCLIENT")));
        QCOMPARE(sample.caption, QStringLiteral("New"));
        QCOMPARE(sample.width, 12);
        QVERIFY(!sample.visible);
        QCOMPARE(sample.ratio, 2.0);
        QCOMPARE(sample.alignment, Sample::alClient);

        // Values that name no value of the enumeration write nothing.
        put(*w, "alignment", vbs::Variant(QStringLiteral("alNowhere")));
        put(*w, "visible", vbs::Variant::fromLong(1));
        QCOMPARE(sample.alignment, Sample::alClient);
        QVERIFY(!sample.visible);

        // An object property takes the object a bridge wrapper holds.
        Sample third;
        std::vector<vbs::Variant> args { vbs::Variant::fromObject(Macros::wrapObject(&third)) };
        w->invoke(QStringLiteral("Partner"), args, vbs::InvokeKind::Set);
        QCOMPARE(sample.partner, &third);
        args = { vbs::Variant::nothing() };
        w->invoke(QStringLiteral("Partner"), args, vbs::InvokeKind::Set);
        QCOMPARE(sample.partner, nullptr);
        QVERIFY(get(*w, "partner").isNothing());
    }

    void childrenAndRefusedNames()
    {
        Sample sample;
        auto *button = new Sample;
        button->setParent(&sample);
        button->setObjectName(QStringLiteral("btnOK"));
        button->caption = QStringLiteral("OK");
        const auto w = Macros::wrapObject(&sample);

        QVERIFY(w->hasMember(QStringLiteral("BTNOK")));
        QVERIFY(w->hasMember(QStringLiteral("caption")));
        QVERIFY(!w->hasMember(QStringLiteral("btnCancel")));
        QVERIFY(!w->hasMember(QStringLiteral("address"))); // no raw addresses
        const vbs::Variant child = get(*w, "btnok");
        QVERIFY(child.isObject());
        QCOMPARE(get(*child.objectValue(), "Caption").toString(), QStringLiteral("OK"));

        QCOMPARE(errorOf([&] { get(*w, "Nonsense"); }),
            QStringLiteral("Object doesn't support this property or method: 'Nonsense'"));
        // A known name that is no property cannot be written.
        QCOMPARE(errorOf([&] { put(*w, "btnOK", vbs::Variant::fromLong(1)); }),
            QStringLiteral("Property not found : btnOK"));
        QCOMPARE(errorOf([&] { put(*w, "Fixed", vbs::Variant::fromLong(1)); }),
            QStringLiteral("Property is read-only : Fixed"));
        QCOMPARE(sample.fixed(), 7);
    }

    void functionsInAnyCase()
    {
        Sample sample;
        Functions functions;
        const auto w = Macros::wrapObject(&sample, &functions);
        QVERIFY(w->hasMember(QStringLiteral("Get_Sel_Text")));
        QVERIFY(w->hasMember(QStringLiteral("SET_LINE"))); // the list's blanks are trimmed

        QCOMPARE(get(*w, "Get_Sel_Text").toString(), QStringLiteral("result"));
        QCOMPARE(functions.called, QStringLiteral("get_sel_text"));
        QVERIFY(functions.absent);

        std::vector<vbs::Variant> args { vbs::Variant::fromLong(3), vbs::Variant(QStringLiteral("x")) };
        w->invoke(QStringLiteral("Set_Line"), args, vbs::InvokeKind::Method);
        QCOMPARE(functions.called, QStringLiteral("set_line"));
        QCOMPARE(functions.arguments.size(), std::size_t(2));
        QCOMPARE(functions.arguments[1].toString(), QStringLiteral("x"));

        QCOMPARE(errorOf([&] { get(*w, "fail_now"); }), QStringLiteral("Error in fail_now: it failed"));
        QCOMPARE(errorOf([&] { get(*w, "get_text"); }),
            QStringLiteral("Object doesn't support this property or method: 'get_text'"));
    }

    // A script that keeps an object whose window closed gets an error.
    void objectsThatWentAway()
    {
        Sample sample;
        auto *child = new Sample;
        child->setParent(&sample);
        child->setObjectName(QStringLiteral("Panel"));
        const vbs::Variant held = get(*Macros::wrapObject(&sample), "panel");
        delete child;
        const QString gone = QStringLiteral("The object is no longer available (its window was closed)");
        QCOMPARE(errorOf([&] { get(*held.objectValue(), "caption"); }), gone);
        QCOMPARE(errorOf([&] { put(*held.objectValue(), "caption", vbs::Variant(QStringLiteral("x"))); }), gone);
        QVERIFY(!held.objectValue()->hasMember(QStringLiteral("caption")));
        QCOMPARE(Macros::wrappedObject(held.objectValue().get()), nullptr);
    }

    void collections()
    {
        Samples list;
        Sample a, b;
        a.caption = QStringLiteral("A");
        b.caption = QStringLiteral("B");
        list.items = { &a, &b };
        const auto w = Macros::wrapObject(&list);
        QCOMPARE(get(*w, "COUNT").toLong(), 2);
        QCOMPARE(get(*w, "ItemClass").toString(), QStringLiteral("Sample"));
        const vbs::Variant second = get(*w, "item", { vbs::Variant::fromLong(1) });
        QCOMPARE(get(*second.objectValue(), "caption").toString(), QStringLiteral("B"));
        std::vector<vbs::Variant> index { vbs::Variant::fromLong(0) };
        const vbs::Variant first = w->invoke(QString(), index, vbs::InvokeKind::Get); // the default member
        QCOMPARE(get(*first.objectValue(), "caption").toString(), QStringLiteral("A"));
        QCOMPARE(errorOf([&] { get(*w, "item", { vbs::Variant::fromLong(2) }); }),
            QStringLiteral("List index out of bounds (2)"));
        QCOMPARE(errorOf([&] { get(*w, "add"); }), QStringLiteral("No items can be added to this collection"));
        std::vector<vbs::Variant> items;
        QVERIFY(w->enumerate(items));
        QCOMPARE(items.size(), std::size_t(2));
    }

    // The whole path: the engine, "Tavrel" with global members, the API
    // and the editor's object with its Lines.
    void throughTheEngine()
    {
        auto editor = std::make_unique<EditorAdapter>();
        editor->loadText("alpha\nbeta\ngamma");
        editor->setSelection(6, 4);
        MainStandIn main;
        main.editor = editor.get();
        Host host;
        host.main = &main;
        Macros::ScriptApi api(host);

        vbs::ScriptEngine engine;
        engine.addObject(QStringLiteral("Tavrel"), Macros::wrapObject(&main, &api), true);
        engine.addCode(QStringLiteral(
            "Dim bare, dotted, first, count, caught, title\n"
            "bare = get_sel_text\n"
            "Tavrel.Set_Sel_Text UCase(Tavrel.Get_Sel_Text())\n"
            "dotted = Tavrel.GET_LINE(2)\n"
            "first = Tavrel.oEditWindow.Lines(0)\n"
            "Tavrel.oEditWindow.Lines(2) = \"GAMMA\"\n"
            "Tavrel.oEditWindow.Lines.Add \"delta\"\n"
            "count = oEditWindow.Lines.Count\n"
            "title = Caption\n"
            "On Error Resume Next\n"
            "get_line 0\n"
            "caught = Err.Description\n"));
        QCOMPARE(engine.eval(QStringLiteral("bare")).toString(), QStringLiteral("beta"));
        QCOMPARE(engine.eval(QStringLiteral("dotted")).toString(), QStringLiteral("BETA"));
        QCOMPARE(engine.eval(QStringLiteral("first")).toString(), QStringLiteral("alpha"));
        QCOMPARE(engine.eval(QStringLiteral("count")).toLong(), 4);
        QCOMPARE(engine.eval(QStringLiteral("title")).toString(), QStringLiteral("Tavrel"));
        QCOMPARE(engine.eval(QStringLiteral("caught")).toString(),
            QStringLiteral("Error in get_line: List index out of bounds (-1)"));
        QCOMPARE(editor->text(), QStringLiteral("alpha\nBETA\nGAMMA\ndelta"));

        // The script keeps the editor's object; the window closes.
        engine.addCode(QStringLiteral("Dim kept\nSet kept = oEditWindow\nkept.SelStart = 999\n"));
        QCOMPARE(editor->selectionStart(), editor->length()); // clamped
        editor.reset();
        QCOMPARE(errorOf([&] { engine.addCode(QStringLiteral("kept.Text = \"x\"\n")); }),
            QStringLiteral("The object is no longer available (its window was closed)"));
        // Without an editor the API says so and oEditWindow is Nothing.
        QCOMPARE(errorOf([&] { engine.addCode(QStringLiteral("set_sel_text \"x\"\n")); }),
            QStringLiteral("Error in set_sel_text: No TeX document is active."));
        QVERIFY(engine.eval(QStringLiteral("oEditWindow Is Nothing")).toBoolean());
    }

    // The editor's Lines count as a string list does: a final line break
    // ends the last line and starts no other. Reading changes nothing.
    void linesEndAtAFinalLineBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("a break at the end") << "a\r\nb\r\n"
                                            << QStringList { "a", "b" };
        QTest::newRow("no break at the end") << "a\r\nb" << QStringList { "a", "b" };
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("only a break") << "\r\n"
                                      << QStringList { "" };
        QTest::newRow("an empty line, then a break") << "a\r\n\r\n"
                                                     << QStringList { "a", "" };
    }
    void linesEndAtAFinalLineBreak()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        EditorAdapter editor;
        const auto lines = Macros::wrapObject(Macros::EditorObject::of(&editor)->lines());
        put(*lines, "Text", vbs::Variant(text));
        const QString stored = editor.text();
        QCOMPARE(stored, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        QCOMPARE(get(*lines, "Count").toLong(), items.size());
        std::vector<vbs::Variant> listed;
        QVERIFY(lines->enumerate(listed));
        QStringList strings;
        for (const vbs::Variant &v : listed)
            strings << v.toString();
        QCOMPARE(strings, items);
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(get(*lines, "strings", { vbs::Variant::fromLong(i) }).toString(), items.at(i));
        QCOMPARE(errorOf([&] { get(*lines, "item", { vbs::Variant::fromLong(items.size()) }); }),
            QStringLiteral("List index out of bounds (%1)").arg(items.size()));
        QCOMPARE(get(*lines, "text").toString(), stored);
        QCOMPARE(editor.text(), stored);
    }

    void linesEditsKeepTheFinalLineBreak()
    {
        EditorAdapter editor;
        editor.loadText("a\nb\n");
        const auto lines = Macros::wrapObject(Macros::EditorObject::of(&editor)->lines());
        const auto call = [&](const char *name, std::vector<vbs::Variant> args,
                              vbs::InvokeKind kind = vbs::InvokeKind::Method) {
            return lines->invoke(QString::fromLatin1(name), args, kind);
        };
        const auto at = [](int i) { return vbs::Variant::fromLong(i); };
        const auto text = [](const char *s) { return vbs::Variant(QString::fromLatin1(s)); };

        call("", { at(1), text("B") }, vbs::InvokeKind::Let); // Lines(1) = "B"
        QCOMPARE(editor.text(), QStringLiteral("a\nB\n"));
        QCOMPARE(errorOf([&] { call("", { at(2), text("x") }, vbs::InvokeKind::Let); }),
            QStringLiteral("List index out of bounds (2)"));
        QCOMPARE(call("Add", { text("c") }).toLong(), 2);
        call("Insert", { at(3), text("d") });
        QCOMPARE(editor.text(), QStringLiteral("a\nB\nc\nd\n"));
        call("Delete", { at(0) });
        call("Move", { at(0), at(2) });
        QCOMPARE(editor.text(), QStringLiteral("c\nd\nB\n"));
        QCOMPARE(get(*lines, "count").toLong(), 3);
        for (int i = 2; i >= 0; --i)
            call("Delete", { at(i) });
        QCOMPARE(editor.text(), QString());
        QCOMPARE(get(*lines, "count").toLong(), 0);
    }

    void stringListMembers()
    {
        EditorAdapter editor;
        editor.loadText("c\na\nb");
        const auto lines = Macros::wrapObject(Macros::EditorObject::of(&editor)->lines());
        const auto call = [&](const char *name, std::vector<vbs::Variant> args) {
            return lines->invoke(QString::fromLatin1(name), args, vbs::InvokeKind::Method);
        };
        call("Exchange", { vbs::Variant::fromLong(0), vbs::Variant::fromLong(1) });
        QCOMPARE(editor.text(), QStringLiteral("a\nc\nb"));
        call("move", { vbs::Variant::fromLong(2), vbs::Variant::fromLong(1) });
        QCOMPARE(editor.text(), QStringLiteral("a\nb\nc"));
        call("insert", { vbs::Variant::fromLong(3), vbs::Variant(QStringLiteral("d")) });
        QCOMPARE(editor.text(), QStringLiteral("a\nb\nc\nd"));
        call("Delete", { vbs::Variant::fromLong(3) });
        QCOMPARE(editor.text(), QStringLiteral("a\nb\nc"));
        call("append", { vbs::Variant(QStringLiteral("d")) });
        QCOMPARE(call("IndexOf", { vbs::Variant(QStringLiteral("C")) }).toLong(), 2);
        QCOMPARE(call("indexof", { vbs::Variant(QStringLiteral("z")) }).toLong(), -1);
        QCOMPARE(errorOf([&] { call("insert", { vbs::Variant::fromLong(9), vbs::Variant(QStringLiteral("x")) }); }),
            QStringLiteral("List index out of bounds (9)"));

        const QString path = env_->root() + QStringLiteral("/lines.txt");
        call("SaveToFile", { vbs::Variant(path) });
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("a\r\nb\r\nc\r\nd"));
        call("clear", {});
        QCOMPARE(editor.text(), QString());
        call("LoadFromFile", { vbs::Variant(path) });
        QCOMPARE(editor.text(), QStringLiteral("a\nb\nc\nd"));
        QVERIFY(errorOf([&] { call("loadfromfile", { vbs::Variant(path + QStringLiteral(".none")) }); })
                    .startsWith(QStringLiteral("Cannot open file")));
    }
};

QTEST_MAIN(ObjectBridgeTest)
#include "tst_objectbridge.moc"
