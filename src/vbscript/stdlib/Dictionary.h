#pragma once

// Scripting.Dictionary: keys and items in the order they were added. Keys
// compare by VBScript's rules: numbers of any subtype by value, strings
// (with CompareMode vbTextCompare ignoring case) apart from numbers, objects
// by identity.

#include "vbscript/Object.h"

#include <QHash>
#include <QString>

#include <vector>

namespace vbs {

class Dictionary : public Object {
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;
    bool enumerate(std::vector<Variant> &items) override;

    struct Key {
        enum class Kind : std::uint8_t { Empty,
            Null,
            Number,
            Boolean,
            Date,
            String,
            Object };
        Kind kind = Kind::Empty;
        double number = 0;
        QString text;
        const void *pointer = nullptr;
        // Computed once by keyOf: the table asks for it again on every probe.
        std::size_t hash = 0;
        bool operator==(const Key &other) const;
        friend std::size_t qHash(const Key &key, std::size_t seed = 0) noexcept { return key.hash ^ seed; }
    };

private:
    struct Entry {
        Variant key;
        Variant item;
        bool alive = true;
    };

    Key keyOf(const Variant &key) const;
    // The entry of key, or -1.
    std::ptrdiff_t find(const Variant &key) const;
    std::size_t insert(const Variant &key, Variant item);
    void remove(std::size_t index);
    void compact();

    Variant item(std::vector<Variant> &args, InvokeKind kind);
    Variant keysOrItems(bool keys) const;

    std::vector<Entry> m_entries;
    // QHash probes a compact table where a node map chases a pointer per
    // key: lookups dominate scripts that use a dictionary.
    QHash<Key, std::size_t> m_index;
    std::size_t m_count = 0;
    bool m_textCompare = false;
};

} // namespace vbs
