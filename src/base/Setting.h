#pragma once

#include <QString>

#include <optional>
#include <type_traits>

// One named value of the settings store, with its type and the value a
// reader gets when it is missing. Every value is stored as text: integers
// in decimal, booleans "1" and "0" (see SettingText).
template <typename T>
struct Setting {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, bool> || std::is_same_v<T, QString>,
        "the store keeps integers, booleans and strings");
    QString key;
    T defaultValue;
};

// A list of strings stored as Key1, Key2, ... (the number appended, counted
// from 1). It ends at the first missing or empty value and is written with
// one empty value after its last entry, so a shorter list hides the tail of
// a longer old one.
struct ListSetting {
    QString key;
    QString keyAt(int number) const { return key + QString::number(number); }
};

// A value kept once for every entry of a numbered list (Key1, Key2, ...),
// each with the same default.
template <typename T>
struct NumberedSetting {
    QString key;
    T defaultValue;
    Setting<T> at(int number) const { return { key + QString::number(number), defaultValue }; }
};

// The text encoding of the store and its reading rules.
namespace SettingText {

inline QString encode(const QString &value)
{
    return value;
}
inline QString encode(int value)
{
    return QString::number(value);
}
inline QString encode(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The stored text if the value exists (an empty one included), else def.
inline QString decode(const std::optional<QString> &text, const QString &def)
{
    return text ? *text : def;
}
// The stored decimal integer; def when missing or not an integer.
inline int decode(const std::optional<QString> &text, int def)
{
    bool ok = false;
    const int value = text ? text->trimmed().toInt(&ok, 10) : 0;
    return ok ? value : def;
}
// Read as an integer with default 1 or 0; true when not 0, so "2" is true
// and "yes" gives the default.
inline bool decode(const std::optional<QString> &text, bool def)
{
    return decode(text, def ? 1 : 0) != 0;
}

} // namespace SettingText
