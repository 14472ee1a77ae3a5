// tavrel-cli run-script: runs a VBScript file with a small Windows Script
// Host stand-in: WScript.Echo, WScript.Quit, WScript.Arguments, MsgBox and
// InputBox on the console.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include "vbscript/ScriptEngine.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char usage[] = "usage: tavrel-cli run-script FILE.vbs [ARG ...]";

// Thrown by WScript.Quit; passes through the engine and ends the run.
struct QuitRequest {
    // Becomes runRunScript's return value, so WScript.Quit 3 makes the process exit with status 3.
    int code;
};

// Flushes each line so prompts show before InputBox blocks on standard input.
void printLine(const QString &text)
{
    Cli::writeText(text + QLatin1Char('\n'));
    std::fflush(stdout);
}

bool isNamed(const QString &name, const char *word)
{
    // VBScript member names are case-insensitive, so "count", "Count" and "COUNT" all match
    // "Count".
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Backs WScript.Arguments: Count and Length give the number, Item or the default member a
// zero-based entry, and enumerate serves For Each.
class ArgumentsObject final : public vbs::Object {
public:
    explicit ArgumentsObject(QStringList arguments) : m_arguments(std::move(arguments)) { }
    QString typeName() const override { return QStringLiteral("Object"); }
    vbs::Variant invoke(const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind kind) override
    {
        // The collection is read-only; any assignment is reported as a missing member.
        if (kind == vbs::InvokeKind::Let || kind == vbs::InvokeKind::Set)
            vbs::throwError(vbs::ErrNoSuchMember);
        if (isNamed(name, "Count") || isNamed(name, "Length")) {
            if (!args.empty())
                vbs::throwError(vbs::ErrWrongArgCount);
            return vbs::Variant::fromLong(std::int32_t(m_arguments.size()));
        }
        if (name.isEmpty() || isNamed(name, "Item")) {
            if (args.size() != 1)
                vbs::throwError(vbs::ErrWrongArgCount);
            const std::int32_t i = args[0].toLong();
            // With two arguments, Item(2) or Item(-1) raises a subscript error.
            if (i < 0 || i >= m_arguments.size())
                vbs::throwError(vbs::ErrSubscript);
            return vbs::Variant(m_arguments.at(i));
        }
        vbs::throwError(vbs::ErrNoSuchMember);
    }
    // Appends every argument in order, so For Each sees them as given on the command line.
    bool enumerate(std::vector<vbs::Variant> &items) override
    {
        for (const QString &a : m_arguments)
            items.emplace_back(a);
        return true;
    }

private:
    QStringList m_arguments;
};

// The WScript global; its default member, like Name, returns the host name.
class WScriptObject final : public vbs::Object {
public:
    WScriptObject(const QString &path, const QStringList &arguments)
        : m_path(path), m_arguments(std::make_shared<ArgumentsObject>(arguments))
    {
    }
    QString typeName() const override { return QStringLiteral("Object"); }
    vbs::Variant invoke(const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind kind) override
    {
        if (kind == vbs::InvokeKind::Let || kind == vbs::InvokeKind::Set)
            vbs::throwError(vbs::ErrNoSuchMember);
        if (isNamed(name, "Echo")) {
            QStringList parts;
            // Arguments are joined with single spaces, and Null is spelled out, so WScript.Echo 1,
            // Null prints "1 Null".
            for (const vbs::Variant &v : args)
                parts << (v.isNull() ? QStringLiteral("Null") : v.toString());
            printLine(parts.join(QLatin1Char(' ')));
            return {};
        }
        if (isNamed(name, "Quit")) {
            if (args.size() > 1)
                vbs::throwError(vbs::ErrWrongArgCount);
            // Quit unwinds the engine by exception; with no argument or an error-typed one the
            // code is 0.
            throw QuitRequest { args.empty() || args[0].type() == vbs::vbError ? 0 : int(args[0].toLong()) };
        }
        // Past Echo and Quit, only Arguments may take parameters; e.g. WScript.ScriptName(1) is a
        // wrong-argument-count error.
        if (!args.empty() && !isNamed(name, "Arguments"))
            vbs::throwError(vbs::ErrWrongArgCount);
        if (isNamed(name, "Arguments")) {
            if (args.empty())
                return vbs::Variant::fromObject(m_arguments);
            // WScript.Arguments(0) forwards the index to the collection's default member, which
            // reads it like Item.
            return m_arguments->invoke(QString(), args, vbs::InvokeKind::Get);
        }
        if (isNamed(name, "ScriptName"))
            return vbs::Variant(QFileInfo(m_path).fileName());
        if (isNamed(name, "ScriptFullName"))
            return vbs::Variant(QFileInfo(m_path).absoluteFilePath());
        if (isNamed(name, "Name") || name.isEmpty())
            return vbs::Variant(QStringLiteral("Windows Script Host"));
        vbs::throwError(vbs::ErrNoSuchMember);
    }

private:
    QString m_path;
    // Shared, so every read of WScript.Arguments returns the same object.
    std::shared_ptr<ArgumentsObject> m_arguments;
};

class ConsoleHost final : public vbs::ScriptHost {
public:
    // No dialog exists on the console: buttons and title are ignored, the prompt is printed and
    // the answer is always 1.
    int msgBox(const QString &prompt, int, const QString &) override
    {
        printLine(prompt);
        return 1; // vbOK
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &) override
    {
        printLine(prompt);
        std::string line;
        // At end of input nullopt is returned instead of an empty string.
        if (!std::getline(std::cin, line))
            return std::nullopt;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return QString::fromStdString(line);
    }
};

// Script files are often ANSI text: UTF-8 when the bytes are valid UTF-8,
// else Latin-1.
QString decodeScript(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid sequence anywhere makes the whole file Latin-1, so a lone 0xE9 byte reads as "é"
    // and no character is replaced.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

int runRunScript(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return Cli::usageError(QString::fromLatin1(usage));
    // The first argument is the script; the rest become WScript.Arguments.
    const QString path = arguments.first();
    QString why;
    const std::optional<QByteArray> bytes = Cli::readFile(path, why);
    if (!bytes)
        return Cli::inputError(why);

    ConsoleHost host;
    vbs::ScriptEngine engine(&host);
    engine.addObject(
        QStringLiteral("WScript"), std::make_shared<WScriptObject>(path, arguments.mid(1)), false);
    try {
        // The script runs inside addCode, so Quit and script errors arrive as the exceptions
        // caught below.
        engine.addCode(decodeScript(*bytes));
    } catch (const QuitRequest &quit) {
        std::fflush(stdout);
        return quit.code;
    } catch (const vbs::ScriptError &e) {
        std::fflush(stdout);
        // Gives e.g. "a.vbs(4, 1) runtime error: " and then the engine's description.
        const QString message
            = QStringLiteral("%1(%2, %3) %4 error: %5\n")
                  .arg(path)
                  .arg(e.line)
                  .arg(e.column)
                  .arg(e.compilation ? QStringLiteral("compilation") : QStringLiteral("runtime"))
                  .arg(e.description);
        std::fputs(message.toUtf8().constData(), stderr);
        return 1;
    }
    std::fflush(stdout);
    return Cli::Success;
}
