// Date and time functions: Now .. Timer, DateAdd, DateDiff, DatePart,
// DateSerial, MonthName, FormatDateTime.
#include "vbscript/stdlib/BuiltinSupport.h"
#include "vbscript/stdlib/DateSupport.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace vbs {

namespace {

// The local time to the whole second, since oleFromDateTime drops the milliseconds.
double nowOle()
{
    return oleFromDateTime(QDateTime::currentDateTime());
}

Variant fnNow(BuiltinState &, std::vector<Variant> &)
{
    return Variant::fromDate(nowOle());
}

Variant fnDate(BuiltinState &, std::vector<Variant> &)
{
    // Current dates are positive, so floor leaves the day with midnight.
    return Variant::fromDate(std::floor(nowOle()));
}

Variant fnTime(BuiltinState &, std::vector<Variant> &)
{
    const double now = nowOle();
    // The time alone, on day 0 (30 Dec 1899).
    return Variant::fromDate(now - std::floor(now));
}

Variant fnTimer(BuiltinState &, std::vector<Variant> &)
{
    // Seconds since local midnight, keeping the milliseconds as a fraction.
    return Variant::fromSingle(float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f);
}

// The parts of argument i, or nothing for Null.
std::optional<DateParts> partsArg(const std::vector<Variant> &args, std::size_t i)
{
    const Variant v = argValue(args, i);
    if (v.isNull())
        return std::nullopt;
    // splitDate raises ErrInvalidCall for dates outside the OLE range.
    return splitDate(v.toDate());
}

// One function per DateParts field; the Year .. Second entries instantiate it with a member
// pointer, and a Null argument gives Null.
template <int DateParts::*Field>
Variant datePart(BuiltinState &, std::vector<Variant> &args)
{
    const std::optional<DateParts> p = partsArg(args, 0);
    return p ? Variant::fromInteger(std::int16_t((*p).*Field)) : Variant::null();
}

Variant fnWeekday(BuiltinState &, std::vector<Variant> &args)
{
    // The firstdayofweek argument defaults to 1 (Sunday) and is checked before the date, so a bad
    // value raises even when the date is Null.
    const int first = resolveFirstDayOfWeek(longArg(args, 1, 1));
    const std::optional<DateParts> p = partsArg(args, 0);
    return p ? Variant::fromInteger(std::int16_t(weekdayOf(p->dayNumber, first))) : Variant::null();
}

enum class Interval {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Weekday,
    Week,
    Hour,
    Minute,
    Second
};

// The whole name must match, case ignored, so "w" and "ww" stay apart; an unknown interval raises
// ErrInvalidCall.
Interval intervalArg(const std::vector<Variant> &args)
{
    const QString s = args[0].toString();
    static const struct {
        const char *name;
        Interval interval;
    } names[] = { { "yyyy", Interval::Year }, { "q", Interval::Quarter }, { "m", Interval::Month },
        { "y", Interval::DayOfYear }, { "d", Interval::Day }, { "w", Interval::Weekday },
        { "ww", Interval::Week }, { "h", Interval::Hour }, { "n", Interval::Minute },
        { "s", Interval::Second } };
    for (const auto &n : names)
        if (sameName(s, QLatin1StringView(n.name)))
            return n.interval;
    throwError(ErrInvalidCall);
}

Variant fnDateAdd(BuiltinState &, std::vector<Variant> &args)
{
    const Interval interval = intervalArg(args);
    // The number is truncated toward zero, so DateAdd("d", 1.9, x) adds one day.
    const double number = std::trunc(args[1].toDouble());
    const Variant date = argValue(args, 2);
    if (date.isNull())
        return date;
    const double ole = date.toDate();
    // The bound keeps n * 7 * 86400 and the other products well inside 64 bits.
    if (std::fabs(number) > 1e9)
        throwError(ErrInvalidCall);
    const auto n = std::int64_t(number);
    std::int64_t months = 0, seconds = 0;
    switch (interval) {
    case Interval::Year:
        months = n * 12;
        break;
    case Interval::Quarter:
        months = n * 3;
        break;
    case Interval::Month:
        months = n;
        break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
        seconds = n * 86400;
        break;
    case Interval::Week:
        seconds = n * 7 * 86400;
        break;
    case Interval::Hour:
        seconds = n * 3600;
        break;
    case Interval::Minute:
        seconds = n * 60;
        break;
    case Interval::Second:
        seconds = n;
        break;
    }
    // Day, week and time intervals add plain seconds on the linear scale; for month intervals
    // seconds is 0 and total is replaced below.
    std::int64_t total = oleToSeconds(ole) + seconds;
    if (months != 0) {
        // The day stays, but no further than the new month's last day.
        const DateParts p = splitDate(ole);
        const std::int64_t index = std::int64_t(p.year) * 12 + (p.month - 1) + months;
        // A negative month index maps to year -1, which the range check then rejects.
        const std::int64_t year = index >= 0 ? index / 12 : -1;
        if (year < 100 || year > 9999)
            throwError(ErrInvalidCall);
        const int month = int(index % 12) + 1;
        // Example: one month after 31 Jan 2021 gives index 2021 * 12 + 1, year 2021, month 2 and
        // day min(31, 28) = 28.
        const int day = std::min(p.day, QDate(int(year), month, 1).daysInMonth());
        const double newDay = dateFromParts(year, month, day);
        // The whole day plus the old time of day, in linear seconds, so dates before the epoch
        // keep their time.
        total = std::int64_t(newDay) * 86400 + (p.hour * 3600 + p.minute * 60 + p.second);
    }
    const double result = secondsToOle(total);
    // The result must still lie between 1 Jan 100 and 31 Dec 9999.
    checkDateRange(result);
    return Variant::fromDate(result);
}

// Division rounded toward negative infinity, so hour and minute boundaries before the epoch count
// as they do after; floorDiv(-1, 3600) is -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Counts the boundaries of the interval crossed between the two dates, not whole elapsed units:
// Year from 31 Dec 2020 to 1 Jan 2021 is 1.
Variant fnDateDiff(BuiltinState &, std::vector<Variant> &args)
{
    const Interval interval = intervalArg(args);
    const int firstDay = resolveFirstDayOfWeek(longArg(args, 3, 1));
    resolveFirstWeekOfYear(longArg(args, 4, 1));
    const std::optional<DateParts> a = partsArg(args, 1), b = partsArg(args, 2);
    // Null in either date gives Null; both dates are range-checked by splitDate first.
    if (!a || !b)
        return Variant::null();
    const std::int64_t s1 = oleToSeconds(argValue(args, 1).toDate());
    const std::int64_t s2 = oleToSeconds(argValue(args, 2).toDate());
    std::int64_t diff = 0;
    switch (interval) {
    case Interval::Year:
        diff = b->year - a->year;
        break;
    case Interval::Quarter:
        diff = (b->year * 4 + (b->month - 1) / 3) - (a->year * 4 + (a->month - 1) / 3);
        break;
    case Interval::Month:
        // The difference of month indexes, so 31 Jan to 1 Feb is 1.
        diff = (b->year * 12 + b->month) - (a->year * 12 + a->month);
        break;
    case Interval::DayOfYear:
    case Interval::Day:
        diff = b->dayNumber - a->dayNumber;
        break;
    case Interval::Weekday:
        // "w" counts whole seven-day spans; division truncates toward zero, so 13 days is 1 either
        // way round.
        diff = (b->dayNumber - a->dayNumber) / 7;
        break;
    case Interval::Week: {
        // Weeks whose first day lies after the first date, up to the second.
        const std::int64_t w1 = a->dayNumber - (weekdayOf(a->dayNumber, firstDay) - 1);
        const std::int64_t w2 = b->dayNumber - (weekdayOf(b->dayNumber, firstDay) - 1);
        diff = (w2 - w1) / 7;
        break;
    }
    case Interval::Hour:
        diff = floorDiv(s2, 3600) - floorDiv(s1, 3600);
        break;
    case Interval::Minute:
        diff = floorDiv(s2, 60) - floorDiv(s1, 60);
        break;
    case Interval::Second:
        diff = s2 - s1;
        break;
    }
    // The count must fit a Long; larger spans, such as seconds over many decades, raise
    // ErrOverflow.
    if (diff < INT32_MIN || diff > INT32_MAX)
        throwError(ErrOverflow);
    return Variant::fromLong(std::int32_t(diff));
}

Variant fnDatePart(BuiltinState &, std::vector<Variant> &args)
{
    const Interval interval = intervalArg(args);
    const int firstDay = resolveFirstDayOfWeek(longArg(args, 2, 1));
    // Both optional arguments are checked before the Null test, as in Weekday.
    const int firstWeek = resolveFirstWeekOfYear(longArg(args, 3, 1));
    const std::optional<DateParts> p = partsArg(args, 1);
    if (!p)
        return Variant::null();
    int value = 0;
    switch (interval) {
    case Interval::Year:
        value = p->year;
        break;
    case Interval::Quarter:
        value = (p->month - 1) / 3 + 1;
        break;
    case Interval::Month:
        value = p->month;
        break;
    case Interval::DayOfYear:
        // The day of the year comes from QDate, counting 1 Jan as 1.
        value = QDate(p->year, p->month, p->day).dayOfYear();
        break;
    case Interval::Day:
        value = p->day;
        break;
    case Interval::Weekday:
        value = weekdayOf(p->dayNumber, firstDay);
        break;
    case Interval::Week:
        // The week depends on both the first day of the week and the first-week rule.
        value = weekOfYear(p->dayNumber, firstDay, firstWeek);
        break;
    case Interval::Hour:
        value = p->hour;
        break;
    case Interval::Minute:
        value = p->minute;
        break;
    case Interval::Second:
        value = p->second;
        break;
    }
    return Variant::fromInteger(std::int16_t(value));
}

Variant fnDateSerial(BuiltinState &, std::vector<Variant> &args)
{
    // Negative years and years of 100 or more are used as they are.
    std::int64_t year = args[0].toLong();
    // Two-digit years: 0-29 are 2000-2029, 30-99 are 1930-1999.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // Months and days outside their range carry over in dateFromParts; e.g. DateSerial(24, 14, 1)
    // gives 1 Feb 2025.
    return Variant::fromDate(dateFromParts(year, args[1].toLong(), args[2].toLong()));
}

Variant fnTimeSerial(BuiltinState &, std::vector<Variant> &args)
{
    // Any mix of signs and sizes is summed to seconds: TimeSerial(25, 0, 0) is 1 + 1/24, i.e. 31
    // Dec 1899, 1:00, and TimeSerial(-1, 0, 0) comes out as -1.9583.., i.e. 29 Dec 1899, 23:00.
    const std::int64_t seconds
        = std::int64_t(args[0].toLong()) * 3600 + std::int64_t(args[1].toLong()) * 60 + args[2].toLong();
    const double result = secondsToOle(seconds);
    checkDateRange(result);
    return Variant::fromDate(result);
}

Variant fnDateValue(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return v;
    // Truncation toward zero keeps the day of dates before the epoch too, whose fraction counts
    // forward: -1.25 gives -1.
    return Variant::fromDate(std::trunc(v.toDate()));
}

Variant fnTimeValue(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return v;
    const double d = v.toDate();
    // The fraction of a date before the epoch is negative, so its magnitude is the time: -1.25
    // gives 0.25 (6:00).
    return Variant::fromDate(std::fabs(d - std::trunc(d)));
}

Variant fnMonthName(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t month = args[0].toLong();
    if (month < 1 || month > 12)
        throwError(ErrInvalidCall);
    const bool abbreviate = hasArg(args, 1) && args[1].toBoolean();
    // Names come from nameLocale, so the C locale writes US English names.
    return Variant(nameLocale().monthName(month, abbreviate ? QLocale::ShortFormat : QLocale::LongFormat));
}

Variant fnWeekdayName(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t weekday = args[0].toLong();
    const bool abbreviate = hasArg(args, 1) && args[1].toBoolean();
    // Unlike Weekday, firstdayofweek defaults to 0, the system's first day; it is checked before
    // the weekday.
    const int first = resolveFirstDayOfWeek(longArg(args, 2, 0));
    if (weekday < 1 || weekday > 7)
        throwError(ErrInvalidCall);
    // Qt numbers days from Monday 1 to Sunday 7. Example: weekday 1 with Monday first (2) gives
    // sundayBased 2 and qtDay 1, Monday.
    const int sundayBased = (weekday - 1 + first - 1) % 7 + 1;
    const int qtDay = sundayBased == 1 ? 7 : sundayBased - 1;
    return Variant(nameLocale().dayName(qtDay, abbreviate ? QLocale::ShortFormat : QLocale::LongFormat));
}

Variant fnFormatDateTime(BuiltinState &, std::vector<Variant> &args)
{
    const double ole = argValue(args, 0).toDate();
    const std::int32_t format = longArg(args, 1, 0);
    const bool us = usLikeLocale();
    const QLocale locale = nameLocale();
    // splitDate range-checks the date before any format is chosen.
    const DateParts p = splitDate(ole);
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second);
    switch (format) {
    case 0:
        // Format 0 writes the date as a CStr of a Date would; 1 is the long date, 2 the short
        // date, 3 the long time and 4 a 24-hour hours:minutes; any other number raises
        // ErrInvalidCall.
        return Variant(formatDate(ole));
    case 1:
        return Variant(locale.toString(
            date, us ? QStringLiteral("dddd, MMMM d, yyyy") : locale.dateFormat(QLocale::LongFormat)));
    case 2:
        return Variant(shortDateText(date));
    case 3:
        return Variant(longTimeText(time));
    case 4:
        return Variant(time.toString(QStringLiteral("HH:mm")));
    default:
        throwError(ErrInvalidCall);
    }
}

