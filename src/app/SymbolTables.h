#pragma once

#include <span>

// The predefined symbol toolbars: each button's TeX command and the Unicode
// character of the symbol, from which its picture is drawn with a math font.
namespace SymbolTables {

struct Symbol {
    const char *command; // inserted on a click; empty for a button without one
    char32_t character; // 0 for a button without a picture
};

struct Bar {
    const char *caption;
    const char *objectName;
    std::span<const Symbol> symbols;
};

// "Greek", "RelOps", "Arrows", "Misc", "BinOps" in this order. "RelOps"
// holds the relations and "BinOps" the binary operators, as their names say.
std::span<const Bar> bars();

} // namespace SymbolTables
