// Parsing statements: assignments and calls, control flow, ReDim, On Error.
#include "vbscript/ParserImpl.h"

namespace vbs::parsing {

// Statements up to a word that ends the enclosing construct.
void Parser::block(Block &b)
{
    // In single-line mode, colons separate statements. The block stops, without consuming
    // anything, at the line end, the end of input, Else or End. Otherwise separators are skipped.
    // Any closing keyword in the list ends the block and is left for the caller to check. For
    // example, a stray Loop inside a block If returns to ifStatement, which then reports 1014 for
    // its missing End.
    Nesting guard(*this);
    for (;;) {
        if (m_singleLine) {
            while (accept(Tok::Colon)) { }
            if (at(Tok::Newline) || at(Tok::End) || atKw(Kw::Else) || atKw(Kw::End))
                return;
        } else {
            skipSeparators();
            if (at(Tok::End))
                return;
        }
        if (atKw(Kw::End) || atKw(Kw::Else) || atKw(Kw::ElseIf) || atKw(Kw::Loop) || atKw(Kw::Next)
            || atKw(Kw::Wend) || atKw(Kw::Case))
            return;
        statement(b);
        endOfStatement();
    }
}

void Parser::statement(Block &b)
{
    // Resetting m_operators gives every statement its own maxOperators budget, shared by binary()
    // and postfix().
    m_operators = 0;
    const Token &t = peek();
    if (t.kind == Tok::Keyword) {
        switch (t.keyword) {
        // Dim and Const add nothing to the block: declarations go to m_proc->dims or through
        // constDecl. Public and Private are accepted only at top level and report 1024 elsewhere.
        // The keyword itself decides whether a following Const is public.
        case Kw::Dim:
            next();
            dimList(true, m_proc->dims);
            return;
        case Kw::Const:
            next();
            constDecl(true);
            return;
        case Kw::Public:
        case Kw::Private:
            if (m_proc->kind != ProcKind::TopLevel)
                error(1024);
            next();
            if (acceptKw(Kw::Const))
                constDecl(t.keyword == Kw::Public);
            else
                dimList(t.keyword == Kw::Public, m_proc->dims);
            return;
        case Kw::ReDim:
            b.statements.push_back(redim());
            return;
        case Kw::Erase: {
            next();
            auto s = make<EraseStmt>(t);
            s->target = postfix();
            b.statements.push_back(std::move(s));
            return;
        }
        case Kw::Set: {
            next();
            auto s = make<AssignStmt>(t);
            s->isSet = true;
            s->target = postfix();
            expect(Tok::Equal, 1011);
            s->value = expression();
            b.statements.push_back(std::move(s));
            return;
        }
        case Kw::Call: {
            next();
            auto s = make<CallStmt>(t);
            s->call = postfix();
            b.statements.push_back(std::move(s));
            return;
        }
        case Kw::If:
            b.statements.push_back(ifStatement());
            return;
        case Kw::Select:
            b.statements.push_back(selectStatement());
            return;
        case Kw::For:
            b.statements.push_back(forStatement());
            return;
        case Kw::Do:
            b.statements.push_back(doStatement());
            return;
        case Kw::While:
            b.statements.push_back(whileStatement());
            return;
        case Kw::With:
            b.statements.push_back(withStatement());
            return;
        case Kw::On:
            b.statements.push_back(onError());
            return;
        case Kw::Exit:
            b.statements.push_back(exitStatement());
            return;
        // Stop is consumed and adds no statement.
        case Kw::Stop:
            next();
            return;
        case Kw::Me:
            b.statements.push_back(assignOrCall());
            return;
        // Keywords that cannot start a statement get their own error codes; any other keyword
        // gives 1024.
        case Kw::Option:
            error(1024);
        case Kw::Next:
            error(1055);
        case Kw::Loop:
            error(1038);
        default:
            error(1024);
        }
    }
    if (t.kind == Tok::Identifier) {
        // Randomize and Let are matched by spelling through sameWord, not as keywords. Let is
        // taken as the keyword only when an identifier follows, so "let = 1" reaches assignOrCall
        // and assigns to a variable named let.
        if (sameWord(t.text, "randomize")) {
            next();
            auto s = make<RandomizeStmt>(t);
            if (!atStatementEnd())
                s->seed = expression();
            b.statements.push_back(std::move(s));
            return;
        }
        if (sameWord(t.text, "let") && peek(1).kind == Tok::Identifier) {
            next();
            auto s = make<AssignStmt>(t);
            s->target = postfix();
            expect(Tok::Equal, 1011);
            s->value = expression();
            b.statements.push_back(std::move(s));
            return;
        }
        b.statements.push_back(assignOrCall());
        return;
    }
    // A leading dot starts a With-member statement, such as ".x = 1" or ".Go 1".
    if (t.kind == Tok::Dot) {
        b.statements.push_back(assignOrCall());
        return;
    }
    error(1024);
}

// The target is parsed by postfix. A following '=' makes an assignment; anything else makes a
// call.
StmtPtr Parser::assignOrCall()
{
    const Token &start = peek();
    ExprPtr target = postfix();
    if (accept(Tok::Equal)) {
        auto s = make<AssignStmt>(start);
        s->target = std::move(target);
        s->value = expression();
        return s;
    }
    auto s = make<CallStmt>(start);
    // The statement ends right after the target. If the target is a name or member with its own
    // parentheses, "f(x)" marks x parenthesized. "f(a, b)" reports 1044, and "f()" keeps an empty
    // list. An IndexExpr target such as "a(1)(2)" has no argsOf and is left as it is.
    if (atStatementEnd()) {
        ArgList *args = argsOf(*target);
        if (args && hasParensOf(*target)) {
            // "f(x)" as a statement passes x like "f (x)": by value.
            if (args->size() > 1)
                throwCompileError(1044, start.line, start.column);
            if (args->size() == 1)
                (*args)[0].parenthesized = true;
        }
        s->call = std::move(target);
        return s;
    }
    // "f (a) + 1, b": the parentheses began the first argument.
    if (lastLinkIsParens(*target)) {
        stripLastParens(target);
        m_p = m_lastParenStart;
    }
    ArgList *args = argsOf(*target);
    // By now the target must be a bare name or member with no list. "5 x" has no argsOf, and
    // "a(1)(2) x" still holds (1) after stripping, so both report 1025.
    if (!args || !args->empty() || hasParensOf(*target))
        error(1025);
    *args = argumentList();
    s->call = std::move(target);
    return s;
}

ArgList *Parser::argsOf(Expr &e)
{
    // Only names and members carry their own argument list. A null result tells callers the
    // expression cannot take a call's arguments.
    if (auto *n = dynamic_cast<NameExpr *>(&e))
        return &n->args;
    if (auto *m = dynamic_cast<MemberExpr *>(&e))
        return &m->args;
    return nullptr;
}

bool Parser::hasParensOf(Expr &e)
{
    if (auto *n = dynamic_cast<NameExpr *>(&e))
        return n->hasParens;
    if (auto *m = dynamic_cast<MemberExpr *>(&e))
        return m->hasParens;
    return false;
}

bool Parser::lastLinkIsParens(Expr &e) const
{
    // This is true only when the ')' of the latest argument list was the last token consumed and
    // the target ends in a list, either its own or an IndexExpr.
    return m_lastParenEnd == m_p && (hasParensOf(e) || dynamic_cast<IndexExpr *>(&e));
}

void Parser::stripLastParens(ExprPtr &e)
{
    // For an IndexExpr only the outermost list is removed and its base is kept whole, own list
    // included. For a name or member the list and its parentheses flag are cleared.
    if (auto *idx = dynamic_cast<IndexExpr *>(e.get())) {
        ExprPtr base = std::move(idx->base);
        e = std::move(base);
        return;
    }
    if (auto *n = dynamic_cast<NameExpr *>(e.get())) {
        n->args.clear();
        n->hasParens = false;
    } else if (auto *m = dynamic_cast<MemberExpr *>(e.get())) {
        m->args.clear();
        m->hasParens = false;
    }
}

// Arguments of a call statement without parentheses.
ArgList Parser::argumentList()
{
    // Empty slots become Args without an expression, so "f a,,b" gives three Args.
    ArgList args;
    for (;;) {
        Arg a;
        if (!at(Tok::Comma) && !atStatementEnd()) {
            a.expr = expression();
            a.parenthesized = dynamic_cast<ParenExpr *>(a.expr.get()) != nullptr;
        }
        args.push_back(std::move(a));
        if (!accept(Tok::Comma))
            break;
    }
    // A lone empty slot means no arguments were written, so it becomes an empty list.
    if (args.size() == 1 && !args[0].expr)
        args.clear();
    return args;
}

// Preserve is matched by spelling. Each item needs a name and a parenthesized, comma-separated
// bound list, as in "ReDim Preserve a(5), b(2, 3)". Every name is also recorded in
// m_proc->redimNames.
StmtPtr Parser::redim()
{
    auto s = make<ReDimStmt>(next());
    if (atWord("preserve")) {
        next();
        s->preserve = true;
    }
    do {
        ReDimStmt::Item item;
        const Token &nameTok = peek();
        if (!at(Tok::Identifier))
            error(1010);
        auto name = make<NameExpr>(nameTok);
        name->name = next().text;
        m_proc->redimNames.push_back(name->name);
        expect(Tok::LParen, 1005);
        do
            item.bounds.push_back(expression());
        while (accept(Tok::Comma));
        expect(Tok::RParen, 1006);
        item.target = std::move(name);
        s->items.push_back(std::move(item));
    } while (accept(Tok::Comma));
    return s;
}

StmtPtr Parser::ifStatement()
{
    auto s = make<IfStmt>(next());
    IfStmt::Branch first;
    first.condition = expression();
    expectKw(Kw::Then, 1017);
    // Then followed directly by the line end or input end selects the block form, with ElseIf,
    // Else and the required End If.
    if (at(Tok::Newline) || at(Tok::End)) {
        block(first.body);
        s->branches.push_back(std::move(first));
        for (;;) {
            if (atKw(Kw::ElseIf)) {
                next();
                IfStmt::Branch b;
                b.condition = expression();
                expectKw(Kw::Then, 1017);
                block(b.body);
                s->branches.push_back(std::move(b));
            } else if (atKw(Kw::Else)) {
                next();
                s->hasElse = true;
                block(s->elseBody);
                break;
            } else {
                break;
            }
        }
        expectKw(Kw::End, 1014);
        expectKw(Kw::If, 1012);
        return s;
    }
    // Single-line form: statements up to the line end, an optional Else part.
    const bool outer = m_singleLine;
    m_singleLine = true;
    block(first.body);
    s->branches.push_back(std::move(first));
    if (acceptKw(Kw::Else)) {
        s->hasElse = true;
        block(s->elseBody);
    }
    // An optional "End If" after the single-line form is consumed.
    if (atKw(Kw::End) && peek(1).kind == Tok::Keyword && peek(1).keyword == Kw::If) {
        next();
        next();
    }
    m_singleLine = outer;
    return s;
}

StmtPtr Parser::selectStatement()
{
    auto s = make<SelectStmt>(next());
    expectKw(Kw::Case, 1021);
    s->subject = expression();
    endOfStatement();
    skipSeparators();
    // Each Case has comma-separated values or Else, with a body up to the next Case or End.
    // Further Cases after Case Else are still parsed.
    while (acceptKw(Kw::Case)) {
        SelectStmt::Case c;
        if (!acceptKw(Kw::Else)) {
            do
                c.values.push_back(expression());
            while (accept(Tok::Comma));
        }
        block(c.body);
        s->cases.push_back(std::move(c));
    }
    expectKw(Kw::End, 1014);
    expectKw(Kw::Select, 1022);
    return s;
}

ExprPtr Parser::loopVariable()
{
    if (!at(Tok::Identifier))
        error(1040);
    auto n = make<NameExpr>(peek());
    n->name = next().text;
    return n;
}

// The identifier after Next is consumed without checking that it names the loop variable.
void Parser::endNext()
{
    expectKw(Kw::Next, 1020);
    if (at(Tok::Identifier))
        next();
}

StmtPtr Parser::forStatement()
{
    const Token &start = next();
    // m_loops records the loop kinds that are open so exitStatement can check Exit For and Exit
    // Do. Each entry is pushed before the body and popped after Next. Step is matched by spelling.
    m_loops.push_back(Kw::For);
    if (acceptKw(Kw::Each)) {
        auto s = make<ForEachStmt>(start);
        s->variable = loopVariable();
        expectKw(Kw::In, 1046);
        s->collection = expression();
        block(s->body);
        endNext();
        m_loops.pop_back();
        return s;
    }
    auto s = make<ForStmt>(start);
    s->variable = loopVariable();
    expect(Tok::Equal, 1011);
    s->from = expression();
    expectKw(Kw::To, 1013);
    s->to = expression();
    if (atWord("step")) {
        next();
        s->step = expression();
    }
    block(s->body);
    endNext();
    m_loops.pop_back();
    return s;
}

StmtPtr Parser::doStatement()
{
    auto s = make<DoStmt>(next());
    m_loops.push_back(Kw::Do);
    // A condition may appear after Do or after Loop, but not both (1025). A condition after Loop
    // clears testFirst.
    if (atKw(Kw::While) || atKw(Kw::Until)) {
        s->until = next().keyword == Kw::Until;
        s->condition = expression();
    }
    block(s->body);
    expectKw(Kw::Loop, 1019);
    if (atKw(Kw::While) || atKw(Kw::Until)) {
        if (s->condition)
            error(1025);
        s->until = next().keyword == Kw::Until;
        s->testFirst = false;
        s->condition = expression();
    }
    m_loops.pop_back();
    return s;
}

StmtPtr Parser::whileStatement()
{
    auto s = make<DoStmt>(next());
    // Exit Do does not leave a While loop.
    m_loops.push_back(Kw::While);
    s->condition = expression();
    block(s->body);
    expectKw(Kw::Wend, 1018);
    m_loops.pop_back();
    return s;
}

StmtPtr Parser::withStatement()
{
    auto s = make<WithStmt>(next());
    s->object = expression();
    block(s->body);
    expectKw(Kw::End, 1014);
    expectKw(Kw::With, 1029);
    return s;
}

StmtPtr Parser::onError()
{
    auto s = make<OnErrorStmt>(next());
    // Only "On Error Resume Next" and "On Error GoTo 0" are accepted. A GoTo with a label or a
    // nonzero number reports 1002, and GoTo 0 leaves resumeNext unset. "error" and "resume" are
    // matched by spelling.
    if (!atWord("error"))
        error(1002);
    next();
    if (atWord("resume")) {
        next();
        expectKw(Kw::Next, 1020);
        s->resumeNext = true;
    } else if (acceptKw(Kw::GoTo)) {
        if (!at(Tok::Number) || peek().value.toDouble() != 0)
            error(1002);
        next();
    } else {
        error(1002);
    }
    return s;
}

StmtPtr Parser::exitStatement()
{
    auto s = make<ExitStmt>(next());
    const Token &what = peek();
    const ProcKind kind = m_proc->kind;
    // Exit Do and Exit For search every entry in m_loops, not only the innermost. So "For ... Do
    // ... Exit For" is accepted, while Exit Do inside a While with no Do around it reports 1039.
    if (acceptKw(Kw::Do)) {
        if (std::find(m_loops.begin(), m_loops.end(), Kw::Do) == m_loops.end())
            throwCompileError(1039, what.line, what.column);
        s->flow = Flow::ExitDo;
    } else if (acceptKw(Kw::For)) {
        if (std::find(m_loops.begin(), m_loops.end(), Kw::For) == m_loops.end())
            throwCompileError(1039, what.line, what.column);
        s->flow = Flow::ExitFor;
    } else if (acceptKw(Kw::Sub)) {
        if (kind != ProcKind::Sub)
            throwCompileError(1039, what.line, what.column);
    } else if (acceptKw(Kw::Function)) {
        if (kind != ProcKind::Function)
            throwCompileError(1039, what.line, what.column);
    } else if (atWord("property")) {
        next();
        if (kind != ProcKind::PropertyGet && kind != ProcKind::PropertyLet && kind != ProcKind::PropertySet)
            throwCompileError(1039, what.line, what.column);
    } else {
        error(1039);
    }
    return s;
}

} // namespace vbs::parsing
