// Running bare names: variables, array elements, calls of procedures,
// methods of Me, built-in functions and names only known when they run.
#include "vbscript/Access.h"
#include "vbscript/CallArgs.h"
#include "vbscript/Runtime.h"
#include "vbscript/ScriptEngine.h"
#include "vbscript/ScriptObjects.h"
#include "vbscript/stdlib/Builtins.h"

namespace vbs {

namespace {

ClassInstance &meOf(const Frame &f)
{
    return *static_cast<ClassInstance *>(f.me);
}

bool isProcedureFrame(Frame &f)
{
    const Procedure *p = f.scope().proc;
    return p && p->kind != ProcKind::TopLevel;
}

} // namespace

NameExpr::Target NameExpr::lookup(Frame &f) const
{
    Target t;
    if (slot >= 0 && f.slotResolved[slot]) {
        t.variable = f.slots[slot];
        return t;
    }
    const auto fromSymbol = [&](GlobalSymbol *s) {
        if (s->kind == GlobalSymbol::Variable) {
            t.variable = &s->value;
            if (slot >= 0) {
                f.slots[slot] = t.variable;
                f.slotResolved[slot] = 1;
            }
        } else if (s->kind == GlobalSymbol::Constant) {
            t.constant = &s->value;
        } else if (s->kind == GlobalSymbol::Procedure) {
            t.procedure = s;
        } else {
            throwError(ErrTypeMismatch);
        }
        return t;
    };
    // A class's name is no value: New finds the class, and the name used
    // as a variable is an ordinary (implicit) variable.
    const auto isValue = [](const GlobalSymbol *s) {
        return s && s->kind != GlobalSymbol::Unknown && s->kind != GlobalSymbol::Class;
    };
    if (isValue(symbol))
        return fromSymbol(symbol);
    if (isValue(globalSymbol))
        return fromSymbol(globalSymbol);
    const bool inProcedure = isProcedureFrame(f);
    if (inProcedure) {
        if (Variant *v = f.dynamicLocal(key)) {
            t.variable = v;
            if (slot >= 0) {
                f.slots[slot] = v;
                f.slotResolved[slot] = 1;
            }
            return t;
        }
    }
    Interpreter &ip = *f.ip;
    if (const NamedItem *item = ip.namedItem(name)) {
        t.item = Variant::fromObject(item->object);
        return t;
    }
    if ((t.owner = ip.globalMemberOwner(name)))
        return t;
    if (optionExplicit)
        throwError(ErrUndefinedVariable);
    // An implicit variable: local in a procedure, else global.
    if (slot >= 0) {
        f.slotResolved[slot] = 1;
        t.variable = f.slots[slot];
    } else if (inProcedure) {
        t.variable = &f.createDynamicLocal(key);
    } else {
        // Over a class of the same name the class stays for New.
        symbol->kind = GlobalSymbol::Variable;
        t.variable = &symbol->value;
    }
    return t;
}

Variant *NameExpr::variable(Frame &f) const
{
    switch (kind) {
    case NameKind::Local:
        return f.slots[slot];
    case NameKind::Global:
        return symbol->kind == GlobalSymbol::Variable ? &symbol->value : nullptr;
    case NameKind::Field:
        return &meOf(f).fields()[std::size_t(slot)];
    case NameKind::Pointer:
        return pointer;
    case NameKind::Dynamic:
        return lookup(f).variable;
    default:
        return nullptr;
    }
}

const Variant *NameExpr::peek(Frame &f) const
{
    if (!args.empty() || hasParens)
        return nullptr;
    switch (kind) {
    case NameKind::Local:
        return f.slots[slot];
    case NameKind::Global:
        return symbol->kind == GlobalSymbol::Variable || symbol->kind == GlobalSymbol::Constant ? &symbol->value
                                                                                                : nullptr;
    case NameKind::Constant:
        return &constant;
    default:
        return nullptr;
    }
}

Variant NameExpr::readValue(Frame &f, const Variant &value) const
{
    if (args.empty() && !hasParens)
        return value;
    if (value.isArray() && args.size() == 1 && args[0].expr) {
        const std::int32_t i = args[0].expr->eval(f).toLong();
        return value.arrayValue()->at(&i, 1);
    }
    if (value.isObject()) {
        const ArgValues a(f, args);
        const Variant keep = value; // the call may replace the variable
        if (Object *object = keep.isObject() ? keep.objectValue().get() : nullptr)
            if (const int id = object->memberId(QString()); id >= 0)
                return object->invokeMember(id, a.values(), InvokeKind::Get);
        std::vector<Variant> indices(a.values().begin(), a.values().end());
        return indexValue(keep, indices);
    }
    std::vector<Variant> indices = evalArgs(f, args);
    return indexValue(value, indices);
}

Variant NameExpr::eval(Frame &f) const
{
    switch (kind) {
    case NameKind::Local:
        if (args.empty() && !hasParens)
            return *f.slots[slot];
        return readValue(f, *f.slots[slot]);
    case NameKind::Global:
        if (symbol->kind == GlobalSymbol::Procedure)
            return callProcedure(f, *symbol->procedure, nullptr);
        return readValue(f, symbol->value);
    case NameKind::Field:
        return readValue(f, meOf(f).fields()[std::size_t(slot)]);
    case NameKind::Pointer:
        return readValue(f, *pointer);
    case NameKind::Constant:
        return readValue(f, constant);
    case NameKind::Procedure:
        if (symbol->kind != GlobalSymbol::Procedure)
            return readValue(f, symbol->value);
        return callProcedure(f, *symbol->procedure, nullptr);
    case NameKind::Method:
        return callMethod(f, false);
    case NameKind::Builtin:
        return callBuiltin(f);
    case NameKind::Special:
        return callSpecial(f);
    case NameKind::NamedItem:
        return readValue(f, Variant::fromObject(f.ip->namedItems[std::size_t(slot)].object));
    case NameKind::Err:
        return readValue(f, Variant::fromObject(f.ip->err));
    case NameKind::Dynamic: {
        const Target t = lookup(f);
        if (t.variable)
            return readValue(f, *t.variable);
        if (t.constant)
            return readValue(f, *t.constant);
        if (t.procedure)
            return callProcedure(f, *t.procedure->procedure, nullptr);
        if (t.item.isObject())
            return readValue(f, t.item);
        ExternalArgs a(f, args);
        Variant result = t.owner->invoke(name, a.values, InvokeKind::Get);
        a.copyBack();
        return result;
    }
    case NameKind::Unresolved:
        break;
    }
    throwError(ErrTypeMismatch);
}

Variant NameExpr::callProcedure(Frame &f, const Procedure &p, Object *me) const
{
    if (args.size() != p.params.size() && p.params.empty()
        && (p.kind == ProcKind::Function || p.kind == ProcKind::PropertyGet)) {
        // f(1) on a function without parameters indexes its result.
        Variant result = f.ip->call(p, me, f, ArgList());
        std::vector<Variant> indices = evalArgs(f, args);
        return indexValue(result, indices);
    }
    return f.ip->call(p, me, f, args);
}

Variant NameExpr::callMethod(Frame &f, bool asStatement) const
{
    ClassInstance &me = meOf(f);
    const ClassMember &m = me.def().members[std::size_t(memberIndex)];
    (void)asStatement;
    if (m.kind == ClassMember::Method)
        return callProcedure(f, *m.method, &me);
    if (!m.get)
        throwError(ErrNoSuchMember);
    return callProcedure(f, *m.get, &me);
}

Variant NameExpr::callBuiltin(Frame &f) const
{
    const int count = int(args.size());
    if (count < builtin->minArgs || (builtin->maxArgs >= 0 && count > builtin->maxArgs))
        throwError(ErrWrongArgCount);
    std::vector<Variant> values = evalArgs(f, args);
    return builtin->fn(*f.ip->builtinState, values);
}

Variant NameExpr::callSpecial(Frame &f) const
{
    Interpreter &ip = *f.ip;
    std::vector<Variant> v = evalArgs(f, args);
    const auto count = [&](std::size_t min, std::size_t max) {
        if (v.size() < min || v.size() > max)
            throwError(ErrWrongArgCount);
    };
    const auto text
        = [&](std::size_t i) { return i < v.size() && v[i].type() != vbError ? v[i].toString() : QString(); };
    switch (special) {
    case SpecialFn::Eval:
        count(1, 1);
        return ip.evaluate(f, v[0].toString());
    case SpecialFn::Execute:
        count(1, 1);
        ip.execute(f, v[0].toString());
        return Variant();
    case SpecialFn::ExecuteGlobal:
        count(1, 1);
        ip.addCode(*f.module, v[0].toString());
        return Variant();
    case SpecialFn::GetRef: {
        count(1, 1);
        const QString procName = v[0].toString();
        GlobalSymbol *s = f.module->find(procName);
        if (!s || s->kind != GlobalSymbol::Procedure)
            s = f.module->global->find(procName);
        if (!s || s->kind != GlobalSymbol::Procedure)
            throwError(ErrInvalidCall);
        Module *owner = s->procedure->module;
        return Variant::fromObject(std::make_shared<ProcedureRef>(s->procedure, owner->weak_from_this()));
    }
    case SpecialFn::MsgBox: {
        count(1, 5);
        const QString prompt = v[0].toString();
        const int buttons = v.size() > 1 && v[1].type() != vbError ? v[1].toLong() : 0;
        const int answer = ip.host ? ip.host->msgBox(prompt, buttons, text(2)) : 1;
        return Variant::fromInteger(std::int16_t(answer));
    }
    case SpecialFn::InputBox: {
        count(1, 7);
        if (!ip.host)
            return Variant(text(2));
        const std::optional<QString> answer = ip.host->inputBox(v[0].toString(), text(1), text(2));
        return answer ? Variant(*answer) : Variant();
    }
    case SpecialFn::CreateObject: {
        count(1, 2);
        const QString progId = v[0].toString();
        std::shared_ptr<Object> object = ip.host ? ip.host->createObject(progId) : nullptr;
        if (!object)
            object = createBuiltinObject(progId);
        if (!object)
            throwError(ErrCannotCreateObject);
        return Variant::fromObject(std::move(object));
    }
    case SpecialFn::GetObject:
        count(0, 2);
        throwError(ErrCannotCreateObject);
    case SpecialFn::Randomize:
        count(0, 1);
        randomize(*ip.builtinState, v.empty() ? nullptr : &v[0]);
        return Variant();
    }
    throwError(ErrTypeMismatch);
}

Variant *NameExpr::reference(Frame &f, RefKeep &keep) const
{
    Variant *v = variable(f);
    if (!v || (args.empty() && !hasParens))
        return v;
    if (!v->isArray())
        return nullptr;
    std::vector<Variant> indices = evalArgs(f, args);
    Variant &element = arrayElement(*v, indices);
    const std::shared_ptr<VbArray> &array = v->arrayValue();
    ++array->locks;
    keep.arrays.push_back(array);
    return &element;
}

void NameExpr::assignTo(Frame &f, Variant &storage, Variant value, bool isSet) const
{
    if (args.empty() && !hasParens) {
        storage = isSet ? setValue(std::move(value)) : letValue(std::move(value));
        return;
    }
    if (storage.isObject()) {
        const ArgValues a(f, args, 1);
        const Variant keep = storage; // the call may replace the variable
        if (Object *object = keep.isObject() ? keep.objectValue().get() : nullptr) {
            if (const int id = object->memberId(QString()); id >= 0) {
                a[args.size()] = std::move(value);
                object->invokeMember(id, a.values(), isSet ? InvokeKind::Set : InvokeKind::Let);
                return;
            }
        }
        std::vector<Variant> indices(a.values().begin(), a.values().end() - 1);
        Variant target = keep;
        storeIndexed(target, indices, std::move(value), isSet);
        return;
    }
    std::vector<Variant> indices = evalArgs(f, args);
    storeIndexed(storage, indices, std::move(value), isSet);
}

void NameExpr::assign(Frame &f, Variant value, bool isSet) const
{
    switch (kind) {
    case NameKind::Local:
        return assignTo(f, *f.slots[slot], std::move(value), isSet);
    case NameKind::Field:
        return assignTo(f, meOf(f).fields()[std::size_t(slot)], std::move(value), isSet);
    case NameKind::Pointer:
        return assignTo(f, *pointer, std::move(value), isSet);
    case NameKind::Global:
        if (symbol->kind != GlobalSymbol::Variable)
            throwError(ErrIllegalAssignment);
        return assignTo(f, symbol->value, std::move(value), isSet);
    case NameKind::Method: {
        ClassInstance &me = meOf(f);
        const ClassMember &m = me.def().members[std::size_t(memberIndex)];
        const Procedure *p = m.kind == ClassMember::Property ? (isSet ? m.set : m.let) : nullptr;
        if (!p)
            throwError(ErrIllegalAssignment);
        const Variant stored = isSet ? setValue(std::move(value)) : letValue(std::move(value));
        f.ip->call(*p, &me, f, args, &stored);
        return;
    }
    case NameKind::Dynamic: {
        const Target t = lookup(f);
        if (t.variable)
            return assignTo(f, *t.variable, std::move(value), isSet);
        if (t.owner) {
            std::vector<Variant> values = evalArgs(f, args);
            values.push_back(std::move(value));
            t.owner->invoke(name, values, isSet ? InvokeKind::Set : InvokeKind::Let);
            return;
        }
        if (t.item.isObject() && (!args.empty() || hasParens)) {
            Variant target = t.item;
            std::vector<Variant> indices = evalArgs(f, args);
            storeIndexed(target, indices, std::move(value), isSet);
            return;
        }
        throwError(ErrIllegalAssignment);
    }
    case NameKind::NamedItem:
    case NameKind::Err:
        if (!args.empty() || hasParens) {
            Variant target = kind == NameKind::Err
                ? Variant::fromObject(f.ip->err)
                : Variant::fromObject(f.ip->namedItems[std::size_t(slot)].object);
            std::vector<Variant> indices = evalArgs(f, args);
            storeIndexed(target, indices, std::move(value), isSet);
            return;
        }
        throwError(ErrIllegalAssignment);
    default:
        throwError(ErrIllegalAssignment);
    }
}

void NameExpr::callValue(Frame &f, const Variant &value) const
{
    if (value.isObject()) {
        const std::shared_ptr<Object> object = value.objectValue();
        if (!object)
            throwError(ErrObjectNotSet);
        std::vector<Variant> values = evalArgs(f, args);
        object->invoke(QString(), values, InvokeKind::Method);
        return;
    }
    if (value.isArray() && !args.empty()) {
        readValue(f, value);
        return;
    }
    throwError(ErrTypeMismatch);
}

void NameExpr::callStatement(Frame &f) const
{
    switch (kind) {
    case NameKind::Procedure:
        if (symbol->kind == GlobalSymbol::Procedure)
            callProcedure(f, *symbol->procedure, nullptr);
        else
            callValue(f, symbol->value);
        return;
    case NameKind::Method:
        callMethod(f, true);
        return;
    case NameKind::Builtin:
        callBuiltin(f);
        return;
    case NameKind::Special:
        callSpecial(f);
        return;
    case NameKind::Dynamic: {
        const Target t = lookup(f);
        if (t.procedure) {
            callProcedure(f, *t.procedure->procedure, nullptr);
        } else if (t.owner) {
            ExternalArgs a(f, args);
            t.owner->invoke(name, a.values, InvokeKind::Method);
            a.copyBack();
        } else {
            callValue(f, t.variable ? *t.variable : t.constant ? *t.constant
                                                               : t.item);
        }
        return;
    }
    case NameKind::Global:
        if (symbol->kind == GlobalSymbol::Procedure) {
            callProcedure(f, *symbol->procedure, nullptr);
            return;
        }
        callValue(f, symbol->value);
        return;
    case NameKind::Local:
        callValue(f, *f.slots[slot]);
        return;
    case NameKind::Field:
        callValue(f, meOf(f).fields()[std::size_t(slot)]);
        return;
    case NameKind::Pointer:
        callValue(f, *pointer);
        return;
    case NameKind::Constant:
        callValue(f, constant);
        return;
    case NameKind::NamedItem:
        callValue(f, Variant::fromObject(f.ip->namedItems[std::size_t(slot)].object));
        return;
    case NameKind::Err:
        callValue(f, Variant::fromObject(f.ip->err));
        return;
    case NameKind::Unresolved:
        break;
    }
    throwError(ErrTypeMismatch);
}

} // namespace vbs
