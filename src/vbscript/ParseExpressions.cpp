// Parsing expressions with VBScript's operator precedence, member access
// and argument lists.
#include "vbscript/ParserImpl.h"

namespace vbs::parsing {

// Every binary node built here adds one to m_operators, which statement() resets to zero, so each
// statement has a budget of maxOperators. Postfix links count against the same budget. A statement
// with more operators reports ErrOutOfStack instead of building a tree too deep to evaluate or
// free.
ExprPtr Parser::binary(BinaryOp op, ExprPtr lhs, ExprPtr rhs, const Token &at)
{
    // A chain a + b + c ... nests as deep as it is long; running and
    // freeing it recurses that deep.
    if (++m_operators > maxOperators)
        error(ErrOutOfStack);
    auto b = make<BinaryExpr>(at);
    b->op = op;
    b->lhs = std::move(lhs);
    b->rhs = std::move(rhs);
    return b;
}

// This is the loosest level, Imp. From loosest to tightest the levels are Imp, Eqv, Xor, Or, And,
// Not, comparisons, &, + and -, Mod, \, * and /, then unary sign, then ^. Each binary level parses
// the next tighter level and loops, so operators of one level group to the left: "a Imp b Imp c"
// is (a Imp b) Imp c. Parentheses and argument lists re-enter here, so a Nesting guard is held for
// each entry.
ExprPtr Parser::expression()
{
    Nesting guard(*this);
    ExprPtr e = eqv();
    while (atKw(Kw::Imp)) {
        const Token &t = next();
        e = binary(BinaryOp::Imp, std::move(e), eqv(), t);
    }
    return e;
}

ExprPtr Parser::eqv()
{
    ExprPtr e = xorExpr();
    while (atKw(Kw::Eqv)) {
        const Token &t = next();
        e = binary(BinaryOp::Eqv, std::move(e), xorExpr(), t);
    }
    return e;
}

ExprPtr Parser::xorExpr()
{
    ExprPtr e = orExpr();
    while (atKw(Kw::Xor)) {
        const Token &t = next();
        e = binary(BinaryOp::Xor, std::move(e), orExpr(), t);
    }
    return e;
}

ExprPtr Parser::orExpr()
{
    ExprPtr e = andExpr();
    while (atKw(Kw::Or)) {
        const Token &t = next();
        e = binary(BinaryOp::Or, std::move(e), andExpr(), t);
    }
    return e;
}

ExprPtr Parser::andExpr()
{
    ExprPtr e = notExpr();
    while (atKw(Kw::And)) {
        const Token &t = next();
        e = binary(BinaryOp::And, std::move(e), notExpr(), t);
    }
    return e;
}

// Not recurses on itself, so "Not Not a" nests. It sits above comparisons, so "Not a = b" parses
// as Not (a = b).
ExprPtr Parser::notExpr()
{
    if (atKw(Kw::Not)) {
        Nesting guard(*this);
        auto u = make<UnaryExpr>(next());
        u->op = UnaryOp::Not;
        u->operand = notExpr();
        return u;
    }
    return comparison();
}

// Comparisons group to the left: "a < b = c" is (a < b) = c. After each operator, literalSide is
// set to 2 when the right operand is a number or string literal, even if the left is too. It is
// set to 1 when only the left one is. Otherwise it is not set here. Is never gets a literalSide.
ExprPtr Parser::comparison()
{
    ExprPtr e = concat();
    for (;;) {
        BinaryOp op;
        switch (peek().kind) {
        case Tok::Equal:
            op = BinaryOp::Eq;
            break;
        case Tok::NotEqual:
            op = BinaryOp::Ne;
            break;
        case Tok::Less:
            op = BinaryOp::Lt;
            break;
        case Tok::Greater:
            op = BinaryOp::Gt;
            break;
        case Tok::LessEqual:
            op = BinaryOp::Le;
            break;
        case Tok::GreaterEqual:
            op = BinaryOp::Ge;
            break;
        // Among keywords only Is continues a comparison; And, Then and the rest end the chain and
        // are left for the caller.
        case Tok::Keyword:
            if (peek().keyword == Kw::Is) {
                op = BinaryOp::Is;
                break;
            }
            return e;
        default:
            return e;
        }
        const Token &t = next();
        ExprPtr rhs = concat();
        auto b = make<BinaryExpr>(t);
        b->op = op;
        if (op != BinaryOp::Is) {
            if (isLiteralOperand(*rhs))
                b->literalSide = 2;
            else if (isLiteralOperand(*e))
                b->literalSide = 1;
        }
        b->lhs = std::move(e);
        b->rhs = std::move(rhs);
        e = std::move(b);
    }
}

// Only literal nodes whose value is a number or a string count. A folded "-5" qualifies because
// negate rewrites the literal node in place rather than wrapping it.
bool Parser::isLiteralOperand(const Expr &e)
{
    auto *l = dynamic_cast<const LiteralExpr *>(&e);
    return l && (l->value.isNumber() || l->value.isString());
}

ExprPtr Parser::concat()
{
    ExprPtr e = additive();
    while (at(Tok::Ampersand)) {
        const Token &t = next();
        e = binary(BinaryOp::Concat, std::move(e), additive(), t);
    }
    return e;
}

ExprPtr Parser::additive()
{
    ExprPtr e = modulo();
    while (at(Tok::Plus) || at(Tok::Minus)) {
        const Token &t = next();
        e = binary(t.kind == Tok::Plus ? BinaryOp::Add : BinaryOp::Sub, std::move(e), modulo(), t);
    }
    return e;
}

ExprPtr Parser::modulo()
{
    ExprPtr e = intDiv();
    while (atKw(Kw::Mod)) {
        const Token &t = next();
        e = binary(BinaryOp::Mod, std::move(e), intDiv(), t);
    }
    return e;
}

ExprPtr Parser::intDiv()
{
    ExprPtr e = multiplicative();
    while (at(Tok::Backslash)) {
        const Token &t = next();
        e = binary(BinaryOp::IntDiv, std::move(e), multiplicative(), t);
    }
    return e;
}

ExprPtr Parser::multiplicative()
{
    ExprPtr e = unary();
    while (at(Tok::Star) || at(Tok::Slash)) {
        const Token &t = next();
        e = binary(t.kind == Tok::Star ? BinaryOp::Mul : BinaryOp::Div, std::move(e), unary(), t);
    }
    return e;
}

// Signs recurse, so "- -5" nests. They sit above power(), so "-2 ^ 2" is -(2 ^ 2). The operand
// there is a BinaryExpr and is never folded, giving -4.
ExprPtr Parser::unary()
{
    if (at(Tok::Minus) || at(Tok::Plus)) {
        Nesting guard(*this);
        const Token &t = next();
        ExprPtr operand = unary();
        return negate(std::move(operand), t, t.kind == Tok::Minus ? UnaryOp::Negate : UnaryOp::Plus);
    }
    return power();
}

// "-5" is folded into the literal, so it counts as a literal in comparisons.
bool Parser::foldNegation(Variant &v)
{
    // The literal is negated in place, keeping the narrowest subtype that holds the result. A Long
    // 32768 becomes Integer -32768, and a Double 2147483648 becomes Long INT32_MIN. Integer
    // -32768, Long INT32_MIN and any other subtype return false. In that case negate keeps a
    // UnaryExpr around the unchanged literal.
    if (v.type() == vbInteger && v.integerValue() != -32768)
        v = Variant::fromInteger(std::int16_t(-v.integerValue()));
    else if (v.type() == vbLong && v.longValue() == 32768)
        v = Variant::fromInteger(-32768);
    else if (v.type() == vbLong && v.longValue() != INT32_MIN)
        v = Variant::fromLong(-v.longValue());
    else if (v.type() == vbDouble && v.doubleValue() == 2147483648.0)
        v = Variant::fromLong(INT32_MIN);
    else if (v.type() == vbDouble)
        v = Variant::fromDouble(-v.doubleValue());
    else
        return false;
    return true;
}

ExprPtr Parser::negate(ExprPtr operand, const Token &t, UnaryOp op)
{
    // Unary plus is never folded and always yields a UnaryExpr. A folded literal keeps the
    // position of its number token, not of the sign.
    if (op == UnaryOp::Negate) {
        auto *lit = dynamic_cast<LiteralExpr *>(operand.get());
        if (lit && lit->value.isNumber() && foldNegation(lit->value))
            return operand;
    }
    auto u = make<UnaryExpr>(t);
    u->op = op;
    u->operand = std::move(operand);
    return u;
}

// ^ groups to the left here. Its right operand comes from powerOperand, so a sign is allowed there
// and binds only to the next postfix. For example, "2 ^ -3 ^ 2" is (2 ^ -3) ^ 2, with -3 folded
// into a literal.
ExprPtr Parser::power()
{
    ExprPtr e = postfix();
    while (at(Tok::Caret)) {
        const Token &t = next();
        e = binary(BinaryOp::Pow, std::move(e), powerOperand(), t);
    }
    return e;
}

ExprPtr Parser::powerOperand()
{
    if (at(Tok::Minus) || at(Tok::Plus)) {
        Nesting guard(*this);
        const Token &t = next();
        ExprPtr operand = powerOperand();
        return negate(std::move(operand), t, t.kind == Tok::Minus ? UnaryOp::Negate : UnaryOp::Plus);
    }
    return postfix();
}

// "f()" gives an empty list, and an empty slot as in "f(a,,b)" gives an Arg with no expression. An
// argument written in its own parentheses, "f((x))", is marked parenthesized.
ArgList Parser::parenArguments()
{
    // At '(': the argument list up to ')'.
    m_lastParenStart = m_p;
    next();
    ArgList args;
    if (accept(Tok::RParen)) {
        m_lastParenEnd = m_p;
        return args;
    }
    for (;;) {
        Arg a;
        if (!at(Tok::Comma) && !at(Tok::RParen)) {
            a.expr = expression();
            a.parenthesized = dynamic_cast<ParenExpr *>(a.expr.get()) != nullptr;
        }
        args.push_back(std::move(a));
        if (!accept(Tok::Comma))
            break;
    }
    const std::size_t start = m_lastParenStart;
    expect(Tok::RParen, 1006);
    m_lastParenStart = start;
    // m_lastParenEnd is the position just past ')'. lastLinkIsParens compares it with m_p to see
    // that nothing was consumed after this list.
    m_lastParenEnd = m_p;
    return args;
}

ExprPtr Parser::postfix()
{
    const Token &t = peek();
    ExprPtr e;
    switch (t.kind) {
    case Tok::Number:
    case Tok::Date:
        e = std::make_unique<LiteralExpr>(next().value);
        break;
    case Tok::String:
        e = std::make_unique<LiteralExpr>(Variant(next().text));
        break;
    case Tok::LParen: {
        Nesting guard(*this);
        next();
        auto p = make<ParenExpr>(t);
        p->inner = expression();
        expect(Tok::RParen, 1006);
        e = std::move(p);
        break;
    }
    case Tok::Identifier: {
        auto n = make<NameExpr>(t);
        n->name = next().text;
        if (at(Tok::LParen)) {
            n->args = parenArguments();
            n->hasParens = true;
        }
        e = std::move(n);
        break;
    }
    // A leading dot has no object expression: it names a member of the enclosing With object.
    case Tok::Dot: {
        next();
        auto m = make<MemberExpr>(t);
        m->name = memberName();
        if (at(Tok::LParen)) {
            m->args = parenArguments();
            m->hasParens = true;
        }
        e = std::move(m);
        break;
    }
    case Tok::Keyword:
        switch (t.keyword) {
        case Kw::True:
            next();
            e = std::make_unique<LiteralExpr>(Variant::fromBool(true));
            break;
        case Kw::False:
            next();
            e = std::make_unique<LiteralExpr>(Variant::fromBool(false));
            break;
        case Kw::Empty:
            next();
            e = std::make_unique<LiteralExpr>(Variant());
            break;
        case Kw::Null:
            next();
            e = std::make_unique<LiteralExpr>(Variant::null());
            break;
        case Kw::Nothing:
            next();
            e = std::make_unique<LiteralExpr>(Variant::nothing());
            break;
        case Kw::Me:
            next();
            e = make<MeExpr>(t);
            break;
        // New returns at once, so no member access or argument list is taken after the class name.
        // Any following tokens are left for the caller.
        case Kw::New: {
            next();
            auto n = make<NewExpr>(t);
            n->className = identifier();
            return n;
        }
        default:
            error(1023);
        }
        break;
    default:
        error(1023);
    }
    // Literal nodes made with make_unique carry no position, so they take the position of their
    // first token.
    if (e->line == 0) {
        e->line = t.line;
        e->column = t.column;
    }
    // Member access and further argument lists.
    for (;;) {
        // Each '.' or '(' link also counts against maxOperators, so long chains such as a.b.c...
        // or f(1)(2)... hit the same limit as long operator chains.
        if ((at(Tok::Dot) || at(Tok::LParen)) && ++m_operators > maxOperators)
            error(ErrOutOfStack);
        // A dot preceded by a space does not continue the chain. "f .x" leaves ".x" for the
        // caller, for instance as a With-member argument of the call f.
        if (at(Tok::Dot) && !peek().spaceBefore) {
            const Token &dot = next();
            auto m = make<MemberExpr>(dot);
            m->object = std::move(e);
            m->name = memberName();
            if (at(Tok::LParen)) {
                m->args = parenArguments();
                m->hasParens = true;
            }
            e = std::move(m);
        } else if (at(Tok::LParen)
            && (dynamic_cast<NameExpr *>(e.get()) || dynamic_cast<MemberExpr *>(e.get())
                || dynamic_cast<IndexExpr *>(e.get()) || dynamic_cast<ParenExpr *>(e.get()))) {
            // This adds a further list after an expression that may already have one. "a(1)(2)"
            // becomes an IndexExpr over the NameExpr holding (1). Literals, Me and New results are
            // never indexed, so "5(1)" ends the loop at '('.
            const Token &paren = peek();
            auto idx = make<IndexExpr>(paren);
            idx->args = parenArguments();
            idx->base = std::move(e);
            e = std::move(idx);
        } else {
            return e;
        }
    }
}

} // namespace vbs::parsing