// Each name with its argument bounds; the date parts share the datePart template.
const BuiltinEntry entries[] = {
    { "Now", { fnNow, 0, 0 } },
    { "Date", { fnDate, 0, 0 } },
    { "Time", { fnTime, 0, 0 } },
    { "Timer", { fnTimer, 0, 0 } },
    { "Year", { datePart<&DateParts::year>, 1, 1 } },
    { "Month", { datePart<&DateParts::month>, 1, 1 } },
    { "Day", { datePart<&DateParts::day>, 1, 1 } },
    { "Hour", { datePart<&DateParts::hour>, 1, 1 } },
    { "Minute", { datePart<&DateParts::minute>, 1, 1 } },
    { "Second", { datePart<&DateParts::second>, 1, 1 } },
    { "Weekday", { fnWeekday, 1, 2 } },
    { "DateAdd", { fnDateAdd, 3, 3 } },
    { "DateDiff", { fnDateDiff, 3, 5 } },
    { "DatePart", { fnDatePart, 2, 4 } },
    { "DateSerial", { fnDateSerial, 3, 3 } },
    { "TimeSerial", { fnTimeSerial, 3, 3 } },
    { "DateValue", { fnDateValue, 1, 1 } },
    { "TimeValue", { fnTimeValue, 1, 1 } },
    { "MonthName", { fnMonthName, 1, 2 } },
    { "WeekdayName", { fnWeekdayName, 1, 3 } },
    { "FormatDateTime", { fnFormatDateTime, 1, 2 } },
};

} // namespace

std::span<const BuiltinEntry> dateBuiltins()
{
    return entries;
}

} // namespace vbs
