// Recursive-descent parser for VBScript: units, declarations, procedures
// and classes. Builds the tree of Ast.h and the declaration lists of each
// procedure; names are bound later by the resolver.
#include "vbscript/ParserImpl.h"

namespace vbs {

namespace parsing {

// Handles one top-level item. Property declarations, Option Explicit, classes, procedures and
// Public/Private declarations are handled here, and anything else becomes a statement of the
// top-level body. While unit() runs, m_proc is the unit's top-level procedure, so top-level Dim
// and Const lists land in its dims and consts.
void Parser::topLevelItem(ParsedUnit &u)
{
    const Token &t = peek();
    // Any first token other than Option counts as a statement. The check runs before the switch,
    // so the Option token itself does not set the flag, but a later Option raises an error.
    if (t.kind != Tok::Keyword || t.keyword != Kw::Option)
        m_seenStatement = true;
    // This is tested before the keyword switch because "Property" is lexed as an identifier, not a
    // keyword, and would otherwise fall through to statement().
    if (atPropertyDecl()) {
        u.procedures.push_back(procedure(true, false));
        return;
    }
    if (t.kind == Tok::Keyword) {
        switch (t.keyword) {
        case Kw::Option:
            // Only before every other statement.
            if (m_seenStatement)
                error(1024);
            next();
            // "Explicit" is not reserved either, so it is matched as a word.
            if (!atWord("explicit"))
                error(1002);
            next();
            u.optionExplicit = true;
            return;
        case Kw::Class:
            classDecl(u);
            return;
        case Kw::Sub:
        case Kw::Function:
            u.procedures.push_back(procedure(true, false));
            return;
        case Kw::Public:
        case Kw::Private: {
            const bool isPublic = t.keyword == Kw::Public;
            next();
            bool isDefault = false;
            // "Default" is only accepted after Public. It must then be followed by a procedure,
            // and at top level even that is rejected, because Default only makes sense inside a
            // class.
            if (atWord("default")) {
                if (!isPublic)
                    error(1057);
                next();
                isDefault = true;
            }
            if (atProcedureDecl()) {
                if (isDefault)
                    error(1048);
                u.procedures.push_back(procedure(isPublic, false));
            } else if (isDefault) {
                error(1056);
            } else if (acceptKw(Kw::Const)) {
                constDecl(isPublic);
            } else {
                // Public or Private without Const is a variable list, for example "Private a,
                // b(3)".
                dimList(isPublic, m_proc->dims);
            }
            return;
        }
        default:
            break;
        }
    }
    statement(m_proc->body);
}

// Parses comma-separated names, each optionally followed by parenthesised upper bounds. "Dim a(3,
// 4), b()" gives a with bounds {3, 4} and b as an array with no bounds. Each bound must be a
// non-negative number token that is not a Double, so "x(2.5)" or "x(n)" raises an error.
void Parser::dimList(bool isPublic, std::vector<DimDecl> &out)
{
    do {
        DimDecl d;
        // The position is taken before identifier() consumes the name, so the resolver's
        // redefinition error points at the name.
        d.line = peek().line;
        d.column = peek().column;
        d.name = identifier();
        d.isPublic = isPublic;
        if (accept(Tok::LParen)) {
            d.isArray = true;
            if (!at(Tok::RParen)) {
                do {
                    if (!at(Tok::Number) || peek().value.type() == vbDouble)
                        error(1026);
                    const std::int32_t bound = next().value.toLong();
                    if (bound < 0)
                        error(1026);
                    d.bounds.push_back(bound);
                } while (accept(Tok::Comma));
            }
            expect(Tok::RParen, 1006);
        }
        out.push_back(std::move(d));
    } while (accept(Tok::Comma));
}

// Each "name = constant" pair is folded to a value now and stored in the current procedure's
// consts. At top level that is the unit's top-level procedure.
void Parser::constDecl(bool isPublic)
{
    do {
        ConstDecl c;
        c.line = peek().line;
        c.column = peek().column;
        c.name = identifier();
        c.isPublic = isPublic;
        expect(Tok::Equal, 1011);
        c.value = constantValue();
        m_proc->consts.push_back(std::move(c));
    } while (accept(Tok::Comma));
}

// Parentheses are only taken before any sign, so "(-5)" is accepted while "-(5)" reaches the
// literal switch with a parenthesis and raises an error.
Variant Parser::constantValue()
{
    if (accept(Tok::LParen)) {
        Variant v = constantValue();
        expect(Tok::RParen, 1006);
        return v;
    }
    bool negate = false;
    // Each minus flips the sign and each plus is skipped. "- - 5" yields 5 and "- + - 5" yields 5.
    while (at(Tok::Minus) || at(Tok::Plus)) {
        if (next().kind == Tok::Minus)
            negate = !negate;
    }
    const Token &t = peek();
    Variant v;
    switch (t.kind) {
    case Tok::Number:
    case Tok::Date:
        v = t.value;
        break;
    case Tok::String:
        v = Variant(t.text);
        break;
    case Tok::Keyword:
        if (t.keyword == Kw::True)
            v = Variant::fromBool(true);
        else if (t.keyword == Kw::False)
            v = Variant::fromBool(false);
        else if (t.keyword == Kw::Empty)
            v = Variant();
        else if (t.keyword == Kw::Null)
            v = Variant::null();
        else if (t.keyword == Kw::Nothing)
            v = Variant::nothing();
        else
            error(1045);
        break;
    default:
        error(1045);
    }
    // error() never returns, so reaching this line means the token was a valid literal and can be
    // consumed.
    next();
    if (negate) {
        if (!v.isNumber() && v.type() != vbDate)
            error(1045);
        // Integer and Long keep their type unless the value is their minimum, whose negation does
        // not fit. Integer -32768 therefore becomes Double 32768. Every other numeric type, and
        // Date, is negated as a Double.
        v = v.type() == vbInteger && v.integerValue() != -32768
            ? Variant::fromInteger(std::int16_t(-v.integerValue()))
            : v.type() == vbLong && v.longValue() != INT32_MIN ? Variant::fromLong(-v.longValue())
                                                               : Variant::fromDouble(-v.toDouble());
    }
    return v;
}

// No parenthesis, or "()", gives an empty list. Each parameter is ByRef unless ByVal is written. A
// trailing "()" on a name marks an array, so "(ByVal a, b())" gives a by value and b as an array.
std::vector<Param> Parser::parameters()
{
    std::vector<Param> params;
    if (!accept(Tok::LParen))
        return params;
    if (accept(Tok::RParen))
        return params;
    do {
        Param p;
        if (acceptKw(Kw::ByVal))
            p.byVal = true;
        else
            acceptKw(Kw::ByRef);
        p.name = identifier();
        if (accept(Tok::LParen)) {
            expect(Tok::RParen, 1006);
            p.isArray = true;
        }
        params.push_back(std::move(p));
    } while (accept(Tok::Comma));
    expect(Tok::RParen, 1006);
    return params;
}

std::unique_ptr<Procedure> Parser::procedure(bool isPublic, bool inClass, bool isDefault)
{
    // While a body is being parsed, m_proc is that procedure, so a Sub, Function or Property
    // nested inside another procedure fails here.
    if (m_proc->kind != ProcKind::TopLevel)
        error(1024);
    const Token &start = peek();
    auto p = std::make_unique<Procedure>();
    p->line = start.line;
    p->column = start.column;
    p->isPublic = isPublic;
    p->isDefault = isDefault;
    // Kw::None: a Property, whose word is not reserved.
    const Kw endWord = start.kind == Tok::Keyword ? start.keyword : Kw::None;
    next();
    if (endWord == Kw::Sub) {
        p->kind = ProcKind::Sub;
    } else if (endWord == Kw::Function) {
        p->kind = ProcKind::Function;
    } else {
        if (!inClass)
            error(1048);
        if (atWord("get"))
            p->kind = ProcKind::PropertyGet;
        else if (atWord("let"))
            p->kind = ProcKind::PropertyLet;
        else if (atKw(Kw::Set))
            p->kind = ProcKind::PropertySet;
        else
            error(1049);
        next();
    }
    // A Default member may only be a Property Get, Function or Sub, so Property Let or Set are
    // rejected.
    if (isDefault && p->kind != ProcKind::PropertyGet && p->kind != ProcKind::Function
        && p->kind != ProcKind::Sub)
        error(1058);
    p->name = identifier();
    p->params = parameters();
    // Property Let and Set must have at least one parameter, which receives the assigned value.
    if ((p->kind == ProcKind::PropertyLet || p->kind == ProcKind::PropertySet) && p->params.empty())
        error(1054);
    if (inClass && (sameWord(p->name, "class_initialize") || sameWord(p->name, "class_terminate"))
        && !p->params.empty())
        error(1053);
    Procedure *outer = m_proc;
    // The body is parsed with m_proc switched to the new procedure so that its Dim, Const and
    // ReDim go to it. Afterwards m_proc is restored to the top level.
    m_proc = p.get();
    m_loops.clear();
    block(p->body);
    m_proc = outer;
    expectKw(Kw::End, 1014);
    if (endWord == Kw::None) {
        if (!atWord("property"))
            error(1050);
        next();
    } else if (!acceptKw(endWord)) {
        error(endWord == Kw::Sub ? 1016 : 1015);
    }
    return p;
}

// The Class keyword is consumed by next() and its token gives the position. Members are then read
// until End. Reaching end of input first raises an error.
void Parser::classDecl(ParsedUnit &u)
{
    if (m_proc->kind != ProcKind::TopLevel)
        error(1024);
    const Token &start = next();
    auto c = std::make_unique<ClassDef>();
    c->line = start.line;
    c->column = start.column;
    c->name = identifier();
    endOfStatement();
    for (;;) {
        skipSeparators();
        if (atKw(Kw::End))
            break;
        if (at(Tok::End))
            error(1014);
        // Members written without Public or Private are public.
        bool isPublic = true;
        bool isDefault = false;
        bool hasVisibility = false;
        if (atKw(Kw::Public) || atKw(Kw::Private)) {
            isPublic = next().keyword == Kw::Public;
            hasVisibility = true;
            if (atWord("default")) {
                if (!isPublic)
                    error(1057);
                next();
                isDefault = true;
            }
        }
        if (atProcedureDecl()) {
            c->procedures.push_back(procedure(isPublic, true, isDefault));
        } else if (isDefault) {
            error(1056);
        } else if (acceptKw(Kw::Dim) || hasVisibility) {
            dimList(isPublic, c->fields);
        } else if (atKw(Kw::Const)) {
            error(1002);
        } else {
            error(1024);
        }
        endOfStatement();
    }
    // This consumes End, which the loop stopped at, and then requires Class.
    next();
    expectKw(Kw::Class, 1047);
    u.classes.push_back(std::move(c));
}

} // namespace parsing

void throwCompileError(int number, int line, int column)
{
    throw ScriptError { number, standardErrorText(number), compilationErrorSource(), line, column, true };
}

ParsedUnit parseUnit(const QString &source, int firstLine)
{
    return parsing::Parser(tokenize(source, firstLine)).unit();
}

// The whole source must be one expression. Any trailing token raises an error in
// wholeExpression().
ExprPtr parseExpression(const QString &source)
{
    return parsing::Parser(tokenize(source)).wholeExpression();
}

} // namespace vbs
