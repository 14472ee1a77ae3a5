#pragma once

// The syntax tree the parser builds and the interpreter runs. The resolver
// binds every name once, after a unit is parsed, so running a node looks
// nothing up by name in the common cases (locals, globals, class fields,
// procedures, built-in functions).

#include "vbscript/Variant.h"

#include <QString>

#include <memory>
#include <typeinfo>
#include <vector>

namespace vbs {

struct Frame;
class Object;
struct Procedure;
struct ClassDef;
struct GlobalSymbol;
struct BuiltinInfo;
struct ClassMember;
class ClassInstance;
class Resolver;

enum class Flow : std::uint8_t { Normal,
    ExitDo,
    ExitFor,
    ExitProc };

// The arrays whose elements are passed ByRef during one call: locked so
// ReDim and Erase refuse them, and kept alive while the callee runs.
struct RefKeep {
    std::vector<std::shared_ptr<VbArray>> arrays;
    RefKeep() = default;
    RefKeep(const RefKeep &) = delete;
    RefKeep &operator=(const RefKeep &) = delete;
    ~RefKeep()
    {
        for (auto &a : arrays)
            --a->locks;
    }
};

struct Expr {
    int line = 0;
    int column = 0;
    virtual ~Expr() = default;
    virtual Variant eval(Frame &f) const = 0;
    // The storage of a variable or array element, for ByRef and loop
    // variables; nullptr when the expression is a value.
    virtual Variant *reference(Frame &f, RefKeep &keep) const
    {
        (void)f, (void)keep;
        return nullptr;
    }
    // Let (isSet false) or Set assignment.
    virtual void assign(Frame &f, Variant value, bool isSet) const;
    // Used as a statement (a call).
    virtual void callStatement(Frame &f) const;
    virtual void resolve(Resolver &r) = 0;
    // Whether running the expression can run script code or change
    // variables other than through its result.
    virtual bool isPure() const { return false; }
    // The stored value a plain variable or literal reads as, without a
    // copy; nullptr when the value must be computed (then use eval).
    virtual const Variant *peek(Frame &f) const
    {
        (void)f;
        return nullptr;
    }
};
using ExprPtr = std::unique_ptr<Expr>;

// One argument at a call site: expr is null for an omitted argument.
struct Arg {
    ExprPtr expr;
    bool parenthesized = false; // "(x)": passed ByVal even to a ByRef parameter
};
using ArgList = std::vector<Arg>;

struct LiteralExpr final : Expr {
    Variant value;
    explicit LiteralExpr(Variant v) : value(std::move(v)) { }
    Variant eval(Frame &) const override { return value; }
    void resolve(Resolver &) override { }
    bool isPure() const override { return true; }
    const Variant *peek(Frame &) const override { return &value; }
};

// A parenthesized expression: a value, never a reference.
struct ParenExpr final : Expr {
    ExprPtr inner;
    Variant eval(Frame &f) const override { return inner->eval(f); }
    void resolve(Resolver &r) override;
    bool isPure() const override { return inner->isPure(); }
};

enum class NameKind : std::uint8_t {
    Unresolved,
    Local, // slot in the frame
    Global, // a module's variable or constant
    Field, // a field of Me
    Procedure, // a module's Sub or Function
    Method, // a Sub, Function or Property of Me's class
    Builtin, // a standard function
    Special, // Eval, Execute, GetRef, MsgBox, ...
    Constant, // a vb... constant
    NamedItem, // an object the host added by name
    Err, // the Err object
    Pointer, // fixed storage (code run by Execute inside a procedure)
    Dynamic, // not known when compiled: looked up when run
};

enum class SpecialFn : std::uint8_t {
    Eval,
    Execute,
    ExecuteGlobal,
    GetRef,
    MsgBox,
    InputBox,
    CreateObject,
    GetObject,
    Randomize,
};

// A bare name, with or without arguments: a variable, an array element, a
// call of a procedure or built-in function.
struct NameExpr final : Expr {
    QString name;
    QString key; // lower case
    ArgList args;
    bool hasParens = false;

