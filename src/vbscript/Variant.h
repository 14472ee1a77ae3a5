#pragma once

#include <QString>
#include <QStringView>

#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace vbs {

class Object;
struct VbArray;

// The subtypes of a Variant, numbered as VBScript's VarType numbers them.
enum VarType : std::uint16_t {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbByte = 17,
    vbArray = 8192,
};

// A VBScript value. Small (32 bytes): numbers are stored inline, strings,
// objects and arrays as Qt's shared string and shared pointers. Arrays are
// values in VBScript; the interpreter copies an array before changing one
// that is shared (VbArray::ensureUnique), so copying a Variant stays cheap.
class Variant {
public:
    Variant() noexcept { m_data.cy = 0; }
    Variant(const QString &s) : m_type(vbString) { new (m_data.raw) QString(s); }
    Variant(QString &&s) noexcept : m_type(vbString) { new (m_data.raw) QString(std::move(s)); }
    Variant(const char16_t *s) : Variant(QString::fromUtf16(s)) { }
    Variant(const Variant &other) { copyFrom(other); }
    Variant(Variant &&other) noexcept { moveFrom(other); }
    ~Variant() { clear(); }
    // The old value is released only after the new one is in place: releasing
    // an object can run script code (Class_Terminate) that reads this Variant.
    Variant &operator=(const Variant &other)
    {
        if (this != &other) {
            if (isTrivialType(m_type) && isTrivialType(other.m_type)) {
                m_type = other.m_type;
                m_data.cy = other.m_data.cy; // every trivial value lives in the first 8 bytes
            } else {
                Variant old(std::move(*this));
                copyFrom(other);
            }
        }
        return *this;
    }
    Variant &operator=(Variant &&other) noexcept
    {
        if (this != &other) {
            if (isTrivialType(m_type)) {
                moveFrom(other);
            } else {
                Variant old(std::move(*this));
                moveFrom(other);
            }
        }
        return *this;
    }

    static Variant null()
    {
        Variant v;
        v.m_type = vbNull;
        return v;
    }
    // Small values are written as the whole 8-byte word (the value in its
    // low bytes): a copy then reads what one store wrote, which the CPU
    // forwards without the stall a narrower store followed by a wider load
    // costs in every arithmetic result.
    static Variant fromBool(bool b)
    {
        Variant v;
        v.m_type = vbBoolean;
        v.m_data.cy = b ? 1 : 0;
        return v;
    }
    static Variant fromByte(std::uint8_t b)
    {
        Variant v;
        v.m_type = vbByte;
        v.m_data.cy = b;
        return v;
    }
    static Variant fromInteger(std::int16_t i)
    {
        Variant v;
        v.m_type = vbInteger;
        v.m_data.cy = std::uint16_t(i);
        return v;
    }
    static Variant fromLong(std::int32_t l)
    {
        Variant v;
        v.m_type = vbLong;
        v.m_data.cy = std::uint32_t(l);
        return v;
    }
    static Variant fromSingle(float f)
    {
        Variant v;
        v.m_type = vbSingle;
        v.m_data.cy = std::bit_cast<std::uint32_t>(f);
        return v;
    }
    static Variant fromDouble(double d)
    {
        Variant v;
        v.m_type = vbDouble;
        v.m_data.d = d;
        return v;
    }
    // Currency: the amount times 10000.
    static Variant fromCurrency(std::int64_t scaled)
    {
        Variant v;
        v.m_type = vbCurrency;
        v.m_data.cy = scaled;
        return v;
    }
    // Date: an OLE date (days since 30 Dec 1899, time as the fraction).
    static Variant fromDate(double oleDate)
    {
        Variant v;
        v.m_type = vbDate;
        v.m_data.d = oleDate;
        return v;
    }
    static Variant fromError(std::int32_t code)
    {
        Variant v;
        v.m_type = vbError;
        v.m_data.cy = std::uint32_t(code);
        return v;
    }
    static Variant fromString(QString s) { return Variant(std::move(s)); }
    // An empty pointer is Nothing.
    static Variant fromObject(std::shared_ptr<Object> object);
    static Variant fromArray(std::shared_ptr<VbArray> array);
    static Variant nothing() { return fromObject(nullptr); }
    // The smallest of Integer, Long or Double that holds the number, as VBScript
    // types integer results.
    static Variant fromWholeNumber(std::int64_t n);

    // The VarType number (arrays: vbArray plus the element type).
    std::uint16_t type() const noexcept { return m_type == vbArray ? arrayType() : m_type; }
    // VBScript's TypeName text: "Integer", "String", "Nothing", "Variant()", a class name, ...
    QString typeName() const;

    bool isEmpty() const noexcept { return m_type == vbEmpty; }
    bool isNull() const noexcept { return m_type == vbNull; }
    bool isString() const noexcept { return m_type == vbString; }
    bool isObject() const noexcept { return m_type == vbObject; }
    bool isNothing() const noexcept { return m_type == vbObject && !objectValue(); }
    bool isArray() const noexcept { return m_type == vbArray; }
    bool isBoolean() const noexcept { return m_type == vbBoolean; }
    // Byte, Integer, Long, Single, Double, Currency (not Date, not Boolean).
    bool isNumber() const noexcept;
    // VBScript's IsNumeric: numbers, Boolean, Empty and strings that read as numbers.
    bool isNumeric() const;

