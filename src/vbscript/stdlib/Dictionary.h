#pragma once

// Scripting.Dictionary: keys and items in the order they were added. Keys
// compare by VBScript's rules: numbers of any subtype by value, strings
// (with CompareMode vbTextCompare ignoring case) apart from numbers, objects
// by identity.

#include "vbscript/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vbs {

class Dictionary : public Object {
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;
    int memberId(const QString &name) const override;
    Variant invokeMember(int id, std::span<Variant> args, InvokeKind kind) override;
    bool enumerate(std::vector<Variant> &items) override;

private:
    struct Entry {
        Variant key;
        Variant item;
        QString folded; // the key's text case-folded, in text compare mode
        std::uint64_t hash = 0;
        std::uint8_t keyClass = 0; // what the key compares as: only keys of one class can be equal
        bool alive = true;
    };
    // A key as looked up: its hash, computed once, and its folded text.
    struct Probe {
        const Variant *key;
        std::uint64_t hash;
        QString folded;
        std::uint8_t keyClass;
    };
    // One place of the open-addressed index: the entry and the low half of
    // its hash, so a probe reads no entry whose hash differs.
    struct Slot {
        std::uint32_t hash;
        std::int32_t entry; // Free or Removed when no entry is here
    };
    static constexpr std::int32_t Free = -1;
    static constexpr std::int32_t Removed = -2;

    Probe probeOf(const Variant &key) const;
    bool matches(const Entry &e, const Probe &p) const;
    // The entry of key, or -1; *slot gets the place it has or would take.
    std::ptrdiff_t find(const Probe &p, std::size_t *slot = nullptr) const;
    std::ptrdiff_t find(const Variant &key) const { return find(probeOf(key)); }
    std::size_t insert(Probe &&p, Variant item);
    void remove(std::size_t index);
    void rebuild(std::size_t capacity);
    void clear();

    Variant item(std::span<Variant> args, InvokeKind kind);
    Variant keysOrItems(bool keys) const;

    std::vector<Entry> m_entries; // in order of addition; removed ones are holes until compacted
    std::vector<Slot> m_slots; // a power of two long, or empty
    std::size_t m_count = 0; // live entries
    std::size_t m_filled = 0; // slots that are not Free (Removed ones included)
    bool m_textCompare = false;
};

} // namespace vbs
