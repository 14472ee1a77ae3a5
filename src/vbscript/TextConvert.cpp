// Numbers and dates to and from text, as VBScript's conversions read and
// print them. The locale is QLocale(); the C locale counts as US English,
// the setting VBScript scripts are most often written for.
#include "vbscript/Variant.h"

#include "vbscript/stdlib/DateSupport.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include <string>

namespace vbs {

namespace {

// Day zero of the OLE date numbering; every day count here is measured from it.
const QDate oleEpoch(1899, 12, 30);

bool usLike(const QLocale &locale)
{
    // Only the C locale counts as US. Any named locale, US English included, uses its own formats.
    return locale.language() == QLocale::C;
}

int hexDigit(QChar c)
{
    // Returns the digit's value for 0-9, a-f and A-F, or -1 otherwise. Callers check the value
    // against the base, so octal rejects 8, 9 and letters.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

double makeOleDate(int year, int month, int day, int hour, int minute, double second)
{
    // Months and days beyond their range carry over, as DateSerial does.
    const int monthIndex = year * 12 + (month - 1);
    // Floor division splits the month index into year and month, negatives included. Month 14 of
    // 2020 gives index 24253, which is year 2021, month 2; index -1 gives year -1, month 12.
    const int y = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const int m = monthIndex - y * 12 + 1;
    const QDate first(y, m, 1);
    // The day is an offset from the first of the month, so day 0 is the last day of the month
    // before and day 32 of January is 1 February. The time is added as a fraction of a day before
    // linearToOle converts the result.
    const double days = double(oleEpoch.daysTo(first)) + (day - 1);
    const double linear = days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return linearToOle(linear);
}

QString formatDate(double oleDate)
{
    const double linear = oleToLinear(oleDate);
    double days = std::floor(linear);
    // The time is rounded to whole seconds. A value that rounds up to 86400 rolls over to midnight
    // of the next day.
    double seconds = std::nearbyint((linear - days) * 86400.0);
    if (seconds >= 86400) {
        days += 1;
        seconds = 0;
    }
    const QLocale locale;
    const bool us = usLike(locale);
    const QLocale formatter = us ? QLocale::c() : locale;
    // The C locale prints M/d/yyyy and h:mm:ss AP. Other locales use their short date and long
    // time formats, with a two-digit year widened to four digits and the time zone field t
    // removed.
    QString dateFormat = us ? QStringLiteral("M/d/yyyy") : locale.dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString timeFormat = us ? QStringLiteral("h:mm:ss AP") : locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();

    // The zero day shows as a time only, midnight as a date only.
    const bool hasDate = std::trunc(oleDate) != 0;
    // hasDate tests the stored value, not the rounded day, so 0.5 and -0.5 both print only a time.
    const bool hasTime = seconds != 0 || !hasDate;
    QString text;
    if (hasDate)
        text = formatter.toString(oleEpoch.addDays(qint64(days)), dateFormat);
    if (hasTime) {
        const QTime time = QTime(0, 0).addSecs(int(seconds));
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += formatter.toString(time, timeFormat);
    }
    return text;
}

bool parseNumber(QStringView text, double &value)
{
    // Surrounding white space is ignored, and an empty text is not a number.
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    // &H and &O take hex or octal digits with an optional trailing &. Any other letter after & is
    // rejected.
    if (text.size() >= 3 && text[0] == QLatin1Char('&')) {
        const QChar kind = text[1].toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8
                                                                                  : 0;
        if (!base)
            return false;
        QStringView digits = text.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        if (digits.isEmpty())
            return false;
        std::uint64_t n = 0;
        for (QChar c : digits) {
            const int d = hexDigit(c);
            if (d < 0 || d >= base)
                return false;
            n = n * std::uint64_t(base) + std::uint64_t(d);
            // Values above 32 bits are rejected as soon as they appear, which also keeps the
            // running total from overflowing. &HFFFF reads as -1, &H10000 as 65536 and &HFFFFFFFF
            // as -1.
            if (n > 0xFFFFFFFFull)
                return false;
        }
        // Up to 16 bits read as an Integer, up to 32 as a Long, both signed.
        if (n <= 0xFFFF)
            value = std::int16_t(std::uint16_t(n));
        else
            value = std::int32_t(std::uint32_t(n));
        return true;
    }
    // The decimal form is an optional sign, then digits with the locale's decimal point at most
    // once and group separators that are dropped. The result is copied to plain ASCII for strtod.
    const QLocale locale;
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    qsizetype i = 0;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))
        ascii += char(text[i++].unicode());
    int mantissaDigits = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            ascii += char(c.unicode());
            ++mantissaDigits;
        } else if (!seenPoint && text.mid(i).startsWith(point)) {
            ascii += '.';
            seenPoint = true;
            i += point.size() - 1;
        } else if (!seenPoint && mantissaDigits > 0 && !group.isEmpty() && text.mid(i).startsWith(group)) {
            i += group.size() - 1;
        } else {
            break;
        }
    }
    // A sign or point with no digits, such as "-" or ".", is not a number.
    if (mantissaDigits == 0)
        return false;
    // The exponent may be written with e or d in either case, as in "1D3", and needs at least one
    // digit.
    if (i < text.size()
        && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E') || text[i] == QLatin1Char('d')
            || text[i] == QLatin1Char('D'))) {
        ascii += 'e';
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ascii += char(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i, ++exponentDigits)
            ascii += char(text[i].unicode());
        if (!exponentDigits)
            return false;
    }
    // Any leftover character makes the whole text fail.
    if (i != text.size())
        return false;
    char *end = nullptr;
    const double d = std::strtod(ascii.c_str(), &end);
    // A value too large for a double, such as "1e999", is rejected rather than returned as
    // infinity.
    if (!std::isfinite(d))
        return false;
    value = d;
    return true;
}