    NameKind kind = NameKind::Unresolved;
    SpecialFn special = SpecialFn::Eval;
    int slot = -1; // Local, Field, NamedItem; Dynamic: the implicit local (or -1)
    int memberIndex = -1; // Method
    GlobalSymbol *symbol = nullptr; // Global, Procedure, Dynamic (own module)
    GlobalSymbol *globalSymbol = nullptr; // Dynamic: the same name in the global module
    const BuiltinInfo *builtin = nullptr;
    Variant *pointer = nullptr;
    Variant constant;
    bool optionExplicit = false;

    Variant eval(Frame &f) const override;
    Variant *reference(Frame &f, RefKeep &keep) const override;
    void assign(Frame &f, Variant value, bool isSet) const override;
    void callStatement(Frame &f) const override;
    void resolve(Resolver &r) override;
    bool isPure() const override;
    const Variant *peek(Frame &f) const override;

    // The variable's storage (no arguments considered); nullptr when the
    // name is not a variable.
    Variant *variable(Frame &f) const;

private:
    // What a Dynamic name is when it runs.
    struct Target {
        Variant *variable = nullptr;
        const Variant *constant = nullptr;
        GlobalSymbol *procedure = nullptr;
        Object *owner = nullptr; // a named item whose members are global
        Variant item; // a named item
    };
    Target lookup(Frame &f) const;
    Variant callProcedure(Frame &f, const Procedure &p, Object *me) const;
    Variant callMethod(Frame &f, bool asStatement) const;
    Variant callBuiltin(Frame &f) const;
    Variant callSpecial(Frame &f) const;
    Variant readValue(Frame &f, const Variant &value) const;
    void callValue(Frame &f, const Variant &value) const;
    void assignTo(Frame &f, Variant &storage, Variant value, bool isSet) const;
};

// obj.name(args) or .name(args) inside With.
struct MemberExpr final : Expr {
    ExprPtr object; // null: the innermost With object
    int withSlot = -1;
    QString name;
    ArgList args;
    bool hasParens = false;

