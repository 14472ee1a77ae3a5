/*
 * Holds a script value as a type tag with a raw payload. Strings and the shared pointers of
 * objects and arrays are built into that storage by placement new and torn down by hand according
 * to the tag, while other types copy as plain data. The conversions turn any value into a number,
 * string, Boolean, date or object; text is read through parseNumber and parseDate, and objects are
 * first reduced to their default values. Arrays keep their items in one flat vector with
 * per-dimension bounds and release nested values without deep recursion. compare gives the
 * three-way order the comparison operators use, or none when Null takes part.
 */
#include "vbscript/Variant.h"

#include "vbscript/Object.h"
#include "vbscript/ScriptError.h"

#include <QLocale>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vbs {

Variant Variant::fromObject(std::shared_ptr<Object> object)
{
    // The pointer may be null; such a value is Nothing, and typeName reports it by that name.
    Variant v;
    v.m_type = vbObject;
    new (v.m_data.raw) std::shared_ptr<Object>(std::move(object));
    return v;
}

Variant Variant::fromArray(std::shared_ptr<VbArray> array)
{
    // A null pointer becomes a new empty array, so an array value made here always refers to an
    // array.
    if (!array)
        array = std::make_shared<VbArray>();
    Variant v;
    v.m_type = vbArray;
    new (v.m_data.raw) std::shared_ptr<VbArray>(std::move(array));
    return v;
}

Variant Variant::fromWholeNumber(std::int64_t n)
{
    // Picks the smallest type that holds the number: 100 is an Integer, 40000 a Long and
    // 3000000000 a Double.
    if (n >= std::numeric_limits<std::int16_t>::min() && n <= std::numeric_limits<std::int16_t>::max())
        return fromInteger(std::int16_t(n));
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return fromLong(std::int32_t(n));
    return fromDouble(double(n));
}

void Variant::releasePayload() noexcept
{
    // Only strings, objects and arrays own anything; the other types need no cleanup. The tag is
    // not changed here.
    switch (m_type) {
    case vbString:
        stringRef().~QString();
        break;
    case vbObject:
        std::launder(reinterpret_cast<std::shared_ptr<Object> *>(m_data.raw))->~shared_ptr();
        break;
    case vbArray:
        arrayRef().~shared_ptr();
        break;
    default:
        break;
    }
}

void Variant::copyPayload(const Variant &other)
{
    // Builds into the storage without destroying anything, so this must not hold a live payload.
    // Objects and arrays are shared, not copied, so both Variants then refer to the same array.
    m_type = other.m_type;
    switch (m_type) {
    case vbString:
        new (m_data.raw) QString(other.stringValue());
        break;
    case vbObject:
        new (m_data.raw) std::shared_ptr<Object>(other.objectValue());
        break;
    case vbArray:
        new (m_data.raw) std::shared_ptr<VbArray>(other.arrayValue());
        break;
    default:
        m_data = other.m_data;
    }
}

void Variant::movePayload(Variant &other) noexcept
{
    // Same precondition as copyPayload. Afterwards other's payload is destroyed, but its tag is
    // not changed here.
    m_type = other.m_type;
    switch (m_type) {
    case vbString:
        new (m_data.raw) QString(std::move(other.stringRef()));
        other.stringRef().~QString();
        break;
    case vbObject: {
        auto &src = *std::launder(reinterpret_cast<std::shared_ptr<Object> *>(other.m_data.raw));
        new (m_data.raw) std::shared_ptr<Object>(std::move(src));
        src.~shared_ptr();
        break;
    }
    case vbArray:
        new (m_data.raw) std::shared_ptr<VbArray>(std::move(other.arrayRef()));
        other.arrayRef().~shared_ptr();
        break;
    default:
        m_data = other.m_data;
    }
}

std::uint16_t Variant::arrayType() const noexcept
{
    // Combines the element type with the array flag, the form VarType reports.
    return std::uint16_t(vbArray | arrayValue()->elementType);
}

