/*
 * Implements the objects script code reaches through Object::invoke: script class instances, Err,
 * GetRef references and a module's global object. invoke receives the member name, an argument
 * vector and an InvokeKind; for Let and Set the value is the last argument and any arguments
 * before it are indexes. Class instances are made with a deleter that runs Class_Terminate and are
 * registered in the interpreter's instances set, which lets shutdown strip the fields of instances
 * still alive. Class instances, GetRef references and global objects refuse calls with
 * ErrNoSuchMember once their module is gone or the interpreter is closing.
 */
#include "vbscript/ScriptObjects.h"

#include "vbscript/Access.h"

namespace vbs {

Variant makeDeclaredArray(const DimDecl &decl)
{
    auto array = std::make_shared<VbArray>();
    // With no bounds the array stays empty and resizable.
    if (!decl.bounds.empty()) {
        std::size_t total = 1;
        for (std::int32_t ub : decl.bounds) {
            // Each upper bound ub gives ub + 1 elements. Example: bounds 2 and 3 give 3 * 4 = 12
            // items.
            array->bounds.push_back({ 0, ub + 1 });
            total *= std::size_t(ub) + 1;
            // The total is checked after each dimension, so an oversized array fails before
            // anything is allocated.
            if (total > (std::size_t(1) << 28))
                throwError(ErrOutOfMemory);
        }
        array->items.resize(total);
        array->fixedSize = true;
    }
    return Variant::fromArray(std::move(array));
}

// ---- class instances

std::shared_ptr<ClassInstance> ClassInstance::create(const std::shared_ptr<ClassDef> &def, Interpreter &ip)
{
    // The deleter runs Class_Terminate; m_registry lets the destructor remove the instance from
    // the set.
    std::shared_ptr<ClassInstance> instance(new ClassInstance(def), TerminateDeleter {});
    instance->m_registry = &ip;
    ip.instances.insert(instance.get());
    // Fields start Empty except those declared as fixed arrays.
    instance->m_fields.resize(def->fields.size());
    for (std::size_t i = 0; i < def->fields.size(); ++i)
        if (def->fields[i].isArray)
            instance->m_fields[i] = makeDeclaredArray(def->fields[i]);
    // Initialize runs only after registration and field setup. If it throws, the instance is
    // released here and its deleter runs as for any other release.
    if (def->initialize) {
        std::vector<Variant> none;
        ip.call(*def->initialize, instance.get(), none);
    }
    return instance;
}

ClassInstance::~ClassInstance()
{
    // m_registry is null after releaseAll, so an instance outliving the cleared set does not touch
    // it.
    if (m_registry)
        m_registry->instances.erase(this);
    releaseIteratively(m_fields);
}

void ClassInstance::releaseAll(Interpreter &ip)
{
    // Registries are cleared and weak references collected before any field is released, so
    // destructors run during the loop never modify the set being walked. Instances destroyed by
    // earlier releases fail to lock and are skipped.
    std::vector<std::weak_ptr<Object>> alive;
    alive.reserve(ip.instances.size());
    for (ClassInstance *instance : ip.instances) {
        instance->m_registry = nullptr;
        alive.push_back(instance->weak_from_this());
    }
    ip.instances.clear();
    for (const std::weak_ptr<Object> &w : alive) {
        std::vector<Variant> fields;
        if (const std::shared_ptr<Object> object = w.lock())
            fields.swap(static_cast<ClassInstance *>(object.get())->m_fields);
        releaseIteratively(fields);
    }
}

void ClassInstance::TerminateDeleter::operator()(ClassInstance *instance) const
{
    const Procedure *terminate = instance->m_def->terminate;
    const std::shared_ptr<Module> module = terminate ? instance->m_def->module.lock() : nullptr;
    // With no Class_Terminate, no module, or a closing interpreter, the instance is deleted
    // without running script code.
    if (!module || module->interpreter->closing) {
        delete instance;
        return;
    }
    // Owned again while Class_Terminate runs, so Me works; deleted for good
    // when that last reference goes.
    std::shared_ptr<ClassInstance> self(instance, [](ClassInstance *p) { delete p; });
    try {
        std::vector<Variant> none;
        module->interpreter->call(*terminate, instance, none);
    } catch (...) {
        // Errors in Class_Terminate have nowhere to go.
    }
}

Interpreter &ClassInstance::interpreter() const
{
    const std::shared_ptr<Module> module = m_def->module.lock();
    if (!module || module->interpreter->closing)
        throwError(ErrNoSuchMember);
    return *module->interpreter;
}

Variant ClassInstance::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    Interpreter &ip = interpreter();
    const ClassMember *m = m_def->find(name);
    // Code in any procedure of the same class may reach private members of this instance.
    const bool inside = ip.current && ip.current->proc && ip.current->proc->owner == m_def.get();
    if (!m || (!m->isPublic && !inside))
        throwError(ErrNoSuchMember);
    const bool assigning = kind == InvokeKind::Let || kind == InvokeKind::Set;
    switch (m->kind) {
    case ClassMember::Field: {
        Variant &field = m_fields[std::size_t(m->field)];
        if (assigning) {
            // The value comes off the end; whatever remains are indexes into the field.
            Variant value = std::move(args.back());
            args.pop_back();
            if (args.empty()) {
                field = kind == InvokeKind::Set ? setValue(std::move(value)) : letValue(std::move(value));
                return Variant();
            }
            storeIndexed(field, args, std::move(value), kind == InvokeKind::Set);
            return Variant();
        }
        if (args.empty())
            return field;
        return indexValue(field, args);
    }
    case ClassMember::Method:
        if (assigning)
            throwError(ErrWrongArgCount);
        // A parameterless method called with arguments is run with none, and its result is then
        // indexed. Example: obj.Items(2), where Items returns an array.
        if (args.size() != m->method->params.size() && m->method->params.empty()) {
            std::vector<Variant> none;
            Variant result = ip.call(*m->method, this, none);
            return indexValue(result, args);
        }
        return ip.call(*m->method, this, args);
    case ClassMember::Property:
        if (kind == InvokeKind::Let) {
            if (!m->let)
                throwError(ErrNoSuchMember);
            // The value is converted in place and passed as the Property Let's last parameter.
            args.back() = letValue(std::move(args.back()));
            return ip.call(*m->let, this, args);
        }
        if (kind == InvokeKind::Set) {
            if (!m->set)
                throwError(ErrNoSuchMember);
            args.back() = setValue(std::move(args.back()));
            return ip.call(*m->set, this, args);
        }
        if (!m->get)
            throwError(ErrNoSuchMember);
        // Same rule as for methods: a parameterless Get with arguments has its result indexed.
        if (args.size() != m->get->params.size() && m->get->params.empty()) {
            std::vector<Variant> none;
            Variant result = ip.call(*m->get, this, none);
            return indexValue(result, args);
        }
        return ip.call(*m->get, this, args);
    }
    throwError(ErrNoSuchMember);
}

