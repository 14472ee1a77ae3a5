#pragma once

#include <QObject>
#include <QString>

// Lists a script reaches through the object bridge with the members of a
// string list or a collection. A published property returns one of these
// (as a QObject) and the bridge wraps it in the matching list wrapper.
namespace Macros {

// Indices from 0. Callers check the indices (0 <= index < count; insert up
// to count) before they call.
class ScriptStrings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int count() const = 0;
    virtual QString string(int index) const = 0;
    virtual void setString(int index, const QString &text) = 0;
    virtual void insert(int index, const QString &text) = 0;
    virtual void remove(int index) = 0;
    virtual void clear() = 0;
    // The lines joined by line breaks, and its reverse.
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// A list of objects; items come back wrapped.
class ScriptCollection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int count() const = 0;
    virtual QObject *item(int index) const = 0;
    // The class name of the items.
    virtual QString itemClass() const = 0;
    // A new item at the end, or none when the list takes no new items.
    virtual QObject *add() { return nullptr; }
    // False when the list cannot be emptied by a script.
    virtual bool clear() { return false; }
};

} // namespace Macros
