#pragma once

// The objects the interpreter itself provides: instances of script
// classes, the Err object and the function references GetRef returns.

#include "vbscript/Runtime.h"

namespace vbs {

class ClassInstance final : public Object {
public:
    // A new instance with its fields set up and Class_Initialize run.
    // Class_Terminate runs when the last reference goes.
    static std::shared_ptr<ClassInstance> create(const std::shared_ptr<ClassDef> &def, Interpreter &ip);

    ~ClassInstance() override;
    QString typeName() const override { return m_def->name; }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;

    const ClassDef &def() const { return *m_def; }
    std::vector<Variant> &fields() { return m_fields; }
    // At the engine's end: drops the fields of every instance still alive,
    // which frees reference cycles (a.Other = b: b.Other = a).
    static void releaseAll(Interpreter &ip);
    // The live interpreter, or throws when the engine was reset since the
    // object was made.
    Interpreter &interpreter() const;

private:
    explicit ClassInstance(std::shared_ptr<ClassDef> def) : m_def(std::move(def)) { }
    struct TerminateDeleter {
        void operator()(ClassInstance *instance) const;
    };

    std::shared_ptr<ClassDef> m_def;
    std::vector<Variant> m_fields;
    Interpreter *m_registry = nullptr; // lists this instance in its instances
};

class ErrObject final : public Object {
public:
    QString typeName() const override { return QStringLiteral("ErrObject"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;

    void set(const ScriptError &e);
    void clear();
    std::int32_t number() const { return m_number; }

private:
    std::int32_t m_number = 0;
    QString m_description;
    QString m_source;
    QString m_helpFile;
    std::int32_t m_helpContext = 0;
};

// GetRef's result: calling its default member calls the procedure.
class ProcedureRef final : public Object {
public:
    ProcedureRef(std::shared_ptr<Procedure> procedure, std::weak_ptr<Module> module)
        : m_procedure(std::move(procedure)), m_module(std::move(module))
    {
    }
    QString typeName() const override { return QStringLiteral("Object"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;
    const Procedure &procedure() const { return *m_procedure; }

private:
    std::shared_ptr<Procedure> m_procedure;
    std::weak_ptr<Module> m_module;
};

// What Me is outside a class: the script's global object, whose members
// are the module's variables, constants and procedures.
class GlobalObject final : public Object {
public:
    explicit GlobalObject(std::weak_ptr<Module> module) : m_module(std::move(module)) { }
    QString typeName() const override { return QStringLiteral("Object"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;
    bool hasMember(const QString &name) const override;

private:
    std::weak_ptr<Module> m_module;
};

// The array a fixed-size Dim declares (all Empty), or an undimensioned
// dynamic array for "Dim a()".
Variant makeDeclaredArray(const DimDecl &decl);

} // namespace vbs
