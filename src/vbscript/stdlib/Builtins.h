#pragma once

// The standard library of the VBScript interpreter: the built-in functions,
// the vb... constants and the built-in objects. The interpreter looks names
// up here; everything in this folder needs only Variant, ScriptError and
// Object.

#include "vbscript/Object.h"
#include "vbscript/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace vbs {

// Per-engine state of the built-in functions (the random-number generator).
struct BuiltinState;
std::unique_ptr<BuiltinState> newBuiltinState();

// A built-in function. args holds between minArgs and maxArgs values (the
// interpreter checks the count and raises 450 otherwise); a function may
// change them. Failures are thrown as ScriptError with VBScript's numbers.
using BuiltinFn = Variant (*)(BuiltinState &, std::vector<Variant> &args);
struct BuiltinInfo {
    BuiltinFn fn;
    int minArgs;
    int maxArgs; // -1: any number
};

// The built-in function of that name (case ignored), or nullptr.
const BuiltinInfo *findBuiltin(const QString &name);

// The value of a vb... constant (case ignored); false when there is none.
bool findConstant(const QString &name, Variant &value);

// "Scripting.Dictionary", "Scripting.FileSystemObject" or "VBScript.RegExp"
// (case ignored); nullptr for any other name.
std::shared_ptr<Object> createBuiltinObject(const QString &progId);

// A fresh RegExp object, for `New RegExp`.
std::shared_ptr<Object> newRegExp();

// The Randomize statement: seed is null for Randomize without an argument
// (seeded from the timer).
void randomize(BuiltinState &state, const Variant *seed);

} // namespace vbs
