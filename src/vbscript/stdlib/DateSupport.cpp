/*
 * Converts between OLE dates, "linear" day values, whole seconds since the epoch and calendar
 * parts, and picks the locale rules the date functions follow. Arithmetic goes through linear
 * values: oleToLinear and linearToOle flip the fraction of dates before the epoch, oleToSeconds
 * rounds to whole seconds, and splitDate and dateFromParts map day numbers to QDate through the
 * epoch. The locale helpers treat the C locale as US English and supply the defaults for first day
 * of week, first week of year and the short and long text formats.
 */
#include "vbscript/stdlib/DateSupport.h"

#include "vbscript/ScriptError.h"
#include "vbscript/Variant.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace vbs {

namespace {

// 30 Dec 1899; constant-initialised, so static objects elsewhere may use it.
constexpr QDate oleEpoch = QDate::fromJulianDay(2415019);
constexpr double minOleDate = -657434.0; // 1 Jan 100
constexpr double maxOleDate = 2958465.99999; // 31 Dec 9999, 23:59:59

// Division rounded toward negative infinity, so the remainder is never negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

// Turns a date before the epoch into a value where the time adds: -1.25 (29 Dec, 6:00) has day -1
// and becomes -1 + 0.25 = -0.75.
double oleToLinear(double ole)
{
    if (ole >= 0)
        return ole;
    const double day = std::ceil(ole);
    return day + (day - ole);
}

// The inverse of oleToLinear: -0.75 has day -1 and fraction 0.25, giving -1.25; whole days come
// back unchanged.
double linearToOle(double linear)
{
    if (linear >= 0)
        return linear;
    const double day = std::floor(linear);
    const double fraction = linear - day;
    return fraction == 0 ? day : day - fraction;
}

std::int64_t oleToSeconds(double ole)
{
    return std::int64_t(std::llround(oleToLinear(ole) * 86400.0));
}

// floorDiv keeps rest within 0 .. 86399 before the fraction is put back on the OLE scale.
double secondsToOle(std::int64_t seconds)
{
    const std::int64_t days = floorDiv(seconds, 86400);
    const std::int64_t rest = seconds - days * 86400;
    return linearToOle(double(days) + double(rest) / 86400.0);
}

double oleFromDateTime(const QDateTime &dateTime)
{
    const double days = double(oleEpoch.daysTo(dateTime.date()));
    // The integer division drops the milliseconds.
    return days + double(dateTime.time().msecsSinceStartOfDay() / 1000) / 86400.0;
}

// Rounding to the second happens before the split, so 23:59:59.6 belongs to the next day;
// dayNumber is the floored day count.
DateParts splitDate(double ole)
{
    checkDateRange(ole);
    const std::int64_t seconds = oleToSeconds(ole);
    const std::int64_t days = floorDiv(seconds, 86400);
    const int rest = int(seconds - days * 86400);
    const QDate date = oleEpoch.addDays(days);
    return { date.year(), date.month(), date.day(), rest / 3600, rest / 60 % 60, rest % 60, days };
}

void checkDateRange(double ole)
{
    // Written as a negated test so that NaN also fails.
    if (!(ole >= minOleDate && ole <= maxOleDate))
        throwError(ErrInvalidCall);
}

// Months carry into years through floorDiv, and day is added as an offset to the first of the
// month, so day 0 is the last day of the month before and day 32 runs into the next. Example:
// (2021, 13, 1) gives month index 2021 * 12 + 12, i.e. 1 Jan 2022.
double dateFromParts(std::int64_t year, std::int64_t month, std::int64_t day)
{
    const std::int64_t monthIndex = year * 12 + (month - 1);
    const std::int64_t y = floorDiv(monthIndex, 12);
    const int m = int(monthIndex - y * 12) + 1;
    if (y < 100 || y > 9999)
        throwError(ErrInvalidCall);
    const double result = double(oleEpoch.daysTo(QDate(int(y), m, 1))) + double(day - 1);
    checkDateRange(result);
    return result;
}

int weekdayOf(std::int64_t dayNumber, int firstDayOfWeek)
{
    // The epoch was a Saturday (7).
    const int sundayBased = int(((dayNumber + 6) % 7 + 7) % 7) + 1;
    // The double modulo keeps negative day numbers in range: day 0 gives 7 (Saturday), and with
    // Monday first (2) that becomes (7 - 2 + 7) % 7 + 1 = 6.
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

bool usLikeLocale()
{
    return QLocale().language() == QLocale::C;
}

QLocale nameLocale()
{
    return usLikeLocale() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale();
}

QString shortDateText(const QDate &date)
{
    if (usLikeLocale())
        return QLocale::c().toString(date, QStringLiteral("M/d/yyyy"));
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(date, format);
}

QString longTimeText(const QTime &time)
{
    if (usLikeLocale())
        return QLocale::c().toString(time, QStringLiteral("h:mm:ss AP"));
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // The time-zone field 't' is dropped and the leftover spaces trimmed.
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

int resolveFirstDayOfWeek(int value)
{
    if (value < 0 || value > 7)
        throwError(ErrInvalidCall);
    if (value != 0)
        return value;
    if (usLikeLocale())
        return 1;
    // Sunday (7) maps to 1 and Monday (1) to 2.
    return int(QLocale().firstDayOfWeek()) % 7 + 1; // Qt counts Monday 1 .. Sunday 7
}

int resolveFirstWeekOfYear(int value)
{
    if (value < 0 || value > 3)
        throwError(ErrInvalidCall);
    if (value != 0)
        return value;
    // Where weeks start on Monday, the ISO rule (four days) is the custom.
    return !usLikeLocale() && QLocale().firstDayOfWeek() == Qt::Monday ? 2 : 1;
}

namespace {

// start is the first day of the week holding 1 Jan, and wd is 1 Jan's place in that week. Rule 2
// keeps that week when at least four of its days (8 - wd) fall in the new year; rule 3 only when 1
// Jan starts the week; rule 1 always keeps it.
std::int64_t firstWeekStart(int year, int firstDayOfWeek, int firstWeekOfYear)
{
    const std::int64_t jan1 = oleEpoch.daysTo(QDate(year, 1, 1));
    const int wd = weekdayOf(jan1, firstDayOfWeek);
    const std::int64_t start = jan1 - (wd - 1);
    switch (firstWeekOfYear) {
    case 2:
        return 8 - wd >= 4 ? start : start + 7;
    case 3:
        return wd == 1 ? start : start + 7;
    default:
        return start;
    }
}

} // namespace

int weekOfYear(std::int64_t dayNumber, int firstDayOfWeek, int firstWeekOfYear)
{
    const int year = oleEpoch.addDays(dayNumber).year();
    std::int64_t start = firstWeekStart(year, firstDayOfWeek, firstWeekOfYear);
    // Days before this year's first week count in the last week of the year before, which can be
    // week 53; a day late in December is never moved into the next year's week 1.
    if (dayNumber < start)
        start = firstWeekStart(year - 1, firstDayOfWeek, firstWeekOfYear);
    return int((dayNumber - start) / 7) + 1;
}

} // namespace vbs