    Variant eval(Frame &f) const override;
    void assign(Frame &f, Variant value, bool isSet) const override;
    void callStatement(Frame &f) const override;
    void resolve(Resolver &r) override;

private:
    Variant target(Frame &f) const;
    const ClassMember *member(Frame &f, const ClassInstance &instance) const;
    // The object's number for the member (Object::memberId), or -1.
    int memberId(const Object &object) const;
    mutable const ClassDef *m_cachedClass = nullptr;
    mutable int m_cachedMember = -1;
    mutable const std::type_info *m_idType = nullptr; // the class m_id belongs to
    mutable int m_id = -1;
};

// expr(args) where expr is not a bare name or member: f(1)(2), (x)(0).
struct IndexExpr final : Expr {
    ExprPtr base;
    ArgList args;
    Variant eval(Frame &f) const override;
    Variant *reference(Frame &f, RefKeep &keep) const override;
    void assign(Frame &f, Variant value, bool isSet) const override;
    void callStatement(Frame &f) const override;
    void resolve(Resolver &r) override;
};

enum class UnaryOp : std::uint8_t { Negate,
    Plus,
    Not };

struct UnaryExpr final : Expr {
    UnaryOp op = UnaryOp::Negate;
    ExprPtr operand;
    Variant eval(Frame &f) const override;
    void resolve(Resolver &r) override;
    bool isPure() const override { return operand->isPure(); }
};

enum class BinaryOp : std::uint8_t {
    Pow,
    Mul,
    Div,
    IntDiv,
    Mod,
    Add,
    Sub,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};

struct BinaryExpr final : Expr {
    BinaryOp op = BinaryOp::Add;
    ExprPtr lhs, rhs;
    // For comparisons: a literal on one side converts the other side to its type.
    std::uint8_t literalSide = 0; // 0 none, 1 lhs, 2 rhs
    // The right side cannot change the left one's variable, so the left
    // operand may be read in place instead of copied.
    bool rhsPure = false;
    Variant eval(Frame &f) const override;
    void resolve(Resolver &r) override;
    bool isPure() const override { return lhs->isPure() && rhs->isPure(); }
};

struct NewExpr final : Expr {
    QString className;
    GlobalSymbol *symbol = nullptr;
    GlobalSymbol *globalSymbol = nullptr;
    Variant eval(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct MeExpr final : Expr {
    Variant eval(Frame &f) const override;
    void resolve(Resolver &r) override;
};

// ---- statements

struct Stmt {
    int line = 0;
    int column = 0;
    virtual ~Stmt() = default;
    virtual Flow exec(Frame &f) const = 0;
    virtual void resolve(Resolver &r) = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;

// A statement list. Running it counts steps, stamps errors with the
// statement's position and applies On Error Resume Next.
struct Block {
    std::vector<StmtPtr> statements;
    Flow exec(Frame &f) const;
    void resolve(Resolver &r);
};

struct CallStmt final : Stmt {
    ExprPtr call;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct AssignStmt final : Stmt {
    ExprPtr target;
    ExprPtr value;
    bool isSet = false;
    // target = target & value on a plain variable: appended in place.
    const Expr *appendValue = nullptr;
    // A local or global variable without arguments: stored into directly.
    const NameExpr *plainTarget = nullptr;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct IfStmt final : Stmt {
    struct Branch {
        ExprPtr condition;
        Block body;
    };
    std::vector<Branch> branches;
    Block elseBody;
    bool hasElse = false;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct SelectStmt final : Stmt {
    struct Case {
        std::vector<ExprPtr> values; // empty: Case Else
        std::vector<bool> literal; // per value: a number or string literal
        Block body;
    };
    ExprPtr subject;
    std::vector<Case> cases;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct ForStmt final : Stmt {
    ExprPtr variable;
    ExprPtr from, to, step;
    Block body;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct ForEachStmt final : Stmt {
    ExprPtr variable;
    ExprPtr collection;
    Block body;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct DoStmt final : Stmt {
    ExprPtr condition; // null: no condition
    bool testFirst = true;
    bool until = false;
    Block body;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct WithStmt final : Stmt {
    ExprPtr object;
    int slot = -1;
    Block body;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct ReDimStmt final : Stmt {
    struct Item {
        ExprPtr target; // a NameExpr or MemberExpr without arguments
        std::vector<ExprPtr> bounds;
    };
    bool preserve = false;
    std::vector<Item> items;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct EraseStmt final : Stmt {
    ExprPtr target;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

struct OnErrorStmt final : Stmt {
    bool resumeNext = false;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &) override { }
};

struct ExitStmt final : Stmt {
    Flow flow = Flow::ExitProc;
    Flow exec(Frame &) const override { return flow; }
    void resolve(Resolver &) override { }
};

struct RandomizeStmt final : Stmt {
    ExprPtr seed;
    Flow exec(Frame &f) const override;
    void resolve(Resolver &r) override;
};

// ---- declarations

struct DimDecl {
    QString name;
    bool isArray = false; // declared with parentheses
    std::vector<std::int32_t> bounds; // upper bounds; empty with isArray: a dynamic array
    bool isPublic = true;
    int line = 0;
    int column = 0;
};

struct ConstDecl {
    QString name;
    Variant value;
    bool isPublic = true;
    int line = 0;
    int column = 0;
};

struct Param {
    QString name;
    bool byVal = false;
    bool isArray = false;
};

enum class ProcKind : std::uint8_t { Sub,
    Function,
    PropertyGet,
    PropertyLet,
    PropertySet,
    TopLevel };

} // namespace vbs
