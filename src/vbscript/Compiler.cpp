// Compiling source units into a module: parsing, building classes, binding
// names, adding the declarations to the module, and running the top-level
// code; Execute and Eval inside a running frame.
#include "vbscript/Lexer.h"
#include "vbscript/Parser.h"
#include "vbscript/Resolver.h"
#include "vbscript/ScriptObjects.h"

namespace vbs {

namespace {

using Pending = QHash<QString, GlobalSymbol::Kind>;

// A declaration of the unit: not twice in it, and not of a name the
// module already has for something else (a class keeps its name even
// where an implicit variable took it too).
void declare(Pending &pending, const Module &module, const QString &name, GlobalSymbol::Kind kind,
    int line, int column)
{
    const QString key = lowerName(name);
    const GlobalSymbol *existing = module.symbols.value(key, nullptr);
    if (pending.contains(key)
        || (existing && existing->kind != GlobalSymbol::Unknown && existing->kind != kind)
        || (existing && existing->classDef && kind != GlobalSymbol::Class))
        throwCompileError(1041, line, column);
    pending.insert(key, kind);
}

// Members of a class from its fields and procedures.
void buildClass(ClassDef &c, Module &module)
{
    const auto addMember = [&c](ClassMember m, int line, int column) {
        const QString key = lowerName(m.name);
        if (c.memberIndex.contains(key))
            throwCompileError(1041, line, column);
        c.memberIndex.insert(key, int(c.members.size()));
        c.members.push_back(std::move(m));
        return int(c.members.size()) - 1;
    };
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
        ClassMember m;
        m.name = c.fields[i].name;
        m.kind = ClassMember::Field;
        m.isPublic = c.fields[i].isPublic;
        m.field = int(i);
        addMember(std::move(m), c.fields[i].line, c.fields[i].column);
    }
    for (const auto &owned : c.procedures) {
        Procedure &p = *owned;
        p.owner = &c;
        p.module = &module;
        int index;
        if (p.kind == ProcKind::Sub || p.kind == ProcKind::Function) {
            ClassMember m;
            m.name = p.name;
            m.kind = ClassMember::Method;
            m.isPublic = p.isPublic;
            m.method = &p;
            index = addMember(std::move(m), p.line, p.column);
            if (p.kind == ProcKind::Sub && p.params.empty()) {
                if (sameWord(p.name, "Class_Initialize"))
                    c.initialize = &p;
                else if (sameWord(p.name, "Class_Terminate"))
                    c.terminate = &p;
            }
        } else {
            const QString key = lowerName(p.name);
            auto it = c.memberIndex.constFind(key);
            if (it == c.memberIndex.constEnd()) {
                ClassMember m;
                m.name = p.name;
                m.kind = ClassMember::Property;
                m.isPublic = p.isPublic;
                index = addMember(std::move(m), p.line, p.column);
            } else {
                index = *it;
            }
            ClassMember &m = c.members[std::size_t(index)];
            Procedure *&slot = p.kind == ProcKind::PropertyGet ? m.get
                : p.kind == ProcKind::PropertyLet              ? m.let
                                                               : m.set;
            if (m.kind != ClassMember::Property || slot)
                throwCompileError(1041, p.line, p.column);
            slot = &p;
            if (p.isPublic)
                m.isPublic = true;
        }
        if (p.isDefault) {
            if (c.defaultMember >= 0 && c.defaultMember != index)
                throwCompileError(1052, p.line, p.column);
            c.defaultMember = index;
        }
    }
}

} // namespace