namespace {

QString baseTypeName(std::uint16_t type)
{
    switch (type) {
    case vbEmpty:
        return QStringLiteral("Empty");
    case vbNull:
        return QStringLiteral("Null");
    case vbInteger:
        return QStringLiteral("Integer");
    case vbLong:
        return QStringLiteral("Long");
    case vbSingle:
        return QStringLiteral("Single");
    case vbDouble:
        return QStringLiteral("Double");
    case vbCurrency:
        return QStringLiteral("Currency");
    case vbDate:
        return QStringLiteral("Date");
    case vbString:
        return QStringLiteral("String");
    case vbObject:
        return QStringLiteral("Object");
    case vbError:
        return QStringLiteral("Error");
    case vbBoolean:
        return QStringLiteral("Boolean");
    case vbVariant:
        return QStringLiteral("Variant");
    case vbByte:
        return QStringLiteral("Byte");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace

QString Variant::typeName() const
{
    // An array reads as its element type with "()", for example "Variant()". A null object reads
    // as "Nothing".
    if (m_type == vbArray)
        return baseTypeName(arrayValue()->elementType) + QStringLiteral("()");
    if (m_type == vbObject)
        return objectValue() ? objectValue()->typeName() : QStringLiteral("Nothing");
    return baseTypeName(m_type);
}

bool Variant::isNumber() const noexcept
{
    // Counts only the numeric types; Date, Boolean and Empty are not numbers here.
    switch (m_type) {
    case vbByte:
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbCurrency:
        return true;
    default:
        return false;
    }
}

bool Variant::isNumeric() const
{
    // Wider than isNumber: Empty, Boolean and any string parseNumber accepts also count, while
    // Date, Null and objects do not.
    if (isNumber() || m_type == vbEmpty || m_type == vbBoolean)
        return true;
    if (m_type == vbString) {
        double d;
        return parseNumber(stringValue(), d);
    }
    return false;
}

Variant Variant::defaultValue() const
{
    if (m_type != vbObject)
        return *this;
    // Calls the member with the empty name as a Get, and repeats while the result is still an
    // object, at most 8 times. Nothing along the way gives "object not set", and an object still
    // left after 8 steps gives "no such member".
    Variant value = *this;
    // A default member may itself return an object with a default member.
    for (int depth = 0; value.m_type == vbObject && depth < 8; ++depth) {
        const std::shared_ptr<Object> object = value.objectValue();
        if (!object)
            throwError(ErrObjectNotSet);
        std::vector<Variant> args;
        value = object->invoke(QString(), args, InvokeKind::Get);
    }
    if (value.m_type == vbObject)
        throwError(ErrNoSuchMember);
    return value;
}

double Variant::toDouble() const
{
    // True is -1, a Currency's scaled integer is divided by 10000, a Date gives its serial number
    // and a string must parse as a number. Null, arrays and other types are errors.
    switch (m_type) {
    case vbEmpty:
        return 0;
    case vbNull:
        throwError(ErrInvalidNull);
    case vbBoolean:
        return m_data.b ? -1 : 0;
    case vbByte:
        return m_data.by;
    case vbInteger:
        return m_data.i;
    case vbLong:
        return m_data.l;
    case vbSingle:
        return m_data.f;
    case vbDouble:
    case vbDate:
        return m_data.d;
    case vbCurrency:
        return double(m_data.cy) / 10000.0;
    case vbString: {
        double d;
        if (!parseNumber(stringValue(), d))
            throwError(ErrTypeMismatch);
        return d;
    }
    case vbObject:
        return defaultValue().toDouble();
    default:
        throwError(ErrTypeMismatch);
    }
}

float Variant::toSingle() const
{
    if (m_type == vbSingle)
        return m_data.f;
    const double d = toDouble();
    // Any finite value beyond FLT_MAX, such as 1e39, overflows.
    if (std::fabs(d) > FLT_MAX)
        throwError(ErrOverflow);
    return float(d);
}

namespace {

template <typename T>
T roundToInt(double d)
{
    // Halves round to even before the range check, so 2.5 gives 2 and 3.5 gives 4. 32767.5 becomes
    // 32768, which overflows an Integer, and a NaN fails both comparisons and also overflows.
    const double r = roundHalfEven(d);
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max())))
        throwError(ErrOverflow);
    return T(r);
}

} // namespace

std::int32_t Variant::toLong() const
{
    switch (m_type) {
    case vbEmpty:
        return 0;
    case vbBoolean:
        return m_data.b ? -1 : 0;
    case vbByte:
        return m_data.by;
    case vbInteger:
        return m_data.i;
    case vbLong:
        return m_data.l;
    default:
        return roundToInt<std::int32_t>(toDouble());
    }
}

std::int16_t Variant::toInteger() const
{
    switch (m_type) {
    case vbEmpty:
        return 0;
    case vbBoolean:
        return m_data.b ? -1 : 0;
    case vbByte:
        return m_data.by;
    case vbInteger:
        return m_data.i;
    default:
        return roundToInt<std::int16_t>(toDouble());
    }
}

std::uint8_t Variant::toByte() const
{
    if (m_type == vbByte)
        return m_data.by;
    // A Byte is 0 to 255, so 254.5 rounds to 254, while 255.5 and -1 overflow.
    return roundToInt<std::uint8_t>(toDouble());
}

