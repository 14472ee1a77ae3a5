#pragma once

#include "vbscript/Variant.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace vbs {

enum class InvokeKind {
    Get,
    Method,
    Let,
    Set
};

// What every object a script can hold implements: script class instances,
// the built-in objects (Dictionary, FileSystemObject, RegExp, ...) and the
// host's objects. Calls come from the interpreter's thread only.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // The text TypeName shows, e.g. "Dictionary" or a script class's name.
    virtual QString typeName() const = 0;
    // Member by name (case ignored; empty name = the default member). args may be
    // changed in place (ByRef). For Let/Set the value is the last element of args.
    // Throws ScriptError 438 when the member does not exist.
    // Get is used for reads in expressions (obj.Name, obj.Name(1)); Method for
    // call statements (obj.Name a, b and Call obj.Name(a, b)).
    virtual Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) = 0;
    // For Each: fills the items; returns false when the object is not a collection.
    virtual bool enumerate(std::vector<Variant> &items)
    {
        (void)items;
        return false;
    }
    // Call sites look a name up once, where the object offers it: the
    // member's number for invokeMember, the same for every object of the
    // class; -1 leaves the call to invoke.
    virtual int memberId(const QString &name) const
    {
        (void)name;
        return -1;
    }
    // The member numbered by memberId, with the arguments as values: it
    // never changes them (for Let/Set the value is the last one).
    virtual Variant invokeMember(int id, std::span<Variant> args, InvokeKind kind)
    {
        (void)id, (void)args, (void)kind;
        return Variant();
    }
    // Whether the object has a member of that name (case ignored). Only asked
    // of named items whose members are global, so that a bare name in a
    // script can be found on them without calling anything.
    virtual bool hasMember(const QString &name) const
    {
        (void)name;
        return false;
    }
};

} // namespace vbs
