#pragma once

#include "vbscript/Runtime.h"

#include <QString>

#include <memory>
#include <vector>

namespace vbs {

// One piece of source code (AddCode, ExecuteGlobal, Execute): its
// top-level statements and declarations, procedures and classes.
struct ParsedUnit {
    std::unique_ptr<Procedure> topLevel; // kind TopLevel
    std::vector<std::unique_ptr<Procedure>> procedures;
    std::vector<std::unique_ptr<ClassDef>> classes;
    bool optionExplicit = false;
};

// Throws ScriptError (compilation) with the line and column of the fault.
ParsedUnit parseUnit(const QString &source, int firstLine = 1);
ExprPtr parseExpression(const QString &source);

} // namespace vbs