// ---- reading dates

namespace {

// For numbers, digits counts every digit typed, which later tells a year written as 0024 from a
// day.
struct DateToken {
    enum Kind {
        Number,
        Word,
        Colon
    } kind;
    int value = 0;
    int digits = 0;
    QString word;
};

// Matches full English month names, English prefixes of at least three letters such as "sep" or
// "sept", and the locale's long or short name with dots removed, all case-insensitively. Returns 1
// to 12, or 0 when nothing matches.
int monthFromName(const QString &word, const QLocale &locale)
{
    static const char *const english[] = { "january", "february", "march", "april", "may", "june", "july",
        "august", "september", "october", "november", "december" };
    const QString lower = word.toLower();
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(english[m]);
        if (lower == full || (lower.size() >= 3 && full.startsWith(lower)))
            return m + 1;
        if (lower == locale.monthName(m + 1, QLocale::LongFormat).toLower()
            || lower == locale.monthName(m + 1, QLocale::ShortFormat).toLower().remove(QLatin1Char('.')))
            return m + 1;
    }
    return 0;
}

bool validDate(int y, int m, int d)
{
    // Only years 100 to 9999 are accepted, and the date must exist, so 29 February 2023 fails.
    return y >= 100 && y <= 9999 && QDate::isValid(y, m, d);
}

int fullYear(const DateToken &t)
{
    // Years of up to two digits pivot at 30: 29 becomes 2029 and 30 becomes 1930.
    if (t.digits <= 2)
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

} // namespace

