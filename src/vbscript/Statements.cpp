// Running statements: blocks with On Error Resume Next, control flow,
// assignments, ReDim and Erase.
#include "vbscript/Access.h"
#include "vbscript/Operators.h"
#include "vbscript/Runtime.h"
#include "vbscript/ScriptObjects.h"
#include "vbscript/stdlib/Builtins.h"

#include <climits>

namespace vbs {

// Runs the statements in order, counting one step before each. Any flow other than Normal, such as
// an Exit, stops the block at once and is passed up so the enclosing loop or procedure can act on
// it. A ScriptError is rethrown unless the frame has On Error Resume Next on; in that case it is
// stored in Err and the next statement of this block runs.
Flow Block::exec(Frame &f) const
{
    Interpreter &ip = *f.ip;
    for (const StmtPtr &s : statements) {
        ip.countStep();
        try {
            const Flow flow = s->exec(f);
            if (flow != Flow::Normal)
                return flow;
        } catch (ScriptError &e) {
            if (e.line == 0) {
                e.line = s->line;
                e.column = s->column;
            }
            // The bare throw rethrows the same caught object, so the position just filled in
            // travels with it.
            if (!f.resumeNext)
                throw;
            ip.setErr(e);
        }
    }
    return Flow::Normal;
}

Flow CallStmt::exec(Frame &f) const
{
    call->callStatement(f);
    return Flow::Normal;
}

Flow AssignStmt::exec(Frame &f) const
{
    // In-place append: when the target variable already holds a string, the tail is added to that
    // string directly instead of building a new value. A Null tail leaves the string unchanged,
    // and any other tail is turned to text first, so 5 appends "5" and Empty appends nothing. A
    // target that is missing or not a string falls through to the full evaluation below.
    if (appendValue) {
        // The cast relies on the target being a NameExpr whenever appendValue is set.
        Variant *v = static_cast<const NameExpr *>(target.get())->variable(f);
        if (v && v->isString()) {
            const Variant tail = appendValue->eval(f);
            if (!tail.isNull()) {
                QString &text = v->stringRef();
                const QString add = tail.isString() ? tail.stringValue() : tail.toString();
                checkStringLength(text.size() + add.size());
                text += add;
            }
            return Flow::Normal;
        }
    }
    Variant v = value->eval(f);
    // Numbers and strings go straight into a plain variable; objects
    // (default values) and arrays (copies) take the general way.
    if (plainTarget && !v.isObject() && !v.isArray()) {
        const NameExpr &t = *plainTarget;
        // The storage is the frame slot for a local or the value of a global Variable. Any other
        // kind of global symbol gives null and goes through assign, by the general rules.
        Variant *storage = t.kind == NameKind::Local   ? f.slots[t.slot]
            : t.symbol->kind == GlobalSymbol::Variable ? &t.symbol->value
                                                       : nullptr;
        if (storage) {
            *storage = std::move(v);
            return Flow::Normal;
        }
    }
    target->assign(f, std::move(v), isSet);
    return Flow::Normal;
}

namespace {

// A condition; under On Error Resume Next a failing one counts as true,
// since VBScript goes on with the next statement, the first of the branch.
bool condition(Frame &f, const Expr &e)
{
    try {
        return isTrue(e.eval(f));
    } catch (ScriptError &err) {
        if (!f.resumeNext)
            throw;
        f.ip->setErr(err);
        return true;
    }
}

} // namespace

Flow IfStmt::exec(Frame &f) const
{
    // Conditions are tried in order only until one holds; that branch's body runs and its flow is
    // returned. The else body runs only when none holds.
    for (const Branch &b : branches)
        if (condition(f, *b.condition))
            return b.body.exec(f);
    return elseBody.exec(f);
}

Flow SelectStmt::exec(Frame &f) const
{
    // The subject is evaluated once. Each Case's values are evaluated lazily and in order,
    // stopping at the first match, so later expressions of a matched Case never run. A Case with
    // no values matches anything; when nothing matches, no body runs.
    const Variant value = subject->eval(f);
    for (const Case &c : cases) {
        bool match = c.values.empty();
        for (std::size_t i = 0; i < c.values.size() && !match; ++i)
            match = caseMatches(value, c.values[i]->eval(f), c.literal[i]);
        if (match)
            return c.body.exec(f);
    }
    return Flow::Normal;
}

namespace {

// Bounds and step of a For loop: numbers, evaluated once.
Variant loopNumber(const Variant &v)
{
    // Numeric and date types pass through unchanged. Empty becomes Integer 0, True becomes Integer
    // -1, Null is an error and an object is replaced by its default value. Anything else, such as
    // the string "2.5", is read as a Double and fails when it is not numeric.
    switch (v.type()) {
    case vbByte:
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbCurrency:
    case vbDate:
        return v;
    case vbEmpty:
        return Variant::fromInteger(0);
    case vbBoolean:
        return Variant::fromInteger(v.boolValue() ? -1 : 0);
    case vbNull:
        throwError(ErrInvalidNull);
    case vbObject:
        return loopNumber(v.defaultValue());
    default:
        return Variant::fromDouble(v.toDouble());
    }
}

bool isWhole(const Variant &v)
{
    // Whole here means Byte, Integer or Long.
    return v.type() == vbInteger || v.type() == vbLong || v.type() == vbByte;
}

std::int64_t wholeOf(const Variant &v)
{
    return v.type() == vbInteger ? v.integerValue() : v.type() == vbLong ? v.longValue()
                                                                         : v.byteValue();
}

} // namespace

Flow ForStmt::exec(Frame &f) const
{
    // From, To and Step are each evaluated once, in that order, before the loop variable is set.
    // The direction comes from the sign of the step, and a zero step counts as upward.
    const Variant start = loopNumber(from->eval(f));
    const Variant end = loopNumber(to->eval(f));
    const Variant stepValue = step ? loopNumber(step->eval(f)) : Variant::fromInteger(1);
    const bool down = stepValue.toDouble() < 0;
    RefKeep keep;
    Variant *var = variable->reference(f, keep);
    if (!var)
        throwError(ErrIllegalAssignment);
    *var = start;
    // Only an Integer or Long step takes the whole-number path. A Byte step, like a fractional
    // one, goes through opAdd.
    const bool wholeStep = stepValue.type() == vbInteger || stepValue.type() == vbLong;
    const std::int64_t stepWhole = wholeStep ? wholeOf(stepValue) : 0;
    const bool wholeEnd = isWhole(end);
    const std::int64_t endWhole = wholeEnd ? wholeOf(end) : 0;
    Interpreter &ip = *f.ip;
    for (;;) {
        bool done;
        // Counting up, the loop stops once the variable passes above the end; counting down, once
        // it drops below. So For i = 1 To 3 runs with 1, 2 and 3 and stops at 4. Whole values
        // compare as 64-bit integers, others through compare, where Null is an error.
        if (wholeEnd && isWhole(*var)) {
            const std::int64_t c = wholeOf(*var);
            done = down ? c < endWhole : c > endWhole;
        } else {
            const std::optional<int> c = compare(*var, end);
            if (!c)
                throwError(ErrInvalidNull);
            done = down ? *c < 0 : *c > 0;
        }
        if (done)
            break;
        ip.countStep();
        const Flow flow = body.exec(f);
        // Exit For ends only this loop. Any other flow that is not Normal leaves the loop and goes
        // up.
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
        if (wholeStep && (var->type() == vbInteger || var->type() == vbLong)) {
            // Counting by a whole step: Integer while both are and it fits, else Long.
            const bool integers = var->type() == vbInteger && stepValue.type() == vbInteger;
            // The sum is taken in 64 bits, so Integer 32767 plus an Integer step of 1 gives 32768,
            // which no longer fits and is stored as a Long. A sum beyond the Long range falls
            // through to opAdd.
            const std::int64_t next = wholeOf(*var) + stepWhole;
            if (integers && next >= -32768 && next <= 32767) {
                *var = Variant::fromInteger(std::int16_t(next));
                continue;
            }
            if (next >= INT32_MIN && next <= INT32_MAX) {
                *var = Variant::fromLong(std::int32_t(next));
                continue;
            }
        }
        *var = opAdd(*var, stepValue);
    }
    return Flow::Normal;
}

Flow ForEachStmt::exec(Frame &f) const
{
    // The collection is evaluated once and its item count is fixed before the first pass. An
    // object must enumerate its items into a list up front. Nothing gives "object required"; a
    // non-enumerable object, or a value that is neither an array nor an object, gives "not a
    // collection". With no items the variable is left untouched.
    const Variant source = collection->eval(f);
    std::vector<Variant> items;
    std::shared_ptr<VbArray> array;
    if (source.isArray()) {
        array = source.arrayValue(); // a snapshot: the loop sees the array as it was
    } else if (source.isObject()) {
        const std::shared_ptr<Object> object = source.objectValue();
        if (!object)
            throwError(ErrObjectRequired);
        if (!object->enumerate(items))
            throwError(ErrNotACollection);
    } else {
        throwError(ErrNotACollection);
    }
    const std::size_t count = array ? array->items.size() : items.size();
    Interpreter &ip = *f.ip;
    for (std::size_t i = 0; i < count; ++i) {
        RefKeep keep;
        // The loop variable is looked up again on each pass and receives a copy of the item.
        Variant *var = variable->reference(f, keep);
        if (!var)
            throwError(ErrIllegalAssignment);
        *var = array ? array->items[i] : items[i];
        ip.countStep();
        const Flow flow = body.exec(f);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Flow DoStmt::exec(Frame &f) const
{
    // With testFirst the condition is checked before the body, otherwise after it. The loop ends
    // when the condition's truth equals until, so While stops on False and Until stops on True.
    // Without a condition, only Exit Do or another flow ends the loop.
    Interpreter &ip = *f.ip;
    for (;;) {
        ip.countStep();
        if (testFirst && condition && isTrue(condition->eval(f)) == until)
            break;
        const Flow flow = body.exec(f);
        if (flow == Flow::ExitDo)
            break;
        if (flow != Flow::Normal)
            return flow;
        if (!testFirst && condition && isTrue(condition->eval(f)) == until)
            break;
    }
    return Flow::Normal;
}

Flow WithStmt::exec(Frame &f) const
{
    *f.slots[slot] = object->eval(f);
    // The With object is evaluated once into a frame slot. This guard resets that slot to Empty
    // when the body returns or throws, so the frame does not keep the object after the block.
    struct Clear {
        Variant *v;
        ~Clear() { *v = Variant(); }
    } clear { f.slots[slot] };
    return body.exec(f);
}

Flow ReDimStmt::exec(Frame &f) const
{
    // Items are handled in turn, so an error leaves the earlier items already resized. Bounds are
    // evaluated as Long upper bounds, and an array that is fixed in size or locked cannot be
    // resized.
    for (const Item &item : items) {
        Variant *v = static_cast<const NameExpr *>(item.target.get())->variable(f);
        if (!v)
            throwError(ErrIllegalAssignment);
        std::vector<std::int32_t> upper;
        upper.reserve(item.bounds.size());
        for (const ExprPtr &b : item.bounds)
            upper.push_back(b->eval(f).toLong());
        std::shared_ptr<VbArray> old = v->isArray() ? v->arrayValue() : nullptr;
        if (old && (old->fixedSize || old->locks))
            throwError(ErrArrayLocked);
        std::shared_ptr<VbArray> fresh = newArray(upper, f.ip->maxArrayItems);
        if (preserve && old && old->rank() > 0) {
            if (old->rank() != fresh->rank())
                throwError(ErrSubscript);
            // Items are stored with the first dimension varying fastest. Under Preserve only the
            // last dimension may change size; the others must keep their counts.
            for (int d = 0; d + 1 < old->rank(); ++d)
                if (old->bounds[std::size_t(d)].count != fresh->bounds[std::size_t(d)].count)
                    throwError(ErrSubscript);
            for (int d = 0; d < old->rank(); ++d)
                fresh->bounds[std::size_t(d)].lower = old->bounds[std::size_t(d)].lower;
            // Items are copied by flat position, up to the smaller size. Counts 2 and 3 resized to
            // 2 and 5 copy all 6 old items to the same indices, while shrinking the last dimension
            // to 2 keeps the first 4.
            const std::size_t n = std::min(old->items.size(), fresh->items.size());
            for (std::size_t i = 0; i < n; ++i)
                fresh->items[i] = old->items[i];
        }
        *v = Variant::fromArray(std::move(fresh));
    }
    return Flow::Normal;
}

Flow EraseStmt::exec(Frame &f) const
{
    // Only a plain variable holding an array is accepted; anything else is a type mismatch, and a
    // locked array is refused.
    auto *name = dynamic_cast<const NameExpr *>(target.get());
    Variant *v = name ? name->variable(f) : nullptr;
    if (!v || !v->isArray())
        throwError(ErrTypeMismatch);
    const std::shared_ptr<VbArray> array = v->arrayValue();
    if (array->locks)
        throwError(ErrArrayLocked);
    // A dynamic array is replaced by a new empty one.
    if (array->fixedSize) {
        // A fixed array keeps its size; its items go back to Empty.
        VbArray &own = uniqueArray(*v);
        // The swap puts a same-length vector of Empty values in place. The old items are released
        // when old goes out of scope.
        std::vector<Variant> old(own.items.size());
        own.items.swap(old);
    } else {
        *v = Variant::fromArray(std::make_shared<VbArray>());
    }
    return Flow::Normal;
}

Flow OnErrorStmt::exec(Frame &f) const
{
    // The setting lives on the frame, so it applies to this procedure's blocks. Either form also
    // clears Err.
    f.resumeNext = resumeNext;
    f.ip->err->clear();
    return Flow::Normal;
}

Flow RandomizeStmt::exec(Frame &f) const
{
    // A seed, if given, is evaluated here and passed by pointer; without one, randomize receives
    // null.
    if (seed) {
        const Variant v = seed->eval(f);
        randomize(*f.ip->builtinState, &v);
    } else {
        randomize(*f.ip->builtinState, nullptr);
    }
    return Flow::Normal;
}

} // namespace vbs
