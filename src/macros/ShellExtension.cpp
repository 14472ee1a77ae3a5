#include "macros/ShellExtension.h"

// Out of line so the interface's type information lives in one object file.
Iactivex_shell_extension::~Iactivex_shell_extension() = default;
