#include "base/TextHelpers.h"

QString StripExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

QString DefaultExtension(const QString &name, const QString &ext)
{
    qsizetype separator = name.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    separator = qMax(separator, name.lastIndexOf(QLatin1Char('\\')));
#endif
    return name.indexOf(QLatin1Char('.'), separator + 1) < 0 ? name + ext : name;
}

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

int DigitsToInt(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !isAsciiDigit(text.at(first)))
        ++first;
    qsizetype last = text.size() - 1;
    while (last >= first && !isAsciiDigit(text.at(last)))
        --last;
    if (first > last)
        return 0;
    bool ok = false;
    const int value = text.mid(first, last - first + 1).toInt(&ok, 10);
    return ok ? value : 0;
}
