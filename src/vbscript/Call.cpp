// Calling script procedures: a frame from the frame stack, arguments bound
// ByRef to the caller's storage where VBScript passes them so.
#include "vbscript/Access.h"
#include "vbscript/Runtime.h"
#include "vbscript/ScriptObjects.h"

namespace vbs {

template <typename Bind>
Variant Interpreter::run(const Procedure &p, Object *me, Frame *caller, Bind &&bind)
{
    checkNativeStack();
    struct Pop {
        FrameStack &stack;
        FrameStack::Allocation a;
        ~Pop() { stack.pop(a); }
    } pop { stack, stack.push(std::size_t(p.slotCount)) };

    Frame f;
    f.ip = this;
    f.slots = pop.a.slots;
    f.slotResolved = pop.a.resolved;
    f.proc = &p;
    f.me = me;
    f.module = p.module;
    f.caller = caller;
    RefKeep keep;
    bind(f, pop.a.values, keep);
    for (const auto &[slot, decl] : p.fixedArrays)
        pop.a.values[slot] = makeDeclaredArray(*decl);

    struct Current {
        Interpreter &ip;
        Frame *saved;
        ~Current() { ip.current = saved; }
    } restore { *this, current };
    current = &f;
    p.body.exec(f);
    if (p.returnSlot < 0)
        return Variant();
    return std::move(*f.slots[p.returnSlot]);
}

Variant Interpreter::call(
    const Procedure &p, Object *me, Frame &caller, const ArgList &args, const Variant *extra)
{
    const std::size_t count = args.size() + (extra ? 1 : 0);
    if (count != p.params.size())
        throwError(ErrWrongArgCount);
    return run(p, me, &caller, [&](Frame &f, Variant *values, RefKeep &keep) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Arg &arg = args[i];
            if (!arg.expr) {
                values[i] = missingArgument();
                continue;
            }
            if (!p.params[i].byVal && !arg.parenthesized) {
                if (Variant *ref = arg.expr->reference(caller, keep)) {
                    f.slots[i] = ref;
                    continue;
                }
            }
            values[i] = arg.expr->eval(caller);
            unfixArray(values[i]);
        }
        if (extra)
            values[args.size()] = *extra;
    });
}

Variant Interpreter::call(const Procedure &p, Object *me, std::vector<Variant> &values)
{
    if (values.size() != p.params.size())
        throwError(ErrWrongArgCount);
    EntryGuard entry(*this);
    return run(p, me, current, [&](Frame &f, Variant *slotValues, RefKeep &) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (p.params[i].byVal) {
                slotValues[i] = values[i];
                unfixArray(slotValues[i]);
            } else
                f.slots[i] = &values[i];
        }
    });
}

void Interpreter::runInFrame(const Procedure &p, Frame &outer)
{
    const std::size_t shared = std::size_t(outer.proc->slotCount);
    run(p, outer.me, &outer, [&](Frame &f, Variant *, RefKeep &) {
        f.outer = &outer;
        for (std::size_t i = 0; i < shared; ++i) {
            f.slots[i] = outer.slots[i];
            f.slotResolved[i] = outer.slotResolved[i];
        }
    });
}

} // namespace vbs