bool parseDate(QStringView text, double &oleDate)
{
    const QLocale locale;
    std::vector<DateToken> tokens;
    // Splits the text into number runs, letter runs and colons. Spaces, slashes, dashes, dots and
    // commas only separate tokens, and any other character fails the parse.
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isDigit()) {
            DateToken t { DateToken::Number, 0, 0, {} };
            while (i < text.size() && text[i].isDigit()) {
                // Only the first nine digits build the value, keeping it within int, while digits
                // still counts them all.
                if (t.digits < 9)
                    t.value = t.value * 10 + text[i].digitValue();
                ++t.digits;
                ++i;
            }
            tokens.push_back(t);
        } else if (c.isLetter()) {
            DateToken t { DateToken::Word, 0, 0, {} };
            while (i < text.size() && text[i].isLetter())
                t.word += text[i++];
            tokens.push_back(t);
        } else if (c == QLatin1Char(':')) {
            tokens.push_back({ DateToken::Colon, 0, 0, {} });
            ++i;
        } else if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
            || c == QLatin1Char(',')) {
            ++i;
        } else {
            return false;
        }
    }
    // The time: h:m[:s] or h followed by AM/PM, with an optional AM/PM.
    int hour = -1, minute = 0, second = 0;
    std::vector<DateToken> dateParts;
    int month = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const DateToken &t = tokens[i];
        // A number starts the time when a colon or an AM, PM, A or P word follows it. Only the
        // first such group is taken as the time.
        const bool startsTime = t.kind == DateToken::Number && i + 1 < tokens.size()
            && (tokens[i + 1].kind == DateToken::Colon
                || (tokens[i + 1].kind == DateToken::Word
                    && (tokens[i + 1].word.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0
                        || tokens[i + 1].word.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0
                        || tokens[i + 1].word.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0
                        || tokens[i + 1].word.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0)));
        if (startsTime && hour < 0) {
            hour = t.value;
            std::size_t j = i + 1;
            int part = 0;
            // Up to two colon-number pairs follow the hour, minute then second. A third colon
            // stays a token and later fails the parse.
            while (j + 1 < tokens.size() && tokens[j].kind == DateToken::Colon
                && tokens[j + 1].kind == DateToken::Number && part < 2) {
                (part == 0 ? minute : second) = tokens[j + 1].value;
                ++part;
                j += 2;
            }
            if (j < tokens.size() && tokens[j].kind == DateToken::Word) {
                const QString w = tokens[j].word.toUpper();
                if (w == QLatin1String("AM") || w == QLatin1String("A")) {
                    // With a 12-hour marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays
                    // 12 and 3 PM becomes 15.
                    if (hour < 1 || hour > 12)
                        return false;
                    hour %= 12;
                    ++j;
                } else if (w == QLatin1String("PM") || w == QLatin1String("P")) {
                    if (hour < 1 || hour > 12)
                        return false;
                    hour = hour % 12 + 12;
                    ++j;
                }
            }
            if (hour > 23 || minute > 59 || second > 59)
                return false;
            // Moves past the time group; the loop's own increment then lands on the next token.
            i = j - 1;
        } else if (t.kind == DateToken::Number) {
            dateParts.push_back(t);
        } else if (t.kind == DateToken::Word) {
            const int m = monthFromName(t.word, locale);
            // A word that is not a month, or a second month name, fails the parse.
            if (!m || month)
                return false;
            month = m;
        } else {
            return false;
        }
    }
    const double time = hour < 0 ? 0 : (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // A time alone gives just the fraction of a day, so "6:00 PM" is 0.75. Text with neither a
    // date nor a time fails.
    if (dateParts.empty() && !month) {
        if (hour < 0)
            return false;
        oleDate = time;
        return true;
    }
    int y = 0, m = 0, d = 0;
    const int currentYear = QDate::currentDate().year();
    if (month) {
        m = month;
        // With a month name, a single number is a year if it has more than two digits ("March
        // 2024" is 1 March 2024); otherwise it is a day in the current year. With two numbers, the
        // first is the year if it has over two digits or exceeds 31; otherwise the order is day
        // then year, so "5 March 24" is 5 March 2024.
        if (dateParts.size() == 1) {
            if (dateParts[0].digits > 2) {
                y = dateParts[0].value;
                d = 1;
            } else {
                d = dateParts[0].value;
                y = currentYear;
            }
        } else if (dateParts.size() == 2) {
            const bool firstIsYear = dateParts[0].digits > 2 || dateParts[0].value > 31;
            d = dateParts[firstIsYear ? 1 : 0].value;
            y = fullYear(dateParts[firstIsYear ? 0 : 1]);
        } else {
            return false;
        }
    } else if (dateParts.size() == 2 || dateParts.size() == 3) {
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        const bool dayFirst
            = !usLike(locale) && format.indexOf(QLatin1Char('d')) < format.indexOf(QLatin1Char('M'));
        const DateToken &a = dateParts[0];
        const DateToken &b = dateParts[1];
        // With numbers only, three numbers whose first has over two digits or exceeds 31 read as
        // year, month, day. Two numbers whose second looks like a year give the first of that
        // month.
        if (dateParts.size() == 3 && (a.digits > 2 || a.value > 31)) {
            y = a.value;
            m = b.value;
            d = dateParts[2].value;
        } else if (dateParts.size() == 2 && (b.digits > 2 || b.value > 31)) {
            // Month and year: the first of that month.
            m = a.value;
            d = 1;
            y = fullYear(b);
        } else {
            // Otherwise the order is month then day, or day then month in a locale whose short
            // format puts d before M. The year is the third number, or the current year if there
            // is none. A month over 12 with a day of 12 or less is swapped, so "13/5/2024" in the
            // C locale is 13 May 2024.
            m = dayFirst ? b.value : a.value;
            d = dayFirst ? a.value : b.value;
            y = dateParts.size() == 3 ? fullYear(dateParts[2]) : currentYear;
            if (m > 12 && d <= 12)
                std::swap(m, d);
        }
    } else {
        return false;
    }
    if (!validDate(y, m, d))
        return false;
    const double days = double(oleEpoch.daysTo(QDate(y, m, d)));
    // Before the epoch the time is subtracted, as OLE dates store it, so 29 December 1899 at 06:00
    // is -1.25.
    oleDate = days >= 0 ? days + time : days - time;
    return true;
}

} // namespace vbs