    // The stored value, for the matching type() only.
    bool boolValue() const noexcept { return m_data.b; }
    std::uint8_t byteValue() const noexcept { return m_data.by; }
    std::int16_t integerValue() const noexcept { return m_data.i; }
    std::int32_t longValue() const noexcept { return m_data.l; }
    float singleValue() const noexcept { return m_data.f; }
    double doubleValue() const noexcept { return m_data.d; }
    std::int64_t currencyValue() const noexcept { return m_data.cy; }
    double dateValue() const noexcept { return m_data.d; }
    std::int32_t errorValue() const noexcept { return m_data.l; }
    const QString &stringValue() const noexcept
    {
        return *std::launder(reinterpret_cast<const QString *>(m_data.raw));
    }
    QString &stringRef() noexcept { return *std::launder(reinterpret_cast<QString *>(m_data.raw)); }
    const std::shared_ptr<Object> &objectValue() const noexcept
    {
        return *std::launder(reinterpret_cast<const std::shared_ptr<Object> *>(m_data.raw));
    }
    const std::shared_ptr<VbArray> &arrayValue() const noexcept
    {
        return *std::launder(reinterpret_cast<const std::shared_ptr<VbArray> *>(m_data.raw));
    }
    std::shared_ptr<VbArray> &arrayRef() noexcept
    {
        return *std::launder(reinterpret_cast<std::shared_ptr<VbArray> *>(m_data.raw));
    }

    // Conversions by VBScript's rules. They throw ScriptError: 13 Type
    // mismatch, 6 Overflow, 94 Invalid use of Null. An object gives the value
    // of its default member.
    double toDouble() const;
    float toSingle() const;
    std::int32_t toLong() const; // rounds half to even
    std::int16_t toInteger() const; // rounds half to even
    std::uint8_t toByte() const; // rounds half to even
    std::int64_t toCurrency() const; // scaled by 10000
    bool toBoolean() const;
    QString toString() const; // CStr's text
    double toDate() const; // OLE date
    // The object (Nothing allowed); 424 Object required for anything else.
    std::shared_ptr<Object> toObject() const;
    // For an object, the value of its default member (438 when it has
    // none, 91 for Nothing); any other value as it is.
    Variant defaultValue() const;

private:
    static constexpr bool isTrivialType(std::uint16_t t) noexcept
    {
        return t != vbString && t != vbObject && t != vbArray;
    }
    void clear() noexcept
    {
        if (!isTrivialType(m_type))
            releasePayload();
        m_type = vbEmpty;
    }
    void copyFrom(const Variant &other)
    {
        if (isTrivialType(other.m_type)) {
            m_type = other.m_type;
            m_data.cy = other.m_data.cy;
        } else {
            copyPayload(other);
        }
    }
    void moveFrom(Variant &other) noexcept
    {
        if (isTrivialType(other.m_type)) {
            m_type = other.m_type;
            m_data.cy = other.m_data.cy;
        } else {
            movePayload(other);
        }
        other.m_type = vbEmpty;
    }
    std::uint16_t arrayType() const noexcept;
    void releasePayload() noexcept;
    void copyPayload(const Variant &other);
    void movePayload(Variant &other) noexcept;

    std::uint16_t m_type = vbEmpty;
    union Data {
        bool b;
        std::uint8_t by;
        std::int16_t i;
        std::int32_t l;
        float f;
        double d;
        std::int64_t cy;
        alignas(8) unsigned char raw[sizeof(QString)];
    } m_data;
};

// One dimension of an array.
struct ArrayBound {
    std::int32_t lower = 0;
    std::int32_t count = 0;
};

// A VBScript array of any rank. Items are stored with the first index
// varying fastest, so ReDim Preserve (which may change only the last
// dimension) keeps every item in place.
struct VbArray {
    VbArray() = default;
    VbArray(const VbArray &) = default;
    VbArray &operator=(const VbArray &) = default;
    ~VbArray();

    std::vector<Variant> items;
    std::vector<ArrayBound> bounds; // empty: a dynamic array not yet dimensioned
    std::uint16_t elementType = vbVariant; // for VarType and TypeName (Split gives vbString)
    int locks = 0; // > 0 while an element is passed ByRef or iterated
    bool fixedSize = false; // declared with bounds by Dim: ReDim is refused

    int rank() const { return int(bounds.size()); }
    // The item at the given indices (one per rank); throws 9 when out of range.
    Variant &at(const std::int32_t *indices, int count);
    // A one-dimensional array with lower bound 0.
    static std::shared_ptr<VbArray> fromList(
        std::vector<Variant> items, std::uint16_t elementType = vbVariant);
    // A deep copy of the items and bounds, unlocked and not fixed.
    std::shared_ptr<VbArray> clone() const;
};

// Releases the values without deep recursion (a long chain of objects or
// nested arrays): values freed while another release runs are queued and
// freed by the outermost one.
void releaseIteratively(std::vector<Variant> &values) noexcept;

// Reads a numeric string as VBScript does: leading and trailing blanks, a
// sign, &H hexadecimal and &O octal, decimals with the locale's decimal point
// and an exponent. False when the text is not a number.
bool parseNumber(QStringView text, double &value);

// Reads a date and/or time text (the locale's short date, ISO dates,
// month names, times with AM/PM). False when it is not a date.
bool parseDate(QStringView text, double &oleDate);

// VBScript's comparison: -1, 0 or 1; nullopt when either side is Null.
// Numbers compare as numbers, strings as strings (binary or, with
// textCompare, ignoring case), a number is less than a string, Empty is 0
// or "". Objects compare by their default value.
std::optional<int> compare(const Variant &a, const Variant &b, bool textCompare = false);

// Rounds half to even (VBScript's CInt/CLng rule).
double roundHalfEven(double value);

// OLE dates from and to their parts.
double makeOleDate(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
// The text CStr gives for a date: the short date, the time, or both.
QString formatDate(double oleDate);
// The text CStr gives for a Double (15 significant digits) or a Single (7).
QString formatDouble(double value, int significantDigits = 15);

} // namespace vbs
