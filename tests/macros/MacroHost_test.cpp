// The macro host on module folders made per test: which file is the global
// module, load errors, the events' arguments and errors, the guard against
// an event raising itself, and the ways an endless macro is stopped.
#include "macros/MacroHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "macros/MacroPoll.h"
#include "platform/EscState.h"

#include <gtest/gtest.h>

using Macros::MacroHost;

namespace {

// "Tavrel" for the tests: record(x) keeps x; open_file(path) raises
// OnFileOpen as the program's open does.
class FakeTavrel : public vbs::Object {
public:
    MacroHost *host = nullptr;
    QStringList recorded;

    QString typeName() const override { return QStringLiteral("Tavrel"); }
    bool hasMember(const QString &name) const override
    {
        return name.compare(QLatin1String("record"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("open_file"), Qt::CaseInsensitive) == 0;
    }
    vbs::Variant invoke(const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind) override
    {
        if (!hasMember(name) || args.size() != 1)
            vbs::throwError(vbs::ErrNoSuchMember);
        const QString text = args.front().toString();
        if (name.compare(QLatin1String("record"), Qt::CaseInsensitive) == 0)
            recorded << text;
        else
            host->run_event_macro(QStringLiteral("OnFileOpen"), text);
        return {};
    }
};

class MacroHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        tavrel_->host = &host_;
        host_.setModuleFolder(dir_.path());
        host_.setErrorBox([this](const QString &text) { boxes_ << text; });
    }
    void write(const QString &name, const QByteArray &code)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(code);
    }

    QTemporaryDir dir_;
    std::shared_ptr<FakeTavrel> tavrel_ = std::make_shared<FakeTavrel>();
    MacroHost host_ { nullptr, [this] { return tavrel_; } };
    QStringList boxes_;
};

TEST_F(MacroHostTest, loadsEveryGoodModuleAndReportsEachBadOneWithFileAndLine)
{
    write(QStringLiteral("global.tvm"), "Sub Hello()\r\n  record \"global\"\r\nEnd Sub\r\n");
    write(QStringLiteral("A.TVM"), "Sub Run()\r\n  Tavrel.record \"a\"\r\nEnd Sub\r\nSub Other(x)\r\nEnd Sub\r\n");
    write(QStringLiteral("BAD1.TVM"), "Sub Broken(\r\n");
    write(QStringLiteral("BAD2.tvm"), "Sub Fine()\r\nEnd Sub\r\nIf Then\r\n");
    write(QStringLiteral("C.tvm"), "Sub Run()\r\n  record \"c\"\r\nEnd Sub\r\n");
    write(QStringLiteral("notes.txt"), "not a module");

    ASSERT_TRUE(host_.LoadModules());

    ASSERT_EQ(boxes_.size(), 2) << boxes_.join(u'\n').toStdString();
    const QString folder = QDir::toNativeSeparators(dir_.path());
    EXPECT_TRUE(boxes_.at(0).startsWith(
        QStringLiteral("Error loading Makro: ") + folder + QDir::separator() + QStringLiteral("BAD1.TVM - line 1: ")))
        << boxes_.at(0).toStdString();
    EXPECT_TRUE(boxes_.at(1).contains(QStringLiteral("BAD2.tvm - line 3: "))) << boxes_.at(1).toStdString();
    EXPECT_EQ(host_.moduleNames(), QStringList({ QStringLiteral("A.TVM"), QStringLiteral("C.tvm") }));
    EXPECT_EQ(host_.procedureNames(QStringLiteral("a.tvm")), QStringList({ QStringLiteral("Run"), QStringLiteral("Other") }));
    // The lower-case file is the global module: its procedures run bare.
    EXPECT_EQ(host_.procedureNames(QStringLiteral("Global")), QStringList({ QStringLiteral("Hello") }));

    host_.runConfiguredMacro(QStringLiteral("GLOBAL"), QStringLiteral("Hello"));
    host_.runConfiguredMacro(QStringLiteral("C.tvm"), QStringLiteral("Run"));
    host_.runConfiguredMacro(QStringLiteral("A.TVM"), QStringLiteral("Run"));
    EXPECT_EQ(tavrel_->recorded, QStringList({ QStringLiteral("global"), QStringLiteral("c"), QStringLiteral("a") }));
    EXPECT_EQ(boxes_.size(), 2);
}

TEST_F(MacroHostTest, capitalGlobalWinsOverOtherSpellings)
{
    for (const char *name : { "Global.tvm", "GLOBAL.TVM", "global.tvm" })
        write(QLatin1String(name), "Sub Which()\r\n  record \"" + QByteArray(name) + "\"\r\nEnd Sub\r\n");
    const MacroHost::ModuleFiles files = MacroHost::listModuleFiles(dir_.path());
    EXPECT_EQ(files.global, QStringLiteral("GLOBAL.TVM"));

    host_.LoadModules();
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
    EXPECT_TRUE(host_.moduleNames().isEmpty());
    host_.run_event_macro(QStringLiteral("Which"));
    EXPECT_EQ(tavrel_->recorded, QStringList({ QStringLiteral("GLOBAL.TVM") }));
}

// Module files are read as documents are: UTF-8 when valid, else Latin-1.
TEST_F(MacroHostTest, readsLatin1AndUtf8Modules)
{
    write(QStringLiteral("GLOBAL.TVM"), "Sub Latin()\r\n  record \"\xE4\"\r\nEnd Sub\r\n");
    write(QStringLiteral("U.TVM"), "Sub Utf()\r\n  record \"\xC3\xA4\"\r\nEnd Sub\r\n");
    host_.LoadModules();
    host_.runConfiguredMacro(QStringLiteral("global"), QStringLiteral("Latin"));
    host_.runConfiguredMacro(QStringLiteral("U.TVM"), QStringLiteral("Utf"));
    EXPECT_EQ(tavrel_->recorded, QStringList({ QStringLiteral("ä"), QStringLiteral("ä") }));
}

