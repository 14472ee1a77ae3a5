#pragma once

// The interpreter's run-time structures: compiled procedures and classes,
// module symbol tables, call frames and the interpreter state they share.

#include "vbscript/Ast.h"
#include "vbscript/Object.h"
#include "vbscript/ScriptError.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace vbs {

class Interpreter;
struct Module;
class ErrObject;
class ScriptHost;
struct BuiltinState;

struct Procedure {
    QString name;
    ProcKind kind = ProcKind::Sub;
    std::vector<Param> params;
    bool isPublic = true;
    bool isDefault = false;
    int line = 0;
    int column = 0;
    Block body;

    // Declarations found by the parser.
    std::vector<DimDecl> dims;
    std::vector<ConstDecl> consts;
    std::vector<QString> redimNames;
    bool optionExplicit = false;

    // Filled by the resolver.
    int slotCount = 0;
    int returnSlot = -1;
    QHash<QString, int> slotIndex; // lower-case name -> slot
    QHash<QString, Variant> constants;
    std::vector<std::pair<int, const DimDecl *>> fixedArrays;
    QHash<QString, int> implicitIndex; // undeclared names used in the body -> slot
    ClassDef *owner = nullptr;
    Module *module = nullptr;
};

struct ClassMember {
    enum Kind : std::uint8_t { Field,
        Method,
        Property };
    QString name;
    Kind kind = Field;
    bool isPublic = true;
    int field = -1;
    Procedure *method = nullptr;
    Procedure *get = nullptr;
    Procedure *let = nullptr;
    Procedure *set = nullptr;
};

struct ClassDef {
    QString name;
    int line = 0;
    int column = 0;
    std::vector<DimDecl> fields;
    std::vector<std::unique_ptr<Procedure>> procedures;
    std::vector<ClassMember> members;
    QHash<QString, int> memberIndex; // lower-case name -> members index
    int defaultMember = -1;
    Procedure *initialize = nullptr;
    Procedure *terminate = nullptr;
    std::weak_ptr<Module> module;

    const ClassMember *find(const QString &name) const;
};

struct GlobalSymbol {
    enum Kind : std::uint8_t { Unknown,
        Variable,
        Constant,
        Procedure,
        Class };
    QString name;
    Kind kind = Unknown;
    Variant value;
    std::shared_ptr<vbs::Procedure> procedure;
    std::shared_ptr<ClassDef> classDef;
};

// The global module or a named module: its own symbol table. Code in a
// named module also sees the global module's symbols.
struct Module : std::enable_shared_from_this<Module> {
    QString name;
    Interpreter *interpreter = nullptr;
    Module *global = nullptr; // the global module (itself for the global one)
    QHash<QString, GlobalSymbol *> symbols; // lower-case name
    std::deque<GlobalSymbol> storage; // stable addresses
    std::vector<GlobalSymbol *> procedureOrder;
    // Procedures replaced by a later definition: kept, since they may be running.
    std::vector<std::shared_ptr<vbs::Procedure>> retired;
    std::vector<std::shared_ptr<ClassDef>> retiredClasses;
    std::shared_ptr<Object> globalObject; // Me outside a class, made when first used

    GlobalSymbol *find(const QString &name) const;
    GlobalSymbol &intern(const QString &name);
};

// Locals of executing code. Slot storage comes from the interpreter's frame
// stack; slots[i] points at the storage or, for a ByRef parameter, at the
// caller's variable.
struct Frame {
    Interpreter *ip = nullptr;
    Variant **slots = nullptr;
    std::uint8_t *slotResolved = nullptr; // implicit slots bound in this frame
    const Procedure *proc = nullptr;
    Object *me = nullptr; // a ClassInstance, kept alive by the caller
    Module *module = nullptr;
    Frame *caller = nullptr;
    bool resumeNext = false;
    // Code run by Execute: the frame whose locals it shares.
    Frame *outer = nullptr;
    // Variables declared by Execute inside a procedure.
    std::unique_ptr<QHash<QString, std::shared_ptr<Variant>>> dynamicLocals;

