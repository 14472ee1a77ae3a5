#pragma once

// A table of scripts and the output each must print (see ScriptRunner.h).

#include "ScriptRunner.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <initializer_list>

struct ScriptCase {
    const char *source;
    const char *expected;
};

inline void expectScripts(std::initializer_list<ScriptCase> cases)
{
    for (const ScriptCase &c : cases)
        EXPECT_EQ(runScriptForTest(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.source;
}
