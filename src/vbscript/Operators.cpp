#include "vbscript/Operators.h"

#include "vbscript/Object.h"
#include "vbscript/ScriptError.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>

namespace vbs {

namespace {
std::atomic<qsizetype> stringLimit = qsizetype(1) << 30;
} // namespace

void setStringLengthLimit(qsizetype chars)
{
    stringLimit = chars;
}

void checkStringLength(qsizetype chars)
{
    if (chars > stringLimit.load(std::memory_order_relaxed))
        throwError(ErrOutOfStringSpace);
}

namespace {

// Ranks of the numeric subtypes, least to most precise, as VBScript picks
// the result type of + - * from its operands.
enum Rank {
    RByte,
    RInteger,
    RLong,
    RSingle,
    RDouble,
    RCurrency,
    RDate
};

struct Operand {
    Rank rank;
    Variant value; // converted: a number, Date or Currency
};

Operand numeric(const Variant &v)
{
    switch (v.type()) {
    case vbEmpty:
        return { RInteger, Variant::fromInteger(0) };
    case vbBoolean:
        return { RInteger, Variant::fromInteger(v.boolValue() ? -1 : 0) };
    case vbByte:
        return { RByte, v };
    case vbInteger:
        return { RInteger, v };
    case vbLong:
        return { RLong, v };
    case vbSingle:
        return { RSingle, v };
    case vbDouble:
        return { RDouble, v };
    case vbCurrency:
        return { RCurrency, v };
    case vbDate:
        return { RDate, v };
    case vbString:
        return { RDouble, Variant::fromDouble(v.toDouble()) };
    case vbObject:
        return numeric(v.defaultValue());
    default:
        throwError(ErrTypeMismatch);
    }
}

std::int64_t wholeValue(const Variant &v)
{
    switch (v.type()) {
    case vbByte:
        return v.byteValue();
    case vbInteger:
        return v.integerValue();
    case vbLong:
        return v.longValue();
    default:
        return v.toLong();
    }
}

// An integer result of the given rank, promoted when it overflows.
Variant integral(std::int64_t n, Rank rank)
{
    if (rank == RByte && n >= 0 && n <= 255)
        return Variant::fromByte(std::uint8_t(n));
    if (rank <= RInteger && n >= -32768 && n <= 32767)
        return Variant::fromInteger(std::int16_t(n));
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return Variant::fromLong(std::int32_t(n));
    return Variant::fromDouble(double(n));
}

Variant checkedDouble(double d)
{
    if (!std::isfinite(d))
        throwError(ErrOverflow);
    return Variant::fromDouble(d);
}

Variant singleOrDouble(double d)
{
    if (!std::isfinite(d))
        throwError(ErrOverflow);
    if (std::fabs(d) <= std::numeric_limits<float>::max())
        return Variant::fromSingle(float(d));
    return Variant::fromDouble(d);
}

Variant currency(long double scaled)
{
    if (!(scaled >= -9.2233720368547758e18L && scaled < 9.2233720368547758e18L))
        throwError(ErrOverflow);
    return Variant::fromCurrency(std::int64_t(std::nearbyint(double(scaled))));
}

Variant dateResult(double d)
{
    if (!(d >= -657434.0 && d < 2958466.0))
        throwError(ErrOverflow);
    return Variant::fromDate(d);
}

enum class Arith {
    Add,
    Sub,
    Mul
};

Variant arithmetic(Arith op, const Variant &a, const Variant &b)
{
    const Operand x = numeric(a);
    const Operand y = numeric(b);
    Rank rank = std::max(x.rank, y.rank);
    if ((x.rank == RSingle && y.rank == RLong) || (x.rank == RLong && y.rank == RSingle))
        rank = RDouble;
    if (rank == RDate) {
        const double p = x.value.toDouble(), q = y.value.toDouble();
        if (op == Arith::Add)
            return dateResult(p + q);
        if (op == Arith::Sub)
            return x.rank == RDate && y.rank == RDate ? checkedDouble(p - q) : dateResult(p - q);
        return checkedDouble(p * q);
    }
    if (rank <= RLong) {
        const std::int64_t p = wholeValue(x.value), q = wholeValue(y.value);
        const std::int64_t r = op == Arith::Add ? p + q : op == Arith::Sub ? p - q
                                                                           : p * q;
        return integral(r, rank);
    }
    if (rank == RCurrency) {
        const long double p = x.rank == RCurrency ? (long double)x.value.currencyValue()
                                                  : (long double)x.value.toDouble() * 10000.0L;
        const long double q = y.rank == RCurrency ? (long double)y.value.currencyValue()
                                                  : (long double)y.value.toDouble() * 10000.0L;
        return currency(op == Arith::Add ? p + q : op == Arith::Sub ? p - q
                                                                    : p * q / 10000.0L);
    }
    const double p = x.value.toDouble(), q = y.value.toDouble();
    const double r = op == Arith::Add ? p + q : op == Arith::Sub ? p - q
                                                                 : p * q;
    return rank == RSingle ? singleOrDouble(r) : checkedDouble(r);
}

// Operands of \ and Mod: whole numbers of rank Byte, Integer or Long.
Rank integerOperand(const Variant &v, std::int64_t &n)
{
    const Operand o = numeric(v);
    n = o.rank <= RLong ? wholeValue(o.value) : o.value.toLong();
    return o.rank <= RLong ? o.rank : RLong;
}

// Fast paths: Integer and Long operands (value and rank)...
inline bool smallWhole(const Variant &v, std::int64_t &n, Rank &rank)
{
    switch (v.type()) {
    case vbInteger:
        n = v.integerValue();
        rank = RInteger;
        return true;
    case vbLong:
        n = v.longValue();
        rank = RLong;
        return true;
    default:
        return false;
    }
}

// ... and a Double with an Integer, Long or Double.
inline bool withDouble(const Variant &a, const Variant &b, double &x, double &y)
{
    return (a.type() == vbDouble || b.type() == vbDouble) && plainNumber(a, x) && plainNumber(b, y);
}

} // namespace

Variant opAdd(const Variant &a, const Variant &b)
{
    std::int64_t x, y;
    Rank rx, ry;
    if (smallWhole(a, x, rx) && smallWhole(b, y, ry))
        return integral(x + y, std::max(rx, ry));
    double p, q;
    if (withDouble(a, b, p, q))
        return checkedDouble(p + q);
    if (a.isNull() || b.isNull())
        return Variant::null();
    if (a.isString() && b.isString()) {
        checkStringLength(a.stringValue().size() + b.stringValue().size());
        return Variant(a.stringValue() + b.stringValue());
    }
    // With one Empty operand the other is the result, unchanged.
    if (a.isEmpty() && !b.isEmpty() && !b.isObject())
        return b.isBoolean() ? Variant::fromInteger(b.boolValue() ? -1 : 0) : b;
    if (b.isEmpty() && !a.isEmpty() && !a.isObject())
        return a.isBoolean() ? Variant::fromInteger(a.boolValue() ? -1 : 0) : a;
    if (a.isObject() || b.isObject())
        return opAdd(a.defaultValue(), b.defaultValue());
    return arithmetic(Arith::Add, a, b);
}

Variant opSub(const Variant &a, const Variant &b)
{
    std::int64_t x, y;
    Rank rx, ry;
    if (smallWhole(a, x, rx) && smallWhole(b, y, ry))
        return integral(x - y, std::max(rx, ry));
    double p, q;
    if (withDouble(a, b, p, q))
        return checkedDouble(p - q);
    if (a.isNull() || b.isNull())
        return Variant::null();
    return arithmetic(Arith::Sub, a, b);
}

Variant opMul(const Variant &a, const Variant &b)
{
    std::int64_t x, y;
    Rank rx, ry;
    if (smallWhole(a, x, rx) && smallWhole(b, y, ry))
        return integral(x * y, std::max(rx, ry));
    double p, q;
    if (withDouble(a, b, p, q))
        return checkedDouble(p * q);
    if (a.isNull() || b.isNull())
        return Variant::null();
    return arithmetic(Arith::Mul, a, b);
}

Variant opDiv(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    const Operand x = numeric(a);
    const Operand y = numeric(b);
    const double p = x.value.toDouble(), q = y.value.toDouble();
    if (q == 0)
        throwError(p == 0 ? ErrOverflow : ErrDivisionByZero);
    const double r = p / q;
    const bool single = (x.rank == RSingle || y.rank == RSingle) && x.rank <= RSingle && y.rank <= RSingle
        && x.rank != RLong && y.rank != RLong;
    return single ? singleOrDouble(r) : checkedDouble(r);
}

Variant opIntDiv(const Variant &a, const Variant &b)
{
    std::int64_t x, y;
    Rank rx, ry;
    if (smallWhole(a, x, rx) && smallWhole(b, y, ry)) {
        if (y == 0)
            throwError(ErrDivisionByZero);
        return integral(x / y, std::max(rx, ry));
    }
    if (a.isNull() || b.isNull())
        return Variant::null();
    std::int64_t p, q;
    const Rank rank = std::max(integerOperand(a, p), integerOperand(b, q));
    if (q == 0)
        throwError(ErrDivisionByZero);
    return integral(p / q, rank);
}

Variant opMod(const Variant &a, const Variant &b)
{
    std::int64_t x, y;
    Rank rx, ry;
    if (smallWhole(a, x, rx) && smallWhole(b, y, ry)) {
        if (y == 0)
            throwError(ErrDivisionByZero);
        return integral(x % y, std::max(rx, ry));
    }
    if (a.isNull() || b.isNull())
        return Variant::null();
    std::int64_t p, q;
    const Rank rank = std::max(integerOperand(a, p), integerOperand(b, q));
    if (q == 0)
        throwError(ErrDivisionByZero);
    return integral(p % q, rank);
}

Variant opPow(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    const double p = numeric(a).value.toDouble(), q = numeric(b).value.toDouble();
    if (p < 0 && q != std::floor(q))
        throwError(ErrInvalidCall);
    if (p == 0 && q < 0)
        throwError(ErrDivisionByZero);
    return checkedDouble(std::pow(p, q));
}

namespace {

// The text of a concatenation operand: a string in place, a whole number
// written into buffer (as CStr writes it), anything else by CStr's rules
// kept in owned. Null is no text.
QStringView concatPiece(const Variant &v, char16_t (&buffer)[12], QString &owned)
{
    std::int64_t n;
    switch (v.type()) {
    case vbString:
        return v.stringValue();
    case vbNull:
    case vbEmpty:
        return {};
    case vbByte:
        n = v.byteValue();
        break;
    case vbInteger:
        n = v.integerValue();
        break;
    case vbLong:
        n = v.longValue();
        break;
    default:
        owned = v.toString();
        return owned;
    }
    char16_t *const end = std::end(buffer);
    char16_t *p = end;
    std::uint64_t m = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    do {
        *--p = char16_t(u'0' + m % 10);
        m /= 10;
    } while (m);
    if (n < 0)
        *--p = u'-';
    return QStringView(p, end - p);
}

} // namespace

// One allocation for the result, however the operands are typed.
Variant opConcat(const Variant &a, const Variant &b)
{
    if (a.isNull() && b.isNull())
        return Variant::null();
    char16_t bufferA[12], bufferB[12];
    QString ownedA, ownedB;
    const QStringView x = concatPiece(a, bufferA, ownedA);
    const QStringView y = concatPiece(b, bufferB, ownedB);
    checkStringLength(x.size() + y.size());
    if (y.isEmpty() && a.isString())
        return a;
    if (x.isEmpty() && b.isString())
        return b;
    QString text(x.size() + y.size(), Qt::Uninitialized);
    QChar *out = text.data();
    std::copy(x.begin(), x.end(), out);
    std::copy(y.begin(), y.end(), out + x.size());
    return Variant(std::move(text));
}

Variant opNegate(const Variant &a)
{
    switch (a.type()) {
    case vbNull:
        return a;
    case vbEmpty:
        return Variant::fromInteger(0);
    case vbBoolean:
        return Variant::fromInteger(a.boolValue() ? 1 : 0);
    case vbByte:
        return Variant::fromInteger(std::int16_t(-a.byteValue()));
    case vbInteger:
        return integral(-std::int64_t(a.integerValue()), RInteger);
    case vbLong:
        return integral(-std::int64_t(a.longValue()), RLong);
    case vbSingle:
        return Variant::fromSingle(-a.singleValue());
    case vbDouble:
        return Variant::fromDouble(-a.doubleValue());
    case vbCurrency:
        if (a.currencyValue() == std::numeric_limits<std::int64_t>::min())
            throwError(ErrOverflow);
        return Variant::fromCurrency(-a.currencyValue());
    case vbDate:
        return dateResult(-a.dateValue());
    case vbString:
        return Variant::fromDouble(-a.toDouble());
    case vbObject:
        return opNegate(a.defaultValue());
    default:
        throwError(ErrTypeMismatch);
    }
}

Variant opNot(const Variant &a)
{
    switch (a.type()) {
    case vbNull:
        return a;
    case vbBoolean:
        return Variant::fromBool(!a.boolValue());
    case vbEmpty:
        return Variant::fromInteger(-1);
    case vbByte:
        return Variant::fromByte(std::uint8_t(~a.byteValue()));
    case vbInteger:
        return Variant::fromInteger(std::int16_t(~a.integerValue()));
    case vbObject:
        return opNot(a.defaultValue());
    default:
        return Variant::fromLong(~a.toLong());
    }
}

namespace {

// Whole-number operand of a logical operator: its value and rank
// (Boolean counts as its own rank so that two Booleans give a Boolean).
struct LogicalOperand {
    bool isBool;
    Rank rank;
    std::int32_t value;
};

LogicalOperand logicalOperand(const Variant &v)
{
    switch (v.type()) {
    case vbBoolean:
        return { true, RInteger, v.boolValue() ? -1 : 0 };
    case vbEmpty:
        return { false, RInteger, 0 };
    case vbByte:
        return { false, RByte, v.byteValue() };
    case vbInteger:
        return { false, RInteger, v.integerValue() };
    case vbObject:
        return logicalOperand(v.defaultValue());
    default:
        return { false, RLong, v.toLong() };
    }
}

Variant logicalResult(std::int32_t r, const LogicalOperand &x, const LogicalOperand &y)
{
    if (x.isBool && y.isBool)
        return Variant::fromBool(r != 0);
    const Rank rank = std::max(x.rank, y.rank);
    if (rank == RByte)
        return Variant::fromByte(std::uint8_t(r));
    if (rank == RInteger)
        return Variant::fromInteger(std::int16_t(r));
    return Variant::fromLong(r);
}

// The same value typed like the known operand, for results with Null.
Variant likeOperand(std::int32_t r, const LogicalOperand &known)
{
    return logicalResult(r, known, known);
}

} // namespace

Variant opLogical(BinaryOp op, const Variant &a, const Variant &b)
{
    if (op == BinaryOp::Imp)
        return opLogical(BinaryOp::Or, opNot(a), b);
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) {
        if (an && bn)
            return Variant::null();
        const LogicalOperand known = logicalOperand(an ? b : a);
        if (op == BinaryOp::And && known.value == 0)
            return likeOperand(0, known);
        if (op == BinaryOp::Or && known.value == -1)
            return likeOperand(-1, known);
        return Variant::null();
    }
    const LogicalOperand x = logicalOperand(a);
    const LogicalOperand y = logicalOperand(b);
    std::int32_t r = 0;
    switch (op) {
    case BinaryOp::And:
        r = x.value & y.value;
        break;
    case BinaryOp::Or:
        r = x.value | y.value;
        break;
    case BinaryOp::Xor:
        r = x.value ^ y.value;
        break;
    case BinaryOp::Eqv:
        r = ~(x.value ^ y.value);
        break;
    default:
        break;
    }
    return logicalResult(r, x, y);
}