    Frame &scope() { return outer ? *outer : *this; }
    Variant *dynamicLocal(const QString &lowerName);
    Variant &createDynamicLocal(const QString &lowerName);
};

// Slots for frames, in chunks so addresses stay put while deeper frames
// come and go.
class FrameStack {
public:
    struct Allocation {
        Variant *values = nullptr;
        Variant **slots = nullptr;
        std::uint8_t *resolved = nullptr;
        std::size_t chunk = 0;
        std::size_t start = 0;
        std::size_t count = 0;
    };
    Allocation push(std::size_t count);
    void pop(const Allocation &a);

private:
    struct Chunk {
        std::unique_ptr<Variant[]> values;
        std::unique_ptr<Variant *[]> slots;
        std::unique_ptr<std::uint8_t[]> resolved;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    std::vector<Chunk> m_chunks;
    std::size_t m_current = 0;
};

// Thrown for a step limit or an abort request: not catchable by On Error.
struct ScriptAbort {
    QString reason;
};

struct NamedItem {
    QString name;
    std::shared_ptr<Object> object;
    bool membersGlobal = false;
};

class Interpreter {
public:
    explicit Interpreter(ScriptHost *host);
    ~Interpreter();

    ScriptHost *host = nullptr;
    std::unique_ptr<BuiltinState> builtinState;
    std::shared_ptr<ErrObject> err;
    std::vector<NamedItem> namedItems;
    std::vector<std::shared_ptr<Module>> modules; // [0] is the global module
    FrameStack stack;
    Frame *current = nullptr;
    std::unordered_set<ClassInstance *> instances; // live script class instances

    // Limits.
    std::int64_t stepLimit = 0; // 0: none
    std::int64_t steps = 0;
    std::atomic_bool *abortFlag = nullptr;
    // Called from checkLimits every pollInterval steps, before the abort
    // flag is read, so a host can let its window repaint and notice Esc.
    std::function<void()> poll;
    std::int64_t pollInterval = 0;
    std::int64_t nextPoll = 0;
    std::size_t maxNativeStack = 3u << 20;
    std::size_t maxArrayItems = std::size_t(1) << 26;
    const char *nativeStackBase = nullptr;
    int entryDepth = 0;
    bool closing = false; // set while the engine resets: no more script code runs

    void countStep()
    {
        if (++steps >= m_nextCheck)
            checkLimits();
    }
    void checkLimits();
    void checkNativeStack() const;

    Module &globalModule() { return *modules.front(); }
    const NamedItem *namedItem(const QString &name) const;
    Object *globalMemberOwner(const QString &name) const;

    // Calls a procedure with arguments from a call site (caller frame) or
    // from values (changed in place where the parameter is ByRef).
    Variant call(
        const Procedure &p, Object *me, Frame &caller, const ArgList &args, const Variant *extra = nullptr);
    Variant call(const Procedure &p, Object *me, std::vector<Variant> &values);

    // Compiles and runs code: as a new unit of the module (AddCode,
    // ExecuteGlobal), or inside frame (Execute, Eval).
    void addCode(Module &module, const QString &code, int firstLine = 1);
    void execute(Frame &frame, const QString &code);
    // Runs code compiled for the locals of outer (Execute inside a procedure).
    void runInFrame(const Procedure &p, Frame &outer);
    Variant evaluate(Frame &frame, const QString &expression);

    // Records a caught error in Err.
    void setErr(const ScriptError &e);

    Variant missingArgument() const;
    std::int64_t m_nextCheck = 1024;

private:
    template <typename Bind>
    Variant run(const Procedure &p, Object *me, Frame *caller, Bind &&bind);
};

// Keeps the current frame pointer and the native-stack base for one entry
// into the interpreter.
class EntryGuard {
public:
    explicit EntryGuard(Interpreter &ip);
    ~EntryGuard();

private:
    Interpreter &m_ip;
    Frame *m_savedCurrent;
};

QString lowerName(const QString &name);

[[noreturn]] void throwCompileError(int number, int line, int column);

} // namespace vbs