TEST_F(MacroHostTest, eventsGetTheirArgumentAndReportFailuresAsEventErrors)
{
    write(QStringLiteral("GLOBAL.TVM"),
        "Sub OnFileOpen(FileName)\r\n  record FileName\r\nEnd Sub\r\n"
        "Sub OnFileClose(x)\r\nEnd Sub\r\n");
    host_.LoadModules();

    host_.run_event_macro(QStringLiteral("OnFileOpen"), QStringLiteral("/home/u/a.tex"));
    EXPECT_EQ(tavrel_->recorded, QStringList({ QStringLiteral("/home/u/a.tex") }));
    // A missing event procedure is not an error.
    host_.run_event_macro(QStringLiteral("OnStartApplication"));
    EXPECT_TRUE(boxes_.isEmpty());

    // Declared with a parameter the event does not pass: the event error.
    host_.run_event_macro(QStringLiteral("OnFileClose"));
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_.front().startsWith(QStringLiteral("Error executing Makro \"OnFileClose\" in \"")
        + QDir::toNativeSeparators(dir_.filePath(QStringLiteral("GLOBAL.TVM"))) + QStringLiteral("\": ")))
        << boxes_.front().toStdString();

    // A configured macro whose procedure does not exist: the macro error.
    host_.runConfiguredMacro(QStringLiteral("GLOBAL"), QStringLiteral("Missing"));
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_TRUE(boxes_.at(1).startsWith(QStringLiteral("Error executing Makro \"Missing\" in \"")
        + QDir::toNativeSeparators(dir_.filePath(QStringLiteral("GLOBAL")))))
        << boxes_.at(1).toStdString();
}

TEST_F(MacroHostTest, withoutAGlobalModuleNoEventRuns)
{
    write(QStringLiteral("A.TVM"), "Sub OnFileOpen(f)\r\n  record f\r\nEnd Sub\r\n");
    host_.LoadModules();
    host_.run_event_macro(QStringLiteral("OnFileOpen"), QStringLiteral("x"));
    EXPECT_TRUE(tavrel_->recorded.isEmpty());
    EXPECT_TRUE(boxes_.isEmpty());
}

// OnFileOpen that opens a file raises OnFileOpen again: the nested raise
// is skipped rather than recursing until the stack runs out.
TEST_F(MacroHostTest, anEventDoesNotRaiseItselfAgain)
{
    write(QStringLiteral("GLOBAL.TVM"),
        "Sub OnFileOpen(f)\r\n  record f\r\n  open_file f & \".bak\"\r\n  record \"after\"\r\nEnd Sub\r\n"
        "Sub OpenTwo()\r\n  open_file \"one\"\r\n  open_file \"two\"\r\nEnd Sub\r\n");
    host_.LoadModules();
    host_.runConfiguredMacro(QStringLiteral("GLOBAL"), QStringLiteral("OpenTwo"));
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
    EXPECT_EQ(tavrel_->recorded,
        QStringList({ QStringLiteral("one"), QStringLiteral("after"), QStringLiteral("two"), QStringLiteral("after") }));
}

TEST_F(MacroHostTest, anEndlessLoopStopsAtTheStepLimitOrOnEscWithAClearMessage)
{
    write(QStringLiteral("GLOBAL.TVM"), "Sub Spin()\r\n  Do\r\n  Loop\r\nEnd Sub\r\n");
    host_.LoadModules();

    host_.setStepLimit(100000);
    host_.runConfiguredMacro(QStringLiteral("GLOBAL"), QStringLiteral("Spin"));
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_.front().endsWith(QStringLiteral("The macro was stopped after 100000 statements: it may loop without end.")))
        << boxes_.front().toStdString();

    // Esc: the poll says so after a while; the next macro starts afresh.
    host_.setStepLimit(0);
    int polls = 0;
    int starts = 0;
    host_.setPoll([&] { ++starts; }, [&] { return ++polls == 50; });
    host_.runConfiguredMacro(QStringLiteral("GLOBAL"), QStringLiteral("Spin"));
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_TRUE(boxes_.at(1).endsWith(QStringLiteral("\": The macro was stopped with Esc."))) << boxes_.at(1).toStdString();
    EXPECT_EQ(polls, 50);
    EXPECT_EQ(starts, 1);
}

// The program's poll: an Esc key pressed while the macro runs reaches the
// poll through the window messages it lets run; one pressed before the
// macro started does not stop it.
TEST_F(MacroHostTest, escPressedDuringTheMacroStopsIt)
{
    write(QStringLiteral("GLOBAL.TVM"), "Sub Count()\r\n  For i = 1 To 200000\r\n  Next\r\n  record \"done\"\r\nEnd Sub\r\n"
                                        "Sub Spin()\r\n  Do\r\n  Loop\r\nEnd Sub\r\n");
    host_.LoadModules();
    MacroPoll poll;
    host_.setPoll([&] { poll.start(); }, [&] { return poll(); });
    QObject receiver;

    SetEscPressed(); // before the macro: to close a box, say
    host_.runConfiguredMacro(QStringLiteral("GLOBAL"), QStringLiteral("Count"));
    EXPECT_EQ(tavrel_->recorded, QStringList({ QStringLiteral("done") }));

    QCoreApplication::postEvent(&receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    host_.runConfiguredMacro(QStringLiteral("GLOBAL"), QStringLiteral("Spin"));
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_.front().endsWith(QStringLiteral("The macro was stopped with Esc."))) << boxes_.front().toStdString();
}

} // namespace