namespace {

// Comparison with a literal on one side: the other side takes the
// literal's type, so x = 10 is true for x = "10".
std::optional<int> compareWithLiteral(const Variant &literal, const Variant &other, bool literalLeft)
{
    if (other.isNull())
        return std::nullopt;
    if (other.isObject())
        return compareWithLiteral(literal, other.defaultValue(), literalLeft);
    std::optional<int> c;
    if (literal.isNumber() && other.isString()) {
        double d;
        if (!parseNumber(other.stringValue(), d))
            throwError(ErrTypeMismatch);
        c = compare(literal, Variant::fromDouble(d));
    } else if (literal.isString() && (other.isNumber() || other.isBoolean() || other.type() == vbDate)) {
        c = compare(literal, Variant(other.toString()));
    } else {
        c = compare(literal, other);
    }
    if (c && !literalLeft)
        c = -*c;
    return c;
}

} // namespace

Variant opCompare(BinaryOp op, const Variant &a, const Variant &b, int literalSide)
{
    std::optional<int> c;
    if (literalSide == 2)
        c = compareWithLiteral(b, a, false);
    else if (literalSide == 1)
        c = compareWithLiteral(a, b, true);
    else
        c = compare(a, b);
    if (!c)
        return Variant::null();
    bool r = false;
    switch (op) {
    case BinaryOp::Eq:
        r = *c == 0;
        break;
    case BinaryOp::Ne:
        r = *c != 0;
        break;
    case BinaryOp::Lt:
        r = *c < 0;
        break;
    case BinaryOp::Gt:
        r = *c > 0;
        break;
    case BinaryOp::Le:
        r = *c <= 0;
        break;
    case BinaryOp::Ge:
        r = *c >= 0;
        break;
    default:
        break;
    }
    return Variant::fromBool(r);
}

