#pragma once

// JSON strings written straight into byte buffers, escaped as
// QJsonDocument escapes them ('"', '\\' and control characters; every
// other character as its UTF-8 bytes). The subcommands write hundreds of
// thousands of records, where building JSON objects would cost many times
// the work itself.

#include <QByteArrayView>
#include <QStringView>

#include <string>

namespace JsonString {

// The most bytes write() needs for n bytes of text: each may become \u00XX,
// a replaced byte takes three, plus the quotes and sixteen bytes the block
// copy may write past the end.
constexpr size_t room(size_t n)
{
    return 6 * n + 2 + 16;
}

// Writes utf8 as a JSON string at o (which has room(utf8.size()) bytes)
// and returns the end. Bytes that are not valid UTF-8 become U+FFFD.
char *write(char *o, QByteArrayView utf8);

// Appends text as a JSON string in UTF-8; a lone surrogate becomes U+FFFD.
void append(std::string &out, QStringView text);

} // namespace JsonString
