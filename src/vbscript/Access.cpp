#include "vbscript/Access.h"

#include "vbscript/Object.h"
#include "vbscript/ScriptError.h"

namespace vbs {

void unfixArray(Variant &value)
{
    if (value.isArray() && value.arrayValue()->fixedSize)
        value = Variant::fromArray(value.arrayValue()->clone());
}

Variant letValue(Variant value)
{
    if (value.isObject())
        return value.defaultValue();
    unfixArray(value);
    return value;
}

Variant setValue(Variant value)
{
    if (!value.isObject())
        throwError(ErrObjectRequired);
    return value;
}

VbArray &uniqueArray(Variant &v)
{
    std::shared_ptr<VbArray> &array = v.arrayRef();
    if (array.use_count() > 1 + array->locks) {
        std::shared_ptr<VbArray> copy = array->clone();
        copy->fixedSize = array->fixedSize;
        array = std::move(copy);
    }
    return *array;
}

namespace {

std::vector<std::int32_t> indexNumbers(const std::vector<Variant> &indices)
{
    std::vector<std::int32_t> numbers;
    numbers.reserve(indices.size());
    for (const Variant &i : indices)
        numbers.push_back(i.toLong());
    return numbers;
}

} // namespace

Variant indexValue(const Variant &base, std::vector<Variant> &indices)
{
    if (base.isArray()) {
        if (indices.size() == 1) {
            const std::int32_t i = indices[0].toLong();
            return base.arrayValue()->at(&i, 1);
        }
        const std::vector<std::int32_t> numbers = indexNumbers(indices);
        return base.arrayValue()->at(numbers.data(), int(numbers.size()));
    }
    if (base.isObject()) {
        if (!base.objectValue())
            throwError(ErrObjectNotSet);
        return base.objectValue()->invoke(QString(), indices, InvokeKind::Get);
    }
    throwError(ErrTypeMismatch);
}

Variant &arrayElement(Variant &v, const std::vector<Variant> &indices)
{
    VbArray &array = uniqueArray(v);
    if (indices.size() == 1) {
        const std::int32_t i = indices[0].toLong();
        return array.at(&i, 1);
    }
    const std::vector<std::int32_t> numbers = indexNumbers(indices);
    return array.at(numbers.data(), int(numbers.size()));
}

void storeIndexed(Variant &target, std::vector<Variant> &indices, Variant value, bool isSet)
{
    if (target.isArray()) {
        Variant stored = isSet ? setValue(std::move(value)) : letValue(std::move(value));
        Variant &element = arrayElement(target, indices);
        Variant old(std::move(element));
        element = std::move(stored);
        return;
    }
    if (target.isObject()) {
        const std::shared_ptr<Object> object = target.objectValue();
        if (!object)
            throwError(ErrObjectNotSet);
        indices.push_back(std::move(value));
        object->invoke(QString(), indices, isSet ? InvokeKind::Set : InvokeKind::Let);
        return;
    }
    throwError(ErrTypeMismatch);
}

std::shared_ptr<VbArray> newArray(const std::vector<std::int32_t> &upperBounds, std::size_t maxItems)
{
    auto array = std::make_shared<VbArray>();
    std::size_t total = 1;
    for (std::int32_t ub : upperBounds) {
        if (ub < -1)
            throwError(ErrSubscript);
        const std::size_t count = std::size_t(std::int64_t(ub) + 1);
        array->bounds.push_back({ 0, std::int32_t(count) });
        if (count && total > maxItems / count)
            throwError(ErrOutOfMemory);
        total *= count;
    }
    if (total > maxItems)
        throwError(ErrOutOfMemory);
    array->items.resize(total);
    return array;
}

} // namespace vbs