std::int64_t Variant::toCurrency() const
{
    if (m_type == vbCurrency)
        return m_data.cy;
    // Currency counts ten-thousandths, so 1.23456 becomes 12345.6, rounded to 12346. The upper
    // bound is exclusive because 2^63 itself does not fit an int64.
    const double scaled = roundHalfEven(toDouble() * 10000.0);
    if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
        throwError(ErrOverflow);
    return std::int64_t(scaled);
}

bool Variant::toBoolean() const
{
    switch (m_type) {
    case vbEmpty:
        return false;
    case vbBoolean:
        return m_data.b;
    case vbString: {
        const QString &s = stringValue();
        // A string may be True or False in any case with surrounding spaces, then the file forms,
        // then any number, where nonzero means true. So "0" is False and "abc" is a type mismatch.
        const QString t = s.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        // The forms Boolean values take when written to a file (Write #).
        if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
            return false;
        double d;
        if (!parseNumber(s, d))
            throwError(ErrTypeMismatch);
        return d != 0;
    }
    case vbObject:
        return defaultValue().toBoolean();
    default:
        return toDouble() != 0;
    }
}

QString Variant::toString() const
{
    switch (m_type) {
    case vbEmpty:
        return QString();
    case vbNull:
        throwError(ErrInvalidNull);
    case vbBoolean:
        return m_data.b ? QStringLiteral("True") : QStringLiteral("False");
    case vbByte:
        return QString::number(m_data.by);
    case vbInteger:
        return QString::number(m_data.i);
    case vbLong:
        return QString::number(m_data.l);
    case vbSingle:
        // Single prints with 7 significant digits and Double with 15.
        return formatDouble(m_data.f, 7);
    case vbDouble:
        return formatDouble(m_data.d, 15);
    case vbCurrency: {
        // Works on the unsigned magnitude, so the most negative value is handled too. The fraction
        // keeps up to four digits without trailing zeros and uses the locale's decimal point, so
        // 12500 prints as 1.25 and -5 as -0.0005.
        const std::int64_t cy = m_data.cy;
        const std::uint64_t magnitude = cy < 0 ? 0 - std::uint64_t(cy) : std::uint64_t(cy);
        QString text = QString::number(magnitude / 10000);
        std::uint64_t fraction = magnitude % 10000;
        if (fraction) {
            QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
            while (digits.endsWith(QLatin1Char('0')))
                digits.chop(1);
            text += QLocale().decimalPoint() + digits;
        }
        return cy < 0 ? QLatin1Char('-') + text : text;
    }
    case vbDate:
        return formatDate(m_data.d);
    case vbString:
        return stringValue();
    case vbObject:
        return defaultValue().toString();
    default:
        throwError(ErrTypeMismatch);
    }
}

double Variant::toDate() const
{
    switch (m_type) {
    case vbDate:
        return m_data.d;
    case vbString: {
        double d;
        // Date text is tried first and a plain number second.
        if (parseDate(stringValue(), d))
            return d;
        // A number in a string is converted as the number: CDate("1") is 31 Dec 1899.
        if (!parseNumber(stringValue(), d))
            throwError(ErrTypeMismatch);
        if (!(d >= -657434.0 && d < 2958466.0))
            throwError(ErrOverflow);
        return d;
    }
    case vbObject:
        return defaultValue().toDate();
    default: {
        const double d = toDouble();
        // OLE dates run from 1 Jan 100 to 31 Dec 9999.
        if (!(d >= -657434.0 && d < 2958466.0))
            throwError(ErrOverflow);
        return d;
    }
    }
}

std::shared_ptr<Object> Variant::toObject() const
{
    // Only an object passes; Nothing comes back as a null pointer without an error.
    if (m_type != vbObject)
        throwError(ErrObjectRequired);
    return objectValue();
}

double roundHalfEven(double value)
{
    // The default rounding mode rounds halves to even.
    return std::nearbyint(value);
}