// ---- Err

void ErrObject::set(const ScriptError &e)
{
    // Help fields are cleared; Raise sets them again afterwards.
    m_number = e.number;
    m_description = e.description;
    m_source = e.source;
    m_helpFile.clear();
    m_helpContext = 0;
}

void ErrObject::clear()
{
    m_number = 0;
    m_description.clear();
    m_source.clear();
    m_helpFile.clear();
    m_helpContext = 0;
}

namespace {

bool given(const std::vector<Variant> &args, std::size_t i)
{
    // An argument of type vbError counts as omitted, which covers missingArgument's value and any
    // error value passed explicitly.
    return i < args.size() && args[i].type() != vbError;
}

} // namespace

Variant ErrObject::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    const bool assigning = kind == InvokeKind::Let || kind == InvokeKind::Set;
    const auto is
        = [&](const char *word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    // An empty name is the default member, Number.
    if (name.isEmpty() || is("number")) {
        if (assigning) {
            m_number = args.back().toLong();
            return Variant();
        }
        return Variant::fromLong(m_number);
    }
    if (is("description") || is("source") || is("helpfile")) {
        QString &text = is("description") ? m_description : is("source") ? m_source
                                                                         : m_helpFile;
        if (assigning) {
            text = args.back().toString();
            return Variant();
        }
        return Variant(text);
    }
    if (is("helpcontext")) {
        if (assigning) {
            m_helpContext = args.back().toLong();
            return Variant();
        }
        return Variant::fromLong(m_helpContext);
    }
    // Only the properties above accept assignment.
    if (assigning)
        throwError(ErrNoSuchMember);
    if (is("clear")) {
        if (!args.empty())
            throwError(ErrWrongArgCount);
        clear();
        return Variant();
    }
    if (is("raise")) {
        // Raise takes one to five arguments: number, source, description, help file and help
        // context.
        if (args.empty() || args.size() > 5)
            throwError(ErrWrongArgCount);
        const std::int32_t number = args[0].toLong();
        if (number == 0)
            throwError(ErrInvalidCall);
        ScriptError e;
        e.number = number;
        // Omitted arguments fall back to the runtime source and the number's standard text.
        e.source = given(args, 1) ? args[1].toString() : runtimeErrorSource();
        e.description = given(args, 2) ? args[2].toString() : standardErrorText(number);
        set(e);
        if (given(args, 3))
            m_helpFile = args[3].toString();
        if (given(args, 4))
            m_helpContext = args[4].toLong();
        // Err is filled before the throw, so it already holds the values when the error is caught.
        throw e;
    }
    throwError(ErrNoSuchMember);
}

