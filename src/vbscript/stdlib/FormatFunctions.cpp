// FormatNumber, FormatPercent and FormatCurrency. They round halves away
// from zero and use the locale's separators (the C locale as US English).
#include "vbscript/stdlib/BuiltinSupport.h"
#include "vbscript/stdlib/DateSupport.h"

#include <cmath>

namespace vbs {

namespace {

// A tristate argument: vbTrue (-1), vbFalse (0) or vbUseDefault (-2).
bool tristateArg(const std::vector<Variant> &args, std::size_t i, bool fallback)
{
    // Any value other than -2 and 0 counts as true, so 1 or 5 acts like vbTrue; -2 is also
    // longArg's fallback, so an absent argument takes the default.
    const std::int32_t v = longArg(args, i, -2);
    if (v == -2)
        return fallback;
    return v != 0;
}

enum class Style {
    Number,
    Percent,
    Currency
};

// The body shared by all three functions. Arguments are the value, the digits after the point, the
// leading zero, parentheses for negatives and grouping. Only the prefix or suffix depends on the
// style.
Variant formatted(std::vector<Variant> &args, Style style)
{
    double value = argValue(args, 0).toDouble();
    const std::int32_t digitsArg = longArg(args, 1, -1);
    // -1 stands for the default of two digits, and any count outside -1..255 is error 5.
    if (digitsArg < -1 || digitsArg > 255)
        throwError(ErrInvalidCall);
    const bool us = usLikeLocale();
    const QLocale locale;
    const int digits = digitsArg == -1 ? 2 : digitsArg;
    const bool leading = tristateArg(args, 2, true);
    // US money shows negative amounts in parentheses.
    const bool parens = tristateArg(args, 3, style == Style::Currency && us);
    const bool group = tristateArg(args, 4, true);
    // Percent scales before rounding, so 0.5 with two digits becomes 50.00 and prints as "50.00%".
    if (style == Style::Percent)
        value *= 100;

    // The sign is taken from the rounded value, so -0.001 with two digits prints "0.00" with no
    // minus or parentheses.
    const double rounded = roundDecimal(value, digits, false);
    QString number = QString::number(std::fabs(rounded), 'f', digits);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    const QString decimalPoint = us ? QStringLiteral(".") : locale.decimalPoint();
    const QString groupSeparator = us ? QStringLiteral(",") : locale.groupSeparator();
    // Separators go in from the right every three digits. For "1234567" they are inserted at
    // positions 4 and then 1, giving "1,234,567", and inserting to the left never shifts the
    // positions still to come.
    if (group)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, groupSeparator);
    // Without a leading zero, 0.5 prints as ".50". A result with no fractional digits keeps its
    // "0".
    if (whole == QLatin1String("0") && !leading && !fraction.isEmpty())
        whole.clear();
    QString text = fraction.isEmpty() ? whole : whole + decimalPoint + fraction;

    if (style == Style::Percent) {
        text += QLatin1Char('%');
    } else if (style == Style::Currency) {
        if (us) {
            text.prepend(QLatin1Char('$'));
        } else {
            // The locale's pattern around the amount, e.g. "1 €".
            QString pattern = locale.toCurrencyString(1.0, locale.currencySymbol(), 0);
            const qsizetype one = pattern.indexOf(QLatin1Char('1'));
            text
                = one < 0 ? text + QLatin1Char(' ') + locale.currencySymbol() : pattern.replace(one, 1, text);
        }
    }
    if (rounded < 0)
        text = parens ? QLatin1Char('(') + text + QLatin1Char(')') : QLatin1Char('-') + text;
    return Variant(std::move(text));
}

Variant fnFormatNumber(BuiltinState &, std::vector<Variant> &args)
{
    return formatted(args, Style::Number);
}

Variant fnFormatPercent(BuiltinState &, std::vector<Variant> &args)
{
    return formatted(args, Style::Percent);
}

Variant fnFormatCurrency(BuiltinState &, std::vector<Variant> &args)
{
    return formatted(args, Style::Currency);
}

const BuiltinEntry entries[] = {
    { "FormatNumber", { fnFormatNumber, 1, 5 } },
    { "FormatPercent", { fnFormatPercent, 1, 5 } },
    { "FormatCurrency", { fnFormatCurrency, 1, 5 } },
};

} // namespace

std::span<const BuiltinEntry> formatBuiltins()
{
    return entries;
}

} // namespace vbs
