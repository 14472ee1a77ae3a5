#pragma once

// VBScript's operators on Variants: result types, overflow promotion
// (Integer to Long to Double), Null propagation and the errors they raise.

#include "vbscript/Ast.h"
#include "vbscript/Variant.h"

namespace vbs {

Variant opAdd(const Variant &a, const Variant &b);
Variant opSub(const Variant &a, const Variant &b);
Variant opMul(const Variant &a, const Variant &b);
Variant opDiv(const Variant &a, const Variant &b);
Variant opIntDiv(const Variant &a, const Variant &b);
Variant opMod(const Variant &a, const Variant &b);
Variant opPow(const Variant &a, const Variant &b);
Variant opConcat(const Variant &a, const Variant &b);
Variant opNegate(const Variant &a);
Variant opNot(const Variant &a);
Variant opLogical(BinaryOp op, const Variant &a, const Variant &b); // And Or Xor Eqv Imp

// A comparison operator (Eq..Ge); literalSide as in BinaryExpr. Null when
// either side is Null.
Variant opCompare(BinaryOp op, const Variant &a, const Variant &b, int literalSide);
// Equality as Select Case tests it; false for Null.
bool caseMatches(const Variant &subject, const Variant &value, bool valueIsLiteral);
// Object identity; 424 Object required unless both sides are objects.
bool opIs(const Variant &a, const Variant &b);

Variant binaryOp(BinaryOp op, const Variant &a, const Variant &b, int literalSide);

// The longest string concatenation makes (14 Out of string space beyond);
// one setting for the process.
void setStringLengthLimit(qsizetype chars);
void checkStringLength(qsizetype chars);

// A condition of If, Do, While: Null counts as False.
bool isTrue(const Variant &v);

// An Integer, Long or Double as a double, for the fast paths of arithmetic
// and comparison; false for every other subtype.
inline bool plainNumber(const Variant &v, double &d)
{
    switch (v.type()) {
    case vbInteger:
        d = v.integerValue();
        return true;
    case vbLong:
        d = v.longValue();
        return true;
    case vbDouble:
        d = v.doubleValue();
        return true;
    default:
        return false;
    }
}

} // namespace vbs
