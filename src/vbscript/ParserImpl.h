/*
 * A token-level recursive-descent parser. It holds the full token vector and a cursor that never
 * moves past the last token, and it throws a positioned compilation error on the first problem.
 * unit() loops over top-level items, requires a statement end after each one, and then copies the
 * Option Explicit flag to the top-level code and to every procedure and class method. Declarations
 * go to m_proc, which points at the procedure whose body is being parsed. m_singleLine changes
 * what ends a statement, and the Nesting guard limits recursion depth through m_depth.
 */
#pragma once

// The parser's internals, shared by Parser.cpp (units and declarations),
// ParseStatements.cpp and ParseExpressions.cpp.

#include "vbscript/Lexer.h"
#include "vbscript/Parser.h"

namespace vbs::parsing {

// Deep nesting ends in a compilation error instead of exhausting the stack.
constexpr int maxNesting = 200;
constexpr int maxOperators = 2000;

class Parser {
public:
    // The vector must not be empty, because peek() and next() use its last token. unit() and
    // wholeExpression() stop on Tok::End, so the last token is expected to be Tok::End.
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) { }

    ParsedUnit unit()
    {
        ParsedUnit u;
        u.topLevel = std::make_unique<Procedure>();
        u.topLevel->kind = ProcKind::TopLevel;
        m_proc = u.topLevel.get();
        for (;;) {
            skipSeparators();
            if (at(Tok::End))
                break;
            topLevelItem(u);
            endOfStatement();
        }
        // The flag is copied once at the end, so procedures parsed before the whole unit is
        // complete still get it.
        u.topLevel->optionExplicit = u.optionExplicit;
        for (auto &p : u.procedures)
            p->optionExplicit = u.optionExplicit;
        for (auto &c : u.classes)
            for (auto &p : c->procedures)
                p->optionExplicit = u.optionExplicit;
        return u;
    }

    ExprPtr wholeExpression()
    {
        skipSeparators();
        ExprPtr e = expression();
        skipSeparators();
        // Anything left after one expression, such as "1 2", raises an error.
        if (!at(Tok::End))
            error(1025);
        return e;
    }

private:
    // ---- tokens

    const Token &peek(std::size_t k = 0) const
    {
        const std::size_t i = m_p + k;
        // Lookahead past the end returns the last token, so callers repeatedly see the end token
        // instead of reading out of range.
        return i < m_t.size() ? m_t[i] : m_t.back();
    }
    bool at(Tok k) const { return peek().kind == k; }
    bool atKw(Kw k) const { return peek().kind == Tok::Keyword && peek().keyword == k; }
    bool atWord(const char *w) const { return peek().kind == Tok::Identifier && sameWord(peek().text, w); }
    // This returns the current token and advances, except at the last token, where the cursor
    // stays. Repeated calls at the end keep returning that token.
    const Token &next() { return m_t[m_p < m_t.size() - 1 ? m_p++ : m_p]; }
    bool accept(Tok k)
    {
        if (!at(k))
            return false;
        next();
        return true;
    }
    bool acceptKw(Kw k)
    {
        if (!atKw(k))
            return false;
        next();
        return true;
    }
    void expect(Tok k, int errorNumber)
    {
        if (!accept(k))
            error(errorNumber);
    }
    void expectKw(Kw k, int errorNumber)
    {
        if (!acceptKw(k))
            error(errorNumber);
    }
    // The error is reported at the token not yet consumed, which is where parsing stopped.
    [[noreturn]] void error(int number) const { throwCompileError(number, peek().line, peek().column); }