QString formatDouble(double value, int significantDigits)
{
    // Zero is special-cased, so -0 also prints as "0".
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    // %G drops trailing zeros and switches to exponent form for very large or small values, so 0.1
    // prints as 0.1 and 1e20 as 1E+20. The point is then replaced by the locale's.
    std::snprintf(buffer, sizeof buffer, "%.*G", significantDigits, value);
    QString text = QString::fromLatin1(buffer);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

// ---- arrays

void releaseIteratively(std::vector<Variant> &values) noexcept
{
    // The outermost call owns the work list through this thread-local pointer. Calls made while it
    // runs, such as the destructor of a nested array, only move their object and array values onto
    // that list and return. Freeing a deeply nested structure therefore keeps a fixed stack depth
    // instead of one frame per level.
    static thread_local std::vector<Variant> *queue = nullptr;
    const auto deep = [](const Variant &v) { return v.isObject() || v.isArray(); };
    if (queue) {
        for (Variant &v : values)
            if (deep(v))
                queue->push_back(std::move(v));
        // Plain values are destroyed here by clear.
        values.clear();
        return;
    }
    std::vector<Variant> pending;
    queue = &pending;
    for (Variant &v : values)
        if (deep(v))
            pending.push_back(std::move(v));
    values.clear();
    while (!pending.empty()) {
        // The value is taken off the list before it dies at the end of the iteration. Its
        // destruction may push more values onto pending, which this loop then drains.
        Variant last = std::move(pending.back());
        pending.pop_back();
    }
    queue = nullptr;
}

VbArray::~VbArray()
{
    // Routes item destruction through the shared work list.
    releaseIteratively(items);
}

Variant &VbArray::at(const std::int32_t *indices, int count)
{
    // The number of indices must equal the rank. Each index is checked against its dimension's
    // lower bound and count in 64 bits, so the subtraction cannot overflow.
    if (count != rank())
        throwError(ErrSubscript);
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (int d = 0; d < count; ++d) {
        const ArrayBound &b = bounds[std::size_t(d)];
        const std::int64_t i = std::int64_t(indices[d]) - b.lower;
        if (i < 0 || i >= b.count)
            throwError(ErrSubscript);
        // The first dimension varies fastest: with counts 2 and 3 and lower bounds 0, indices (1,
        // 2) give offset 1 + 2 * 2 = 5.
        offset += std::size_t(i) * stride;
        stride *= std::size_t(b.count);
    }
    return items[offset];
}

std::shared_ptr<VbArray> VbArray::fromList(std::vector<Variant> list, std::uint16_t elementType)
{
    auto array = std::make_shared<VbArray>();
    // One dimension, with lower bound 0 and as many elements as the list.
    array->bounds.push_back({ 0, std::int32_t(list.size()) });
    array->items = std::move(list);
    array->elementType = elementType;
    return array;
}

std::shared_ptr<VbArray> VbArray::clone() const
{
    // Copies items, bounds and element type. Objects and arrays inside the items are shared, not
    // cloned, and the copy's fixedSize and locks keep VbArray's defaults.
    auto copy = std::make_shared<VbArray>();
    copy->items = items;
    copy->bounds = bounds;
    copy->elementType = elementType;
    return copy;
}

// ---- comparison

namespace {

bool isIntegral(std::uint16_t t)
{
    // Empty and Boolean count as whole numbers, so they compare exactly through toLong.
    return t == vbEmpty || t == vbBoolean || t == vbByte || t == vbInteger || t == vbLong;
}

} // namespace

std::optional<int> compare(const Variant &left, const Variant &right, bool textCompare)
{
    // Null on either side makes the result unknown. Objects compare through their default values,
    // and arrays are a type mismatch.
    if (left.isNull() || right.isNull())
        return std::nullopt;
    if (left.isObject() || right.isObject())
        return compare(left.defaultValue(), right.defaultValue(), textCompare);
    if (left.isArray() || right.isArray())
        throwError(ErrTypeMismatch);
    const bool ls = left.isString(), rs = right.isString();
    if (ls && rs) {
        // Two strings compare by UTF-16 code units, ignoring case only for a text compare.
        const int c = left.stringValue().compare(
            right.stringValue(), textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1
                                  : 0;
    }
    if (ls || rs) {
        // Empty against a string compares as "".
        if (left.isEmpty())
            return right.stringValue().isEmpty() ? 0 : -1;
        if (right.isEmpty())
            return left.stringValue().isEmpty() ? 0 : 1;
        return ls ? 1 : -1; // a number is less than a string
    }
    if (isIntegral(left.type()) && isIntegral(right.type())) {
        // Whole values compare exactly, so True against 0 is -1 against 0, giving -1. Two
        // Currencies compare on their scaled integers, and any other mix, Date included, compares
        // as doubles.
        const std::int64_t a = left.toLong(), b = right.toLong();
        return a < b ? -1 : a > b ? 1
                                  : 0;
    }
    if (left.type() == vbCurrency && right.type() == vbCurrency) {
        const std::int64_t a = left.currencyValue(), b = right.currencyValue();
        return a < b ? -1 : a > b ? 1
                                  : 0;
    }
    const double a = left.toDouble(), b = right.toDouble();
    return a < b ? -1 : a > b ? 1
                              : 0;
}

} // namespace vbs
