// The VBScript interpreter on any source text: parsing, binding and running
// under a step limit, then every procedure it defined. Errors are expected;
// crashes, leaks, hangs and memory faults are not. Scripts get no files:
// CreateObject("Scripting.FileSystemObject") gives an object without members.
#include "vbscript/ScriptEngine.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Compares a script name with an ASCII word ignoring case, so "value", "VALUE" and "Value" all
// match the same member.
bool named(const QString &name, const char *word)
{
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A host object whose members are global: a property and a method.
class HostItem final : public vbs::Object {
public:
    QString typeName() const override { return QStringLiteral("Host"); }
    bool hasMember(const QString &name) const override
    {
        return named(name, "Value") || named(name, "Twice");
    }
    // "Value" stores the last argument on Let or Set and returns the stored value for every kind;
    // "Twice" with exactly one argument doubles it, writes it back into that slot and returns it;
    // anything else throws ErrNoSuchMember.
    vbs::Variant invoke(const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind kind) override
    {
        if (named(name, "Value")) {
            if (kind == vbs::InvokeKind::Let || kind == vbs::InvokeKind::Set)
                m_value = args.back();
            return m_value;
        }
        if (named(name, "Twice") && args.size() == 1) {
            // Twice(4) gives 4 * 2 = 8 as a long.
            args[0] = vbs::Variant::fromLong(args[0].toLong() * 2);
            return args[0];
        }
        vbs::throwError(vbs::ErrNoSuchMember);
    }

private:
    vbs::Variant m_value;
};

// Every call on it throws ErrNoSuchMember, so a script that creates a file-system object reaches
// no files through it.
class Inert final : public vbs::Object {
public:
    QString typeName() const override { return QStringLiteral("Inert"); }
    vbs::Variant invoke(const QString &, std::vector<vbs::Variant> &, vbs::InvokeKind) override
    {
        vbs::throwError(vbs::ErrNoSuchMember);
    }
};

// Answers dialogs without a user: msgBox returns 1, inputBox returns its default text, and
// createObject gives Inert for any prog id containing "FileSystem" in any case, else nullptr.
class FuzzHost final : public vbs::ScriptHost {
public:
    int msgBox(const QString &, int, const QString &) override { return 1; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &defaultText) override
    {
        return defaultText;
    }
    std::shared_ptr<vbs::Object> createObject(const QString &progId) override
    {
        if (progId.contains(QLatin1String("FileSystem"), Qt::CaseInsensitive))
            return std::make_shared<Inert>();
        return nullptr;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzHost host;
    vbs::ScriptEngine engine(&host);
    // The step limit ends endless loops; the array, stack and string limits bound memory per run.
    engine.setStepLimit(20000);
    engine.setArrayLimit(100000);
    engine.setStackLimit(256 * 1024);
    vbs::ScriptEngine::setStringLimit(1 << 20);
    // The final true makes Host's members global, so the eval below can name Value and Twice bare.
    engine.addObject(QStringLiteral("Host"), std::make_shared<HostItem>(), true);
    try {
        engine.addCode(source);
    } catch (const vbs::ScriptError &) {
    }
    for (const vbs::ProcedureInfo &p : engine.procedures()) {
        try {
            // Each procedure gets argumentCount copies of the long 3, one for every declared
            // parameter.
            engine.run(
                p.name, std::vector<vbs::Variant>(std::size_t(p.argumentCount), vbs::Variant::fromLong(3)));
        } catch (const vbs::ScriptError &) {
        }
    }
    try {
        // Joins whatever the script left in Value with Twice(4), which is 8.
        engine.eval(QStringLiteral("Value & Twice(4)"));
    } catch (const vbs::ScriptError &) {
    }
    return 0;
}