// ---- GetRef

Variant ProcedureRef::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    // Only the default call is allowed; any member name or assignment is refused.
    if (!name.isEmpty() || kind == InvokeKind::Let || kind == InvokeKind::Set)
        throwError(ErrNoSuchMember);
    const std::shared_ptr<Module> module = m_module.lock();
    if (!module || module->interpreter->closing)
        throwError(ErrNoSuchMember);
    return module->interpreter->call(*m_procedure, nullptr, args);
}

// Only this module's symbols count here, unlike invoke, which also looks in the global module.
bool GlobalObject::hasMember(const QString &name) const
{
    const std::shared_ptr<Module> module = m_module.lock();
    const GlobalSymbol *s = module ? module->find(name) : nullptr;
    return s && s->kind != GlobalSymbol::Unknown && s->kind != GlobalSymbol::Class;
}

Variant GlobalObject::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    const std::shared_ptr<Module> module = m_module.lock();
    if (!module || module->interpreter->closing)
        throwError(ErrNoSuchMember);
    GlobalSymbol *s = module->find(name);
    // A named module falls back to the global module's symbols.
    if (!s && module->global != module.get())
        s = module->global->find(name);
    if (!s)
        throwError(ErrNoSuchMember);
    switch (s->kind) {
    case GlobalSymbol::Variable:
    case GlobalSymbol::Constant:
        if (kind == InvokeKind::Let || kind == InvokeKind::Set) {
            if (s->kind == GlobalSymbol::Constant)
                throwError(ErrIllegalAssignment);
            Variant value = std::move(args.back());
            args.pop_back();
            const bool isSet = kind == InvokeKind::Set;
            // The value is converted first; with indexes it is stored into an element of the
            // variable.
            Variant stored = isSet ? setValue(std::move(value)) : letValue(std::move(value));
            if (args.empty())
                s->value = std::move(stored);
            else
                storeIndexed(s->value, args, std::move(stored), isSet);
            return Variant();
        }
        if (args.empty())
            return s->value;
        return indexValue(s->value, args);
    case GlobalSymbol::Procedure:
        if (kind == InvokeKind::Let || kind == InvokeKind::Set)
            throwError(ErrNoSuchMember);
        // Arguments pass to the procedure and may be changed in place where it declares ByRef.
        return module->interpreter->call(*s->procedure, nullptr, args);
    default:
        // Class and Unknown symbols are not reachable as members.
        throwError(ErrNoSuchMember);
    }
}

} // namespace vbs
