#pragma once

// OLE dates taken apart and put together for the date functions. An OLE
// date counts days from 30 Dec 1899; before that day the fraction still
// counts forward from midnight (-1.25 is 29 Dec 1899, 6:00), so arithmetic
// runs on the "linear" value, where the time always adds.

#include <QDateTime>
#include <QLocale>

#include <cstdint>

namespace vbs {

double oleToLinear(double ole);
double linearToOle(double linear);

// Whole seconds since the epoch (time rounded to the second, as VBScript's
// date parts are).
std::int64_t oleToSeconds(double ole);
double secondsToOle(std::int64_t seconds);

// A local date and time as an OLE date, to the whole second.
double oleFromDateTime(const QDateTime &dateTime);

struct DateParts {
    int year, month, day, hour, minute, second;
    std::int64_t dayNumber; // days since the epoch
};
DateParts splitDate(double ole);

// Day 1 = 1 Jan 100 .. 31 Dec 9999: 5 outside.
void checkDateRange(double ole);

// A whole date from its parts; months and days beyond their range carry
// over. 5 when the result lies outside the OLE range.
double dateFromParts(std::int64_t year, std::int64_t month, std::int64_t day);

// The weekday of a day number, 1 = firstDayOfWeek (1 Sunday .. 7 Saturday).
int weekdayOf(std::int64_t dayNumber, int firstDayOfWeek);

// A firstdayofweek argument (0 = the system's) as 1..7; 5 outside 0..7.
int resolveFirstDayOfWeek(int value);
// A firstweekofyear argument (0 = the system's) as 1..3; 5 outside 0..3.
int resolveFirstWeekOfYear(int value);

// The week of the year (DatePart "ww") by VBScript's rules.
int weekOfYear(std::int64_t dayNumber, int firstDayOfWeek, int firstWeekOfYear);

// The locale dates and names are written in: the C locale counts as US
// English, the setting VBScript scripts are most often written for.
bool usLikeLocale();
QLocale nameLocale();

// A date in the short date format (four-digit years) and a time in the
// long time format, as CStr writes their parts.
QString shortDateText(const QDate &date);
QString longTimeText(const QTime &time);

} // namespace vbs
