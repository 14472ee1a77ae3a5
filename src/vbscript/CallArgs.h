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