void Interpreter::addCode(Module &module, const QString &code, int firstLine)
{
    ParsedUnit unit = parseUnit(code, firstLine);
    Procedure &top = *unit.topLevel;
    top.module = &module;

    // The unit's declarations, checked for duplicates and for clashes with
    // what the module already has.
    Pending pending;
    for (const DimDecl &d : top.dims)
        declare(pending, module, d.name, GlobalSymbol::Variable, d.line, d.column);
    for (const ConstDecl &c : top.consts)
        declare(pending, module, c.name, GlobalSymbol::Constant, c.line, c.column);
    for (const auto &p : unit.procedures)
        declare(pending, module, p->name, GlobalSymbol::Procedure, p->line, p->column);
    for (const auto &c : unit.classes)
        declare(pending, module, c->name, GlobalSymbol::Class, c->line, c->column);
    // ReDim declares the array it names.
    QStringList redimmed;
    for (const QString &name : top.redimNames) {
        const QString key = lowerName(name);
        const GlobalSymbol *existing = module.symbols.value(key, nullptr);
        if (!pending.contains(key) && (!existing || existing->kind == GlobalSymbol::Unknown)) {
            pending.insert(key, GlobalSymbol::Variable);
            redimmed << name;
        }
    }

    Resolver::Context context;
    context.ip = this;
    context.module = &module;
    context.pending = &pending;
    for (const auto &c : unit.classes) {
        buildClass(*c, module);
        Resolver::Context classContext = context;
        classContext.cls = c.get();
        for (const auto &p : c->procedures)
            resolveProcedure(*p, classContext);
    }
    for (const auto &p : unit.procedures) {
        p->module = &module;
        resolveProcedure(*p, context);
    }
    resolveProcedure(top, context);

    // Compiled without errors: the declarations join the module.
    const std::weak_ptr<Module> self = module.weak_from_this();
    for (const DimDecl &d : top.dims) {
        GlobalSymbol &s = module.intern(d.name);
        if (s.kind != GlobalSymbol::Variable || d.isArray)
            s.value = d.isArray ? makeDeclaredArray(d) : Variant();
        s.kind = GlobalSymbol::Variable;
    }
    for (const QString &name : redimmed)
        module.intern(name).kind = GlobalSymbol::Variable;
    for (const ConstDecl &c : top.consts) {
        GlobalSymbol &s = module.intern(c.name);
        s.kind = GlobalSymbol::Constant;
        s.value = c.value;
    }
    for (auto &p : unit.procedures) {
        GlobalSymbol &s = module.intern(p->name);
        if (s.kind != GlobalSymbol::Procedure)
            module.procedureOrder.push_back(&s);
        s.kind = GlobalSymbol::Procedure;
        if (s.procedure)
            module.retired.push_back(std::move(s.procedure));
        s.procedure = std::shared_ptr<Procedure>(std::move(p));
    }
    for (auto &c : unit.classes) {
        c->module = self;
        GlobalSymbol &s = module.intern(c->name);
        s.kind = GlobalSymbol::Class;
        // A replaced class stays while the module lives: member lookups
        // remember class addresses.
        if (s.classDef)
            module.retiredClasses.push_back(std::move(s.classDef));
        s.classDef = std::shared_ptr<ClassDef>(std::move(c));
    }

    EntryGuard entry(*this);
    std::vector<Variant> none;
    call(top, nullptr, none);
}

void Interpreter::execute(Frame &frame, const QString &code)
{
    Frame &scope = frame.scope();
    if (!scope.proc || scope.proc->kind == ProcKind::TopLevel) {
        addCode(*frame.module, code);
        return;
    }
    ParsedUnit unit = parseUnit(code);
    if (!unit.procedures.empty() || !unit.classes.empty()) {
        // Procedures and classes defined by Execute are global.
        addCode(*frame.module, code);
        return;
    }
    Procedure &top = *unit.topLevel;
    top.module = frame.module;
    top.owner = scope.proc->owner;
    // Slots below the procedure's count are the procedure's own locals.
    top.slotCount = scope.proc->slotCount;
    for (const DimDecl &d : top.dims) {
        Variant &v = scope.createDynamicLocal(lowerName(d.name));
        if (d.isArray)
            v = makeDeclaredArray(d);
    }
    for (const ConstDecl &c : top.consts)
        scope.createDynamicLocal(lowerName(c.name)) = c.value;
    Resolver::Context context;
    context.ip = this;
    context.module = frame.module;
    context.cls = scope.proc->owner;
    context.frame = &scope;
    top.optionExplicit = scope.proc->optionExplicit;
    resolveProcedure(top, context);

    runInFrame(top, scope);
}

Variant Interpreter::evaluate(Frame &frame, const QString &expression)
{
    // Eval can recurse without calling a procedure: Eval("Eval(s)").
    checkNativeStack();
    countStep();
    ExprPtr e = parseExpression(expression);
    Frame &scope = frame.scope();
    Procedure top;
    top.kind = ProcKind::TopLevel;
    top.module = frame.module;
    top.optionExplicit = scope.proc ? scope.proc->optionExplicit : false;
    Resolver::Context context;
    context.ip = this;
    context.module = frame.module;
    context.proc = &top;
    const bool inProcedure = scope.proc && scope.proc->kind != ProcKind::TopLevel;
    if (inProcedure) {
        context.cls = scope.proc->owner;
        context.frame = &scope;
    }
    Resolver r(context);
    e->resolve(r);
    return e->eval(scope);
}

} // namespace vbs
