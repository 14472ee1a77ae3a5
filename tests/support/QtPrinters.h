#pragma once

// Readable GoogleTest failure output for Qt's text types. Include it in
// every GoogleTest source that compares them.

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
