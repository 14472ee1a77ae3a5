// Running member access (obj.name), indexing of results, operators, New and Me.
#include "vbscript/Access.h"
#include "vbscript/CallArgs.h"
#include "vbscript/Operators.h"
#include "vbscript/Runtime.h"
#include "vbscript/ScriptObjects.h"
#include "vbscript/stdlib/Builtins.h"

#include <climits>
#include <cmath>
#include <typeinfo>

namespace vbs {

namespace {

bool insideClass(Frame &f, const ClassDef &def)
{
    const Procedure *p = f.scope().proc;
    return p && p->owner == &def;
}

// Calls a class procedure; f(1) on one without parameters indexes its result.
Variant callMember(Frame &f, const Procedure &p, ClassInstance &instance, const ArgList &args)
{
    if (args.size() != p.params.size() && p.params.empty()) {
        Variant result = f.ip->call(p, &instance, f, ArgList());
        std::vector<Variant> indices = evalArgs(f, args);
        return indexValue(result, indices);
    }
    return f.ip->call(p, &instance, f, args);
}

} // namespace

Variant MemberExpr::target(Frame &f) const
{
    if (object)
        return object->eval(f);
    if (withSlot < 0)
        throwError(ErrUnqualifiedReference);
    return *f.slots[withSlot];
}

const ClassMember *MemberExpr::member(Frame &f, const ClassInstance &instance) const
{
    const ClassDef &def = instance.def();
    const ClassMember *m;
    if (m_cachedClass == &def) {
        m = &def.members[std::size_t(m_cachedMember)];
    } else {
        m = def.find(name);
        if (!m)
            throwError(ErrNoSuchMember);
        m_cachedClass = &def;
        m_cachedMember = int(m - def.members.data());
    }
    if (!m->isPublic && !insideClass(f, def))
        throwError(ErrNoSuchMember);
    return m;
}

namespace {

// ClassInstance is final and its type information has one definition (it
// has a key function): comparing the address is cheaper than dynamic_cast
// or comparing type names, which shows in every call on a built-in object.
ClassInstance *asInstance(Object *object)
{
    return &typeid(*object) == &typeid(ClassInstance) ? static_cast<ClassInstance *>(object) : nullptr;
}

// The object v holds; the caller's copy of v keeps it alive.
Object *requireObject(const Variant &v)
{
    if (!v.isObject() || !v.objectValue())
        throwError(ErrObjectRequired);
    return v.objectValue().get();
}

} // namespace

int MemberExpr::memberId(const Object &obj) const
{
    const std::type_info *type = &typeid(obj);
    if (type != m_idType) {
        m_id = obj.memberId(name);
        m_idType = type;
    }
    return m_id;
}

Variant MemberExpr::eval(Frame &f) const
{
    const Variant held = target(f);
    Object *const obj = requireObject(held);
    if (auto *instance = asInstance(obj)) {
        instance->interpreter();
        const ClassMember *m = member(f, *instance);
        switch (m->kind) {
        case ClassMember::Field: {
            const Variant &field = instance->fields()[std::size_t(m->field)];
            if (args.empty())
                return field;
            std::vector<Variant> indices = evalArgs(f, args);
            return indexValue(instance->fields()[std::size_t(m->field)], indices);
        }
        case ClassMember::Method:
            return callMember(f, *m->method, *instance, args);
        case ClassMember::Property:
            if (!m->get)
                throwError(ErrNoSuchMember);
            return callMember(f, *m->get, *instance, args);
        }
    }
    if (const int id = memberId(*obj); id >= 0) {
        const ArgValues a(f, args);
        return obj->invokeMember(id, a.values(), InvokeKind::Get);
    }
    ExternalArgs a(f, args);
    Variant result = obj->invoke(name, a.values, InvokeKind::Get);
    a.copyBack();
    return result;
}

void MemberExpr::assign(Frame &f, Variant value, bool isSet) const
{
    const Variant held = target(f);
    Object *const obj = requireObject(held);
    if (auto *instance = asInstance(obj)) {
        instance->interpreter();
        const ClassMember *m = member(f, *instance);
        switch (m->kind) {
        case ClassMember::Field: {
            Variant stored = isSet ? setValue(std::move(value)) : letValue(std::move(value));
            if (args.empty()) {
                instance->fields()[std::size_t(m->field)] = std::move(stored);
                return;
            }
            std::vector<Variant> indices = evalArgs(f, args);
            storeIndexed(instance->fields()[std::size_t(m->field)], indices, std::move(stored), isSet);
            return;
        }
        case ClassMember::Method:
            throwError(ErrWrongArgCount);
        case ClassMember::Property: {
            const Procedure *p = isSet ? m->set : m->let;
            if (!p)
                throwError(ErrNoSuchMember);
            const Variant stored = isSet ? setValue(std::move(value)) : letValue(std::move(value));
            f.ip->call(*p, instance, f, args, &stored);
            return;
        }
        }
    }
    if (const int id = memberId(*obj); id >= 0) {
        const ArgValues a(f, args, 1);
        a[args.size()] = std::move(value);
        obj->invokeMember(id, a.values(), isSet ? InvokeKind::Set : InvokeKind::Let);
        return;
    }
    std::vector<Variant> values = evalArgs(f, args);
    values.push_back(std::move(value));
    obj->invoke(name, values, isSet ? InvokeKind::Set : InvokeKind::Let);
}

void MemberExpr::callStatement(Frame &f) const
{
    const Variant held = target(f);
    Object *const obj = requireObject(held);
    if (auto *instance = asInstance(obj)) {
        instance->interpreter();
        const ClassMember *m = member(f, *instance);
        switch (m->kind) {
        case ClassMember::Field:
            if (!args.empty()) {
                std::vector<Variant> indices = evalArgs(f, args);
                indexValue(instance->fields()[std::size_t(m->field)], indices);
            }
            return;
        case ClassMember::Method:
            callMember(f, *m->method, *instance, args);
            return;
        case ClassMember::Property:
            if (!m->get)
                throwError(ErrNoSuchMember);
            callMember(f, *m->get, *instance, args);
            return;
        }
    }
    if (const int id = memberId(*obj); id >= 0) {
        const ArgValues a(f, args);
        obj->invokeMember(id, a.values(), InvokeKind::Method);
        return;
    }
    ExternalArgs a(f, args);
    obj->invoke(name, a.values, InvokeKind::Method);
    a.copyBack();
}

// ---- expr(args)

Variant IndexExpr::eval(Frame &f) const
{
    const Variant value = base->eval(f);
    std::vector<Variant> indices = evalArgs(f, args);
    return indexValue(value, indices);
}

Variant *IndexExpr::reference(Frame &f, RefKeep &keep) const
{
    Variant *storage = base->reference(f, keep);
    if (!storage || !storage->isArray())
        return nullptr;
    std::vector<Variant> indices = evalArgs(f, args);
    Variant &element = arrayElement(*storage, indices);
    const std::shared_ptr<VbArray> &array = storage->arrayValue();
    ++array->locks;
    keep.arrays.push_back(array);
    return &element;
}

void IndexExpr::assign(Frame &f, Variant value, bool isSet) const
{
    RefKeep keep;
    if (Variant *storage = base->reference(f, keep); storage && storage->isArray()) {
        std::vector<Variant> indices = evalArgs(f, args);
        storeIndexed(*storage, indices, std::move(value), isSet);
        return;
    }
    Variant target = base->eval(f);
    if (!target.isObject())
        throwError(ErrTypeMismatch);
    std::vector<Variant> indices = evalArgs(f, args);
    storeIndexed(target, indices, std::move(value), isSet);
}

void IndexExpr::callStatement(Frame &f) const
{
    const Variant value = base->eval(f);
    if (value.isObject()) {
        Object *const obj = requireObject(value);
        std::vector<Variant> values = evalArgs(f, args);
        obj->invoke(QString(), values, InvokeKind::Method);
        return;
    }
    std::vector<Variant> indices = evalArgs(f, args);
    indexValue(value, indices);
}

void Expr::callStatement(Frame &f) const
{
    eval(f);
}

// ---- operators

Variant UnaryExpr::eval(Frame &f) const
{
    Variant v = operand->eval(f);
    switch (op) {
    case UnaryOp::Negate:
        return opNegate(v);
    case UnaryOp::Not:
        return opNot(v);
    case UnaryOp::Plus:
        return v.isObject() ? v.defaultValue() : v;
    }
    return v;
}

namespace {

// A whole-number result: Integer when both operands were Integer and it
// fits, else Long, else Double, as the general rules promote.
inline Variant wholeResult(std::int64_t n, bool integers)
{
    if (integers && n >= -32768 && n <= 32767)
        return Variant::fromInteger(std::int16_t(n));
    if (n >= INT32_MIN && n <= INT32_MAX)
        return Variant::fromLong(std::int32_t(n));
    return Variant::fromDouble(double(n));
}

// The comparisons of two numbers of one kind; every other operator goes
// to binaryOp.
template <typename Number>
inline Variant compareOrGeneral(BinaryOp op, Number x, Number y, const Variant &a, const Variant &b, int literalSide)
{
    switch (op) {
    case BinaryOp::Eq:
        return Variant::fromBool(x == y);
    case BinaryOp::Ne:
        return Variant::fromBool(x != y);
    case BinaryOp::Lt:
        return Variant::fromBool(x < y);
    case BinaryOp::Gt:
        return Variant::fromBool(x > y);
    case BinaryOp::Le:
        return Variant::fromBool(x <= y);
    case BinaryOp::Ge:
        return Variant::fromBool(x >= y);
    default:
        return binaryOp(op, a, b, literalSide);
    }
}

// The common Integer, Long and Double cases without the general rules,
// each result built straight in the caller's place; the rest (and every
// error) goes to binaryOp.
inline Variant quickBinary(BinaryOp op, const Variant &a, const Variant &b, int literalSide)
{
    const std::uint16_t ta = a.type(), tb = b.type();
    if ((ta == vbLong || ta == vbInteger) && (tb == vbLong || tb == vbInteger)) {
        const std::int64_t x = ta == vbLong ? a.longValue() : a.integerValue();
        const std::int64_t y = tb == vbLong ? b.longValue() : b.integerValue();
        const bool integers = ta == vbInteger && tb == vbInteger;
        switch (op) {
        case BinaryOp::Add:
            return wholeResult(x + y, integers);
        case BinaryOp::Sub:
            return wholeResult(x - y, integers);
        case BinaryOp::Mul:
            return wholeResult(x * y, integers);
        case BinaryOp::Mod:
            if (y)
                return wholeResult(x % y, integers);
            break;
        case BinaryOp::IntDiv:
            if (y)
                return wholeResult(x / y, integers);
            break;
        case BinaryOp::Div:
            if (y)
                return Variant::fromDouble(double(x) / double(y));
            break;
        default:
            return compareOrGeneral(op, x, y, a, b, literalSide);
        }
        return binaryOp(op, a, b, literalSide);
    }
    double x, y;
    if ((ta == vbDouble || tb == vbDouble) && plainNumber(a, x) && plainNumber(b, y)) {
        double r;
        switch (op) {
        case BinaryOp::Add:
            r = x + y;
            break;
        case BinaryOp::Sub:
            r = x - y;
            break;
        case BinaryOp::Mul:
            r = x * y;
            break;
        case BinaryOp::Div:
            if (y == 0)
                return binaryOp(op, a, b, literalSide);
            r = x / y;
            break;
        default:
            return compareOrGeneral(op, x, y, a, b, literalSide);
        }
        if (std::isfinite(r))
            return Variant::fromDouble(r);
    }
    return binaryOp(op, a, b, literalSide);
}

} // namespace

Variant BinaryExpr::eval(Frame &f) const
{
    // Plain variables and literals are read in place; an object is copied,
    // since its default member may run code that replaces the variable.
    Variant heldA, heldB;
    const Variant *a = rhsPure ? lhs->peek(f) : nullptr;
    if (!a || a->isObject()) {
        heldA = lhs->eval(f);
        a = &heldA;
    }
    const Variant *b = rhs->peek(f);
    if (!b || b->isObject()) {
        heldB = rhs->eval(f);
        b = &heldB;
    }
    return quickBinary(op, *a, *b, literalSide);
}

Variant NewExpr::eval(Frame &f) const
{
    // By the class, not the symbol's kind: an implicit variable may have
    // taken the class's name.
    GlobalSymbol *s = symbol->classDef ? symbol : globalSymbol && globalSymbol->classDef ? globalSymbol
                                                                                         : nullptr;
    if (s)
        return Variant::fromObject(ClassInstance::create(s->classDef, *f.ip));
    if (className.compare(QLatin1String("RegExp"), Qt::CaseInsensitive) == 0)
        if (std::shared_ptr<Object> re = newRegExp())
            return Variant::fromObject(std::move(re));
    throwError(ErrClassNotDefined);
}

Variant MeExpr::eval(Frame &f) const
{
    if (Object *me = f.scope().me)
        return Variant::fromObject(me->shared_from_this());
    Module &module = *f.module;
    if (!module.globalObject)
        module.globalObject = std::make_shared<GlobalObject>(module.weak_from_this());
    return Variant::fromObject(module.globalObject);
}

} // namespace vbs
