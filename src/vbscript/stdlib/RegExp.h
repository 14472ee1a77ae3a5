#pragma once

// The RegExp object (VBScript 5.5) and its Matches, Match and SubMatches,
// on QRegularExpression. Patterns are JScript's syntax; translatePattern
// turns the parts where PCRE differs into their PCRE form.

#include "vbscript/Object.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace vbs {

// The PCRE form of a JScript pattern; nullopt when the pattern is malformed
// in a way only the translation sees (a trailing backslash).
std::optional<QString> translatePattern(const QString &pattern, bool multiline);

class RegExp : public Object {
public:
    QString typeName() const override { return QStringLiteral("IRegExp2"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;

private:
    const QRegularExpression &compiled();
    Variant execute(const QString &subject);
    QString replace(const QString &subject, const Variant &replacement);

    QString m_pattern;
    bool m_ignoreCase = false;
    bool m_global = false;
    bool m_multiline = false;
    bool m_dirty = true;
    QRegularExpression m_regex;
};

// One match: Value (the default member), FirstIndex, Length, SubMatches.
class Match : public Object {
public:
    Match(const QRegularExpressionMatch &match, int groups);
    QString typeName() const override { return QStringLiteral("IMatch2"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;

private:
    QString m_value;
    std::int32_t m_index;
    std::shared_ptr<Object> m_subMatches;
};

// A read-only list with Count and Item (the default member), walked by For
// Each: the Matches collection and a match's SubMatches.
class ItemList : public Object {
public:
    ItemList(QString typeName, std::vector<Variant> items)
        : m_typeName(std::move(typeName)), m_items(std::move(items))
    {
    }
    QString typeName() const override { return m_typeName; }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;
    bool enumerate(std::vector<Variant> &items) override;

private:
    QString m_typeName;
    std::vector<Variant> m_items;
};

} // namespace vbs
