#pragma once

// Reading and writing through indices and default members, shared by the
// expression nodes and the objects of the interpreter.

#include "vbscript/Variant.h"

#include <vector>

namespace vbs {

// The value a Let assignment stores: an object gives its default value.
Variant letValue(Variant value);
// A fixed-size array's value copied into another variable (or a ByVal
// parameter) is a dynamic array there: ReDim works on the copy.
void unfixArray(Variant &value);
// The value a Set assignment stores: an object or Nothing, else 424.
Variant setValue(Variant value);

// The array of v, copied first when another Variant shares it (arrays are
// values in VBScript).
VbArray &uniqueArray(Variant &v);

// base(indices): an array element or the default member of an object.
Variant indexValue(const Variant &base, std::vector<Variant> &indices);
// The storage of an array element (v must hold an array).
Variant &arrayElement(Variant &v, const std::vector<Variant> &indices);
// target(indices) = value.
void storeIndexed(Variant &target, std::vector<Variant> &indices, Variant value, bool isSet);

// A new array with the given upper bounds (-1 for an empty dimension);
// 7 Out of memory beyond maxItems.
std::shared_ptr<VbArray> newArray(const std::vector<std::int32_t> &upperBounds, std::size_t maxItems);

} // namespace vbs
