/*
 * Runs test scripts on a fresh engine whose output goes into one QStringList shared by two mocks:
 * MockWScript appends one line per Echo call, and MockHost appends one per MsgBox prompt.
 * runScriptForTest registers WScript, runs the source with addCode, and appends any ScriptError as
 * a last line before joining. evalForTest wraps an expression in an Echo statement and passes it
 * on.
 */
#include "ScriptRunner.h"

#include "vbscript/ScriptEngine.h"

#include <QStringList>

namespace {

// Prints as WScript.Echo in tavrel-cli does: CStr of each argument, Null
// as "Null", blank-separated.
QString echoText(const std::vector<vbs::Variant> &args)
{
    QStringList parts;
    for (const vbs::Variant &v : args)
        parts << (v.isNull() ? QStringLiteral("Null") : v.toString());
    return parts.join(QLatin1Char(' '));
}

class MockWScript final : public vbs::Object {
public:
    explicit MockWScript(QStringList &lines) : m_lines(lines) { }
    QString typeName() const override { return QStringLiteral("Object"); }
    vbs::Variant invoke(const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind) override
    {
        if (name.compare(QLatin1String("Echo"), Qt::CaseInsensitive) == 0) {
            m_lines << echoText(args);
            return {};
        }
        // Any other member name, matched case-insensitively, raises ErrNoSuchMember into the
        // script.
        vbs::throwError(vbs::ErrNoSuchMember);
    }

private:
    QStringList &m_lines;
};

class MockHost final : public vbs::ScriptHost {
public:
    explicit MockHost(QStringList &lines) : m_lines(lines) { }
    int msgBox(const QString &prompt, int, const QString &) override
    {
        m_lines << prompt;
        return 1;
    }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &defaultText) override
    {
        // This never returns nullopt, so every InputBox reads as answered with its default text.
        return defaultText;
    }

private:
    QStringList &m_lines;
};

} // namespace

QString runScriptForTest(const QString &source)
{
    QStringList lines;
    MockHost host(lines);
    {
        // The engine lives in an inner block and is destroyed before the lines are joined; host
        // and lines, declared outside it, outlive it.
        vbs::ScriptEngine engine(&host);
        engine.setStepLimit(50'000'000);
        engine.addObject(QStringLiteral("WScript"), std::make_shared<MockWScript>(lines), false);
        try {
            engine.addCode(source);
        } catch (const vbs::ScriptError &e) {
            // Only ScriptError is caught, so lines printed before the failure stay ahead of the
            // error line.
            lines << QStringLiteral("error %1: %2 (line %3)").arg(e.number).arg(e.description).arg(e.line);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString evalForTest(const QString &expression)
{
    return runScriptForTest(QStringLiteral("WScript.Echo ") + expression);
}
