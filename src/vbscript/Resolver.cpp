/*
 * Binds the names of parsed code before it runs. resolveProcedure gives frame slots to parameters,
 * the return value, Dim and ReDim locals, records constants, and then walks the body through each
 * node's resolve(), which recurses into children. bind tries, in order: the procedure's constants,
 * locals and implicit slots; the running frame for Execute or Eval inside a procedure; class
 * members; the module's and the global module's symbols; Err; named items; special functions;
 * built-ins; built-in constants. Otherwise it leaves the name for run-time lookup. Along the way
 * it records facts used at run time: pure right operands, plain assignment targets, in-place
 * concatenation and literal Select cases. The procedure's slotCount is shared by every slot
 * allocation.
 */
#include "vbscript/Resolver.h"

#include "vbscript/stdlib/Builtins.h"

namespace vbs {

namespace {

// Looks up an already-lowercased key. fn is written only on a hit.
bool specialFunction(const QString &key, SpecialFn &fn)
{
    static const QHash<QString, SpecialFn> table = {
        { QStringLiteral("eval"), SpecialFn::Eval },
        { QStringLiteral("execute"), SpecialFn::Execute },
        { QStringLiteral("executeglobal"), SpecialFn::ExecuteGlobal },
        { QStringLiteral("getref"), SpecialFn::GetRef },
        { QStringLiteral("msgbox"), SpecialFn::MsgBox },
        { QStringLiteral("inputbox"), SpecialFn::InputBox },
        { QStringLiteral("createobject"), SpecialFn::CreateObject },
        { QStringLiteral("getobject"), SpecialFn::GetObject },
        { QStringLiteral("randomize"), SpecialFn::Randomize },
    };
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return false;
    fn = *it;
    return true;
}

} // namespace

// For the module being compiled, the unit's pending declarations override what the module already
// holds. Unknown names and class names return false, so a class name used as a value falls through
// to later steps.
bool Resolver::bindGlobal(NameExpr &n, Module &module, const QString &key)
{
    GlobalSymbol *s = module.symbols.value(key, nullptr);
    GlobalSymbol::Kind kind = s ? s->kind : GlobalSymbol::Unknown;
    // pending is only consulted when binding against the compiling module itself, not the global
    // module.
    if (&module == m_c.module && m_c.pending) {
        const auto it = m_c.pending->constFind(key);
        if (it != m_c.pending->constEnd())
            kind = *it;
    }
    if (kind == GlobalSymbol::Unknown || kind == GlobalSymbol::Class)
        return false;
    n.symbol = &module.intern(n.name);
    n.kind = kind == GlobalSymbol::Procedure ? NameKind::Procedure : NameKind::Global;
    return true;
}

// The first match wins and fixes n.kind. A name that matches nothing still ends as Dynamic with
// interned symbols, so it can be found when it runs.
void Resolver::bind(NameExpr &n)
{
    const QString key = lowerName(n.name);
    n.key = key;
    n.optionExplicit = m_c.proc->optionExplicit;
    if (inProcedure()) {
        Procedure &p = *m_c.proc;
        if (const auto c = p.constants.constFind(key); c != p.constants.constEnd()) {
            n.kind = NameKind::Constant;
            n.constant = *c;
            return;
        }
        // Inside Function F, "F" is the return value but "F(x)" a recursive call.
        const bool recursion
            = p.returnSlot >= 0 && (n.hasParens || !n.args.empty()) && key == lowerName(p.name);
        if (const auto s = p.slotIndex.constFind(key); s != p.slotIndex.constEnd() && !recursion) {
            n.kind = NameKind::Local;
            n.slot = *s;
            return;
        }
        // A name already made implicit in this procedure reuses its slot. Setting the kind here
        // skips the class and global steps, and the code below keeps the slot while switching to
        // Dynamic.
        if (const auto s = p.implicitIndex.constFind(key); s != p.implicitIndex.constEnd()) {
            n.kind = NameKind::Dynamic;
            n.slot = *s;
        }
    } else if (m_c.frame && m_c.frame->proc && m_c.frame->proc->kind != ProcKind::TopLevel) {
        // Execute or Eval inside a procedure: its locals, then what Execute declared.
        const Procedure &p = *m_c.frame->proc;
        if (const auto c = p.constants.constFind(key); c != p.constants.constEnd()) {
            n.kind = NameKind::Constant;
            n.constant = *c;
            return;
        }
        if (const auto s = p.slotIndex.constFind(key); s != p.slotIndex.constEnd()) {
            n.kind = NameKind::Local;
            n.slot = *s;
            return;
        }
        // These are variables that Execute declared in the running frame. They are bound straight
        // to their storage.
        if (Variant *v = m_c.frame->dynamicLocal(key)) {
            n.kind = NameKind::Pointer;
            n.pointer = v;
            return;
        }
        if (const auto s = p.implicitIndex.constFind(key); s != p.implicitIndex.constEnd()) {
            n.kind = NameKind::Dynamic;
            n.slot = *s;
        }
    }
    if (n.kind == NameKind::Unresolved && m_c.cls) {
        const auto m = m_c.cls->memberIndex.constFind(key);
        if (m != m_c.cls->memberIndex.constEnd()) {
            const ClassMember &member = m_c.cls->members[std::size_t(*m)];
            if (member.kind == ClassMember::Field) {
                n.kind = NameKind::Field;
                n.slot = member.field;
            } else {
                n.kind = NameKind::Method;
                n.memberIndex = *m;
            }
            return;
        }
    }
    if (n.kind == NameKind::Unresolved) {
        if (bindGlobal(n, *m_c.module, key))
            return;
        if (m_c.module->global != m_c.module && bindGlobal(n, *m_c.module->global, key))
            return;
        // Err is checked only after the module and global symbols, so a script-declared Err takes
        // precedence.
        if (key == QLatin1String("err")) {
            n.kind = NameKind::Err;
            return;
        }
        // Named items are matched case-insensitively. The slot is the item's index.
        for (std::size_t i = 0; i < m_c.ip->namedItems.size(); ++i) {
            if (lowerName(m_c.ip->namedItems[i].name) == key) {
                n.kind = NameKind::NamedItem;
                n.slot = int(i);
                return;
            }
        }
        if (specialFunction(key, n.special)) {
            n.kind = NameKind::Special;
            return;
        }
        if ((n.builtin = findBuiltin(n.name))) {
            n.kind = NameKind::Builtin;
            return;
        }
        if (findConstant(n.name, n.constant)) {
            n.kind = NameKind::Constant;
            return;
        }
    }
    // Not known now: found when it runs (a later definition, the host's
    // global members), else an implicit variable.
    if (n.kind == NameKind::Unresolved && inProcedure()) {
        n.slot = newSlot();
        m_c.proc->implicitIndex.insert(key, n.slot);
    }
    n.kind = NameKind::Dynamic;
    n.symbol = &m_c.module->intern(n.name);
    // The symbol is interned in both the module and the global module, so run-time lookup can try
    // each.
    if (m_c.module->global != m_c.module)
        n.globalSymbol = &m_c.module->global->intern(n.name);
}

void Resolver::bindNew(NewExpr &n)
{
    n.symbol = &m_c.module->intern(n.className);
    if (m_c.module->global != m_c.module)
        n.globalSymbol = &m_c.module->global->intern(n.className);
}

// -1 outside any With: ".name" there fails when it runs (error 505), so
// On Error Resume Next can pass over it.
int Resolver::withSlot() const
{
    return m_with.empty() ? -1 : m_with.back();
}

// Each With block gets its own fresh slot to hold its object, so nested Withs do not share one.
// Slots are never reused, because slotCount only grows.
int Resolver::pushWith()
{
    const int slot = newSlot();
    m_with.push_back(slot);
    return slot;
}

int Resolver::newSlot()
{
    return m_c.proc->slotCount++;
}

void Resolver::resolve(ArgList &args)
{
    for (Arg &a : args)
        if (a.expr)
            a.expr->resolve(*this);
}

// Declarations are given slots in order: parameters, then the Function or Property Get name as the
// return slot, then Dims. In Function F(a) with Dim b, a gets slot 0, F slot 1 and b slot 2. A
// repeated name, compared case-insensitively, raises 1041. Parameters and the return slot report
// the procedure's own position. Top-level code only has its body bound here.
void resolveProcedure(Procedure &p, Resolver::Context context)
{
    context.proc = &p;
    const auto declare = [&p](const QString &name, int line, int column) {
        const QString key = lowerName(name);
        if (p.slotIndex.contains(key) || p.constants.contains(key))
            throwCompileError(1041, line, column);
        const int slot = p.slotCount++;
        p.slotIndex.insert(key, slot);
        return slot;
    };
    if (p.kind != ProcKind::TopLevel) {
        for (const Param &param : p.params)
            declare(param.name, p.line, p.column);
        if (p.kind == ProcKind::Function || p.kind == ProcKind::PropertyGet)
            p.returnSlot = declare(p.name, p.line, p.column);
        for (const DimDecl &d : p.dims) {
            const int slot = declare(d.name, d.line, d.column);
            if (d.isArray)
                p.fixedArrays.emplace_back(slot, &d);
        }
        // Constants get no slot, but they clash with any slot name and with each other.
        for (const ConstDecl &c : p.consts) {
            const QString key = lowerName(c.name);
            if (p.slotIndex.contains(key) || p.constants.contains(key))
                throwCompileError(1041, c.line, c.column);
            p.constants.insert(key, c.value);
        }
        // ReDim of a name not known as a field or global declares a local.
        const auto known = [&context](const QString &key) {
            if (context.cls && context.cls->memberIndex.contains(key))
                return true;
            if (context.pending && context.pending->value(key) == GlobalSymbol::Variable)
                return true;
            for (const Module *m : { context.module, context.module->global }) {
                const GlobalSymbol *s = m->symbols.value(key, nullptr);
                if (s && s->kind == GlobalSymbol::Variable)
                    return true;
            }
            return false;
        };
        for (const QString &name : p.redimNames)
            if (!p.slotIndex.contains(lowerName(name)) && !known(lowerName(name)))
                declare(name, p.line, p.column);
    }
    Resolver r(context);
    p.body.resolve(r);
}

// ---- node binding

void Expr::assign(Frame &, Variant, bool) const
{
    throwError(ErrIllegalAssignment);
}

void ParenExpr::resolve(Resolver &r)
{
    inner->resolve(r);
}

void NameExpr::resolve(Resolver &r)
{
    r.bind(*this);
    r.resolve(args);
}

// Only storage, constant and built-in names count, and only when every argument is also pure. Any
// other kind, such as Dynamic or Method, is treated as impure.
bool NameExpr::isPure() const
{
    switch (kind) {
    case NameKind::Local:
    case NameKind::Global:
    case NameKind::Field:
    case NameKind::Pointer:
    case NameKind::Constant:
    case NameKind::Builtin:
        for (const Arg &a : args)
            if (a.expr && !a.expr->isPure())
                return false;
        return true;
    default:
        return false;
    }
}

void MemberExpr::resolve(Resolver &r)
{
    // ".x" with no object takes the innermost enclosing With's slot as known at this point, or -1
    // outside any With.
    if (object)
        object->resolve(r);
    else
        withSlot = r.withSlot();
    r.resolve(args);
}

void IndexExpr::resolve(Resolver &r)
{
    base->resolve(r);
    r.resolve(args);
}

void UnaryExpr::resolve(Resolver &r)
{
    operand->resolve(r);
}

void BinaryExpr::resolve(Resolver &r)
{
    lhs->resolve(r);
    rhs->resolve(r);
    // This runs after rhs is resolved, because isPure() reads the kinds that bind() has just set.
    rhsPure = rhs->isPure();
}

void NewExpr::resolve(Resolver &r)
{
    r.bindNew(*this);
}

void MeExpr::resolve(Resolver &)
{
    // Inside a class Me is the instance, elsewhere the global object.
}

void Block::resolve(Resolver &r)
{
    for (StmtPtr &s : statements)
        s->resolve(r);
}

void CallStmt::resolve(Resolver &r)
{
    call->resolve(r);
}

void AssignStmt::resolve(Resolver &r)
{
    target->resolve(r);
    value->resolve(r);
    auto *t = dynamic_cast<NameExpr *>(target.get());
    // plainTarget is set only for a non-Set assignment to a bare Local or Global name without
    // arguments or parentheses.
    if (!isSet && t && t->args.empty() && !t->hasParens
        && (t->kind == NameKind::Local || t->kind == NameKind::Global))
        plainTarget = t;
    // s = s & x on a plain variable appends in place instead of copying s.
    auto *concat = dynamic_cast<BinaryExpr *>(value.get());
    if (isSet || !t || t->hasParens || !concat || concat->op != BinaryOp::Concat)
        return;
    auto *left = dynamic_cast<NameExpr *>(concat->lhs.get());
    const bool variable = t->kind == NameKind::Local || t->kind == NameKind::Global
        || t->kind == NameKind::Field || t->kind == NameKind::Pointer;
    // The left operand must name the same storage as the target, meaning the same kind, slot,
    // symbol and pointer, and the right operand must be pure. In "s = s & "x"", appendValue points
    // at "x". "s = t & x" and "s = s & f()" keep the normal path, as does a Global whose symbol is
    // a constant.
    if (variable && left && !left->hasParens && left->kind == t->kind && left->slot == t->slot
        && left->symbol == t->symbol && left->pointer == t->pointer && concat->rhs->isPure()
        && !(t->kind == NameKind::Global && t->symbol->kind == GlobalSymbol::Constant))
        appendValue = concat->rhs.get();
}

void IfStmt::resolve(Resolver &r)
{
    for (Branch &b : branches) {
        b.condition->resolve(r);
        b.body.resolve(r);
    }
    elseBody.resolve(r);
}

void SelectStmt::resolve(Resolver &r)
{
    subject->resolve(r);
    for (Case &c : cases) {
        // There is one flag per case value, parallel to c.values. It is true for number or string
        // literals, including folded negatives such as -5.
        c.literal.clear();
        for (ExprPtr &v : c.values) {
            v->resolve(r);
            auto *l = dynamic_cast<LiteralExpr *>(v.get());
            c.literal.push_back(l && (l->value.isNumber() || l->value.isString()));
        }
        c.body.resolve(r);
    }
}

void ForStmt::resolve(Resolver &r)
{
    variable->resolve(r);
    from->resolve(r);
    to->resolve(r);
    if (step)
        step->resolve(r);
    body.resolve(r);
}

void ForEachStmt::resolve(Resolver &r)
{
    variable->resolve(r);
    collection->resolve(r);
    body.resolve(r);
}

void DoStmt::resolve(Resolver &r)
{
    if (condition)
        condition->resolve(r);
    body.resolve(r);
}

void WithStmt::resolve(Resolver &r)
{
    // The object is resolved before its slot is pushed, so a ".x" inside the With expression
    // refers to the outer With. Popping after the body restores the outer slot for the code that
    // follows.
    object->resolve(r);
    slot = r.pushWith();
    body.resolve(r);
    r.popWith();
}

void ReDimStmt::resolve(Resolver &r)
{
    for (Item &item : items) {
        item.target->resolve(r);
        for (ExprPtr &b : item.bounds)
            b->resolve(r);
    }
}

void EraseStmt::resolve(Resolver &r)
{
    target->resolve(r);
}

void RandomizeStmt::resolve(Resolver &r)
{
    if (seed)
        seed->resolve(r);
}

} // namespace vbs
