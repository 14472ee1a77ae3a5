#pragma once

#include "vbscript/Variant.h"

#include <QString>

#include <vector>

namespace vbs {

enum class Tok : std::uint8_t {
    End,
    Newline, // a line end; ':' is Colon
    Colon,
    Identifier,
    Keyword,
    Number,
    String,
    Date,
    Dot,
    Comma,
    LParen,
    RParen,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Ampersand,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
};

// Reserved words. Words that are keywords only in one place (Explicit,
// Error, Default, Get, Let, Preserve, Step, Resume, Randomize, Property)
// stay identifiers, so scripts may use them as names.
enum class Kw : std::uint8_t {
    None,
    And,
    ByRef,
    ByVal,
    Call,
    Case,
    Class,
    Const,
    Dim,
    Do,
    Each,
    Else,
    ElseIf,
    Empty,
    End,
    Eqv,
    Erase,
    Exit,
    False,
    For,
    Function,
    GoTo,
    If,
    Imp,
    In,
    Is,
    Loop,
    Me,
    Mod,
    New,
    Next,
    Not,
    Nothing,
    Null,
    On,
    Option,
    Or,
    Private,
    Public,
    ReDim,
    Select,
    Set,
    Stop,
    Sub,
    Then,
    To,
    True,
    Until,
    Wend,
    While,
    With,
    Xor,
};

struct Token {
    Tok kind = Tok::End;
    Kw keyword = Kw::None;
    bool spaceBefore = false; // blank before the token (tells "a .b" from "a.b")
    int line = 1;
    int column = 1;
    QString text; // identifier as written, string contents
    Variant value; // Number, Date
};

// Splits source text into tokens. Comments and line continuations are
// dropped; throws ScriptError (compilation) on a bad character, number,
// string or date.
std::vector<Token> tokenize(const QString &source, int firstLine = 1);

// Whether text (any case) equals the ASCII word.
bool sameWord(const QString &text, const char *word);

} // namespace vbs
