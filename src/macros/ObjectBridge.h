#pragma once

#include "macros/ShellExtension.h"
#include "vbscript/Object.h"

#include <QObject>

#include <memory>

namespace Macros {

// Wraps a Qt object for scripts: its Q_PROPERTYs and its named children,
// both matched ignoring case, and the functions of the extension (when
// given, or when the object implements one itself). String lists and
// collections (ScriptLists.h) get their list members. The wrapper holds
// the object weakly: once the object is gone, every use is a script error.
std::shared_ptr<vbs::Object> wrapObject(QObject *object, Iactivex_shell_extension *extension = nullptr);

// The object a bridge wrapper holds, or none (another object, or gone).
QObject *wrappedObject(const vbs::Object *object);

} // namespace Macros
