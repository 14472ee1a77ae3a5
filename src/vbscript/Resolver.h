#pragma once

#include "vbscript/Runtime.h"

namespace vbs {

// Binds the names of one procedure (or of a unit's top-level code) to
// where they live: frame slots, class fields, module symbols, built-ins.
// Names it cannot place are bound to be looked up when they run.
class Resolver {
public:
    struct Context {
        Interpreter *ip = nullptr;
        Module *module = nullptr;
        Procedure *proc = nullptr; // the code being bound
        ClassDef *cls = nullptr; // the class whose method this is
        Frame *frame = nullptr; // Execute/Eval inside a running procedure
        // Declarations of the unit being compiled, not yet in the module.
        const QHash<QString, GlobalSymbol::Kind> *pending = nullptr;
    };

    explicit Resolver(const Context &context) : m_c(context) { }

    void bind(NameExpr &n);
    void bindNew(NewExpr &n);
    int withSlot() const;
    int pushWith();
    void popWith() { m_with.pop_back(); }
    int newSlot();
    void resolve(ArgList &args);

private:
    bool inProcedure() const { return m_c.proc->kind != ProcKind::TopLevel; }
    bool bindGlobal(NameExpr &n, Module &module, const QString &key);

    Context m_c;
    std::vector<int> m_with;
};

// Sets up the slots of a procedure (parameters, return value, Dim, ReDim,
// Const) and binds its body. Throws compilation errors (1041 Name redefined).
void resolveProcedure(Procedure &p, Resolver::Context context);

} // namespace vbs