    // "Property Get|Let|Set" begins a property; "Property" alone is a name.
    bool atPropertyDecl() const
    {
        if (!atWord("property"))
            return false;
        const Token &t = peek(1);
        // "Property Get X" and "Property Set X" start a property, while "Property = 1" does not,
        // so Property stays usable as a variable name.
        return (t.kind == Tok::Keyword && t.keyword == Kw::Set)
            || (t.kind == Tok::Identifier && (sameWord(t.text, "get") || sameWord(t.text, "let")));
    }
    bool atProcedureDecl() const { return atKw(Kw::Sub) || atKw(Kw::Function) || atPropertyDecl(); }
    // A single-line If may close with "End If" on the same line.
    bool atSingleLineEndIf() const
    {
        return m_singleLine && atKw(Kw::End) && peek(1).kind == Tok::Keyword && peek(1).keyword == Kw::If;
    }
    bool atStatementEnd() const
    {
        // In a single-line If, Else and "End If" also end a statement.
        return at(Tok::Newline) || at(Tok::Colon) || at(Tok::End) || (m_singleLine && atKw(Kw::Else))
            || atSingleLineEndIf();
    }
    void endOfStatement()
    {
        if (!atStatementEnd())
            error(1025);
    }
    void skipSeparators()
    {
        // Empty statements, made of runs of newlines and colons, are skipped.
        while (at(Tok::Newline) || at(Tok::Colon))
            next();
    }
    QString identifier()
    {
        if (!at(Tok::Identifier))
            error(1010);
        return next().text;
    }
    // After '.', any word names a member, reserved or not.
    QString memberName()
    {
        // This allows names such as ".End" or ".Class" on objects.
        if (!at(Tok::Identifier) && !at(Tok::Keyword))
            error(1010);
        return next().text;
    }

    template <typename T>
    std::unique_ptr<T> make(const Token &at)
    {
        auto node = std::make_unique<T>();
        node->line = at.line;
        node->column = at.column;
        return node;
    }

    // This is a scope guard: each construction raises m_depth and throws ErrOutOfStack at level
    // 201. The destructor lowers it again when the scope unwinds.
    struct Nesting {
        Parser &p;
        explicit Nesting(Parser &parser) : p(parser)
        {
            if (++p.m_depth > maxNesting)
                p.error(ErrOutOfStack);
        }
        ~Nesting() { --p.m_depth; }
    };

    void topLevelItem(ParsedUnit &u);

    void dimList(bool isPublic, std::vector<DimDecl> &out);

    void constDecl(bool isPublic);

    Variant constantValue();

    std::vector<Param> parameters();

    std::unique_ptr<Procedure> procedure(bool isPublic, bool inClass, bool isDefault = false);

    void classDecl(ParsedUnit &u);

    // Statements up to a word that ends the enclosing construct.
    void block(Block &b);

    void statement(Block &b);

    StmtPtr assignOrCall();

    static ArgList *argsOf(Expr &e);
    static bool hasParensOf(Expr &e);
    bool lastLinkIsParens(Expr &e) const;
    static void stripLastParens(ExprPtr &e);

    // Arguments of a call statement without parentheses.
    ArgList argumentList();

    StmtPtr redim();

    StmtPtr ifStatement();

    StmtPtr selectStatement();

    ExprPtr loopVariable();

    void endNext();

    StmtPtr forStatement();

    StmtPtr doStatement();

    StmtPtr whileStatement();

    StmtPtr withStatement();

    StmtPtr onError();

    StmtPtr exitStatement();

    ExprPtr binary(BinaryOp op, ExprPtr lhs, ExprPtr rhs, const Token &at);

    ExprPtr expression();
    ExprPtr eqv();
    ExprPtr xorExpr();
    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr comparison();
    static bool isLiteralOperand(const Expr &e);
    ExprPtr concat();
    ExprPtr additive();
    ExprPtr modulo();
    ExprPtr intDiv();
    ExprPtr multiplicative();
    ExprPtr unary();
    // "-5" is folded into the literal, so it counts as a literal in comparisons.
    static bool foldNegation(Variant &v);
    ExprPtr negate(ExprPtr operand, const Token &t, UnaryOp op);
    ExprPtr power();
    ExprPtr powerOperand();

    ArgList parenArguments();

    ExprPtr postfix();

    std::vector<Token> m_t;
    // The cursor into m_t, kept at or before the last token.
    std::size_t m_p = 0;
    // The procedure receiving Dim, Const and ReDim declarations. This is the unit's top-level
    // procedure outside procedure bodies.
    Procedure *m_proc = nullptr;
    std::vector<Kw> m_loops;
    bool m_singleLine = false;
    // Set by the first non-Option top-level item. After that, Option raises an error.
    bool m_seenStatement = false;
    int m_depth = 0;
    int m_operators = 0; // binary operators in the current statement
    std::size_t m_lastParenStart = 0;
    std::size_t m_lastParenEnd = 0;
};

} // namespace vbs::parsing
