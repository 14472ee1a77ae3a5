#pragma once

// Evaluating the arguments of a call site for callees that take values:
// built-in functions and objects that are not script classes.

#include "vbscript/Runtime.h"

namespace vbs {

// Every argument's value (an omitted one as VBScript's missing argument).
inline std::vector<Variant> evalArgs(Frame &f, const ArgList &args)
{
    std::vector<Variant> values;
    values.reserve(args.size() + 1);
    for (const Arg &a : args)
        values.push_back(a.expr ? a.expr->eval(f) : f.ip->missingArgument());
    return values;
}

// The argument values of a call site for an object's invokeMember, with
// room for extra values after them (the value of a Let or Set); a few of
// them live here without allocating.
class ArgValues {
public:
    ArgValues(Frame &f, const ArgList &args, std::size_t extra = 0)
    {
        const std::size_t n = args.size() + extra;
        Variant *v = m_inline;
        if (n > InlineCount) {
            m_more.resize(n);
            v = m_more.data();
        }
        for (std::size_t i = 0; i < args.size(); ++i)
            v[i] = args[i].expr ? args[i].expr->eval(f) : f.ip->missingArgument();
        m_values = std::span<Variant>(v, n);
    }
    ArgValues(const ArgValues &) = delete;
    ArgValues &operator=(const ArgValues &) = delete;
    std::span<Variant> values() const { return m_values; }
    Variant &operator[](std::size_t i) const { return m_values[i]; }

private:
    static constexpr std::size_t InlineCount = 4;
    Variant m_inline[InlineCount];
    std::vector<Variant> m_more;
    std::span<Variant> m_values;
};

// Values for an object's invoke, with the storage of each argument that
// is a variable or array element, so the object's changes reach it
// (ByRef, as VBScript passes them).
struct ExternalArgs {
    std::vector<Variant> values;
    std::vector<Variant *> refs;
    RefKeep keep;

    ExternalArgs(Frame &f, const ArgList &args)
    {
        values.reserve(args.size() + 1);
        refs.reserve(args.size());
        for (const Arg &a : args) {
            Variant *ref = nullptr;
            if (!a.expr)
                values.push_back(f.ip->missingArgument());
            else if (!a.parenthesized && (ref = a.expr->reference(f, keep)))
                values.push_back(*ref);
            else
                values.push_back(a.expr->eval(f));
            refs.push_back(ref);
        }
    }
    void copyBack()
    {
        for (std::size_t i = 0; i < refs.size(); ++i)
            if (refs[i])
                *refs[i] = values[i];
    }
};

} // namespace vbs