bool caseMatches(const Variant &subject, const Variant &value, bool valueIsLiteral)
{
    // A numeric Case against text that is no number ("abc" and Case 1) is
    // simply no match: users list numbers and words in one Select.
    const Variant plain = subject.isObject() ? subject.defaultValue() : subject;
    double d;
    const bool convertible = !(valueIsLiteral && value.isNumber() && plain.isString())
        || parseNumber(plain.stringValue(), d);
    const std::optional<int> c = valueIsLiteral && convertible ? compareWithLiteral(value, plain, false)
                                                               : compare(plain, value);
    return c && *c == 0;
}

bool opIs(const Variant &a, const Variant &b)
{
    if (!a.isObject() || !b.isObject())
        throwError(ErrObjectRequired);
    return a.objectValue() == b.objectValue();
}

Variant binaryOp(BinaryOp op, const Variant &a, const Variant &b, int literalSide)
{
    switch (op) {
    case BinaryOp::Pow:
        return opPow(a, b);
    case BinaryOp::Mul:
        return opMul(a, b);
    case BinaryOp::Div:
        return opDiv(a, b);
    case BinaryOp::IntDiv:
        return opIntDiv(a, b);
    case BinaryOp::Mod:
        return opMod(a, b);
    case BinaryOp::Add:
        return opAdd(a, b);
    case BinaryOp::Sub:
        return opSub(a, b);
    case BinaryOp::Concat:
        return opConcat(a, b);
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Gt:
    case BinaryOp::Le:
    case BinaryOp::Ge:
        return opCompare(op, a, b, literalSide);
    case BinaryOp::Is:
        return Variant::fromBool(opIs(a, b));
    default:
        return opLogical(op, a, b);
    }
}

bool isTrue(const Variant &v)
{
    if (v.type() == vbBoolean)
        return v.boolValue();
    if (v.isNull())
        return false;
    return v.toBoolean();
}

} // namespace vbs
