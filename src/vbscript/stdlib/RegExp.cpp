/*
 * Implements the RegExp object's members on QRegularExpression, plus the Match and ItemList
 * objects that carry its results. Setting Pattern, IgnoreCase or Multiline marks the object dirty,
 * and compiled() translates the pattern with translatePattern and rebuilds the regex only when
 * that mark is set, so Test, Execute and Replace always see the current settings. Global picks one
 * match or every match in both Execute and Replace. Execute wraps each match in a Match, which
 * copies its text, position and submatches when created, and gathers them in an ItemList that For
 * Each walks through a copy of its items.
 */
#include "vbscript/stdlib/RegExp.h"

#include "vbscript/stdlib/BuiltinSupport.h"

namespace vbs {

namespace {

constexpr int ErrRegexSyntax = 5017;

// Member calls need exactly this many arguments, and any other count is the wrong-argument-count
// error.
void checkArgs(const std::vector<Variant> &args, std::size_t count)
{
    if (args.size() != count)
        throwError(ErrWrongArgCount);
}

bool isAssign(InvokeKind kind)
{
    return kind == InvokeKind::Let || kind == InvokeKind::Set;
}

// A Boolean property: a read gives its value, Let sets it (and, where
// the compiled pattern depends on it, marks that for recompiling).
Variant flag(bool &field, std::vector<Variant> &args, InvokeKind kind, bool *dirty)
{
    if (!isAssign(kind)) {
        checkArgs(args, 0);
        return Variant::fromBool(field);
    }
    checkArgs(args, 1);
    field = args[0].toBoolean();
    if (dirty)
        *dirty = true;
    return Variant();
}

} // namespace

const QRegularExpression &RegExp::compiled()
{
    // m_dirty starts true, so the first use compiles, and later uses recompile only after Pattern,
    // IgnoreCase or Multiline was set.
    if (m_dirty) {
        const std::optional<QString> pcre = translatePattern(m_pattern, m_multiline);
        // nullopt comes only from a trailing backslash or a character class left unclosed.
        if (!pcre)
            throwError(ErrRegexSyntax);
        m_regex = QRegularExpression(*pcre,
            m_ignoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
        m_dirty = false;
    }
    // This check runs on every call, not only after compiling. A pattern PCRE rejects therefore
    // keeps failing with 5017 until a setting changes.
    if (!m_regex.isValid())
        throwError(ErrRegexSyntax);
    return m_regex;
}

Variant RegExp::execute(const QString &subject)
{
    const QRegularExpression &re = compiled();
    // The group count is taken once, so each Match gets the same number of submatches even when
    // some groups take no part.
    const int groups = re.captureCount();
    std::vector<Variant> matches;
    if (m_global) {
        auto it = re.globalMatch(subject);
        while (it.hasNext())
            matches.push_back(Variant::fromObject(std::make_shared<Match>(it.next(), groups)));
    } else {
        const QRegularExpressionMatch m = re.match(subject);
        if (m.hasMatch())
            matches.push_back(Variant::fromObject(std::make_shared<Match>(m, groups)));
    }
    return Variant::fromObject(
        std::make_shared<ItemList>(QStringLiteral("IMatchCollection2"), std::move(matches)));
}

namespace {

// The text that replaces one match: $1..$99, $&, $`, $' and $$ as in
// JScript; a $ that starts none of these stays.
void expand(
    const QString &with, const QRegularExpressionMatch &m, const QString &subject, int groups, QString &out)
{
    for (qsizetype i = 0; i < with.size(); ++i) {
        const QChar c = with[i];
        // A lone $ at the end of the replacement is copied as it is.
        if (c != QLatin1Char('$') || i + 1 >= with.size()) {
            out += c;
            continue;
        }
        const QChar n = with[i + 1];
        if (n == QLatin1Char('$')) {
            out += QLatin1Char('$');
            ++i;
        } else if (n == QLatin1Char('&')) {
            out += m.captured(0);
            ++i;
        } else if (n == QLatin1Char('`')) {
            out += QStringView(subject).left(m.capturedStart(0));
            ++i;
        } else if (n == QLatin1Char('\'')) {
            out += QStringView(subject).mid(m.capturedEnd(0));
            ++i;
        } else if (n.isDigit()) {
            int group = n.digitValue();
            qsizetype used = 1;
            // Two digits when they name an existing group.
            if (i + 2 < with.size() && with[i + 2].isDigit()) {
                const int two = group * 10 + with[i + 2].digitValue();
                // With 3 groups, "$12" is group 1 followed by a literal "2". With 12 groups, it is
                // group 12.
                if (two >= 1 && two <= groups) {
                    group = two;
                    used = 2;
                }
            }
            if (group >= 1 && group <= groups) {
                out += m.captured(group);
                i += used;
            } else {
                // "$0" or a group beyond the count keeps the $. The digit is then copied as plain
                // text on the next pass.
                out += c;
            }
        } else {
            out += c;
        }
    }
}

} // namespace

QString RegExp::replace(const QString &subject, const Variant &replacement)
{
    const QRegularExpression &re = compiled();
    const int groups = re.captureCount();
    // A function (GetRef) as replacement gets the match, the submatches,
    // the position and the whole text, as in JScript.
    const std::shared_ptr<Object> function = replacement.isObject() ? replacement.objectValue() : nullptr;
    // A string replacement is converted once, before any match is processed.
    const QString with = function ? QString() : replacement.toString();
    QString out;
    qsizetype last = 0;
    auto apply = [&](const QRegularExpressionMatch &m) {
        // The text between the previous match and this one is copied unchanged.
        out += QStringView(subject).mid(last, m.capturedStart(0) - last);
        if (function) {
            std::vector<Variant> args;
            args.emplace_back(m.captured(0));
            for (int g = 1; g <= groups; ++g)
                args.push_back(m.capturedStart(g) < 0 ? Variant() : Variant(m.captured(g)));
            args.push_back(Variant::fromLong(std::int32_t(m.capturedStart(0))));
            args.emplace_back(subject);
            // The object is invoked with an empty name and Get, which reaches its default member,
            // and its result is converted to a string.
            out += function->invoke(QString(), args, InvokeKind::Get).toString();
        } else {
            expand(with, m, subject, groups, out);
        }
        // last moves to the end of the match so the text after the final match is appended once
        // the loop ends.
        last = m.capturedEnd(0);
    };
    if (m_global) {
        auto it = re.globalMatch(subject);
        while (it.hasNext())
            apply(it.next());
    } else {
        const QRegularExpressionMatch m = re.match(subject);
        if (m.hasMatch())
            apply(m);
    }
    out += QStringView(subject).mid(last);
    return out;
}

Variant RegExp::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    if (sameName(name, QLatin1StringView("Pattern"))) {
        if (!isAssign(kind)) {
            checkArgs(args, 0);
            return Variant(m_pattern);
        }
        checkArgs(args, 1);
        m_pattern = args[0].toString();
        m_dirty = true;
        return Variant();
    }
    if (sameName(name, QLatin1StringView("IgnoreCase")))
        return flag(m_ignoreCase, args, kind, &m_dirty);
    if (sameName(name, QLatin1StringView("Global")))
        return flag(m_global, args, kind, nullptr);
    if (sameName(name, QLatin1StringView("Multiline")))
        return flag(m_multiline, args, kind, &m_dirty);
    // Only the three properties above accept assignment. Assigning to any other member is the
    // no-such-member error.
    if (isAssign(kind))
        throwError(ErrNoSuchMember);
    if (sameName(name, QLatin1StringView("Test"))) {
        checkArgs(args, 1);
        // Test ignores Global: one successful match is enough.
        return Variant::fromBool(compiled().match(args[0].toString()).hasMatch());
    }
    if (sameName(name, QLatin1StringView("Execute"))) {
        checkArgs(args, 1);
        return execute(args[0].toString());
    }
    if (sameName(name, QLatin1StringView("Replace"))) {
        checkArgs(args, 2);
        return Variant(replace(args[0].toString(), args[1]));
    }
    throwError(ErrNoSuchMember);
}

Match::Match(const QRegularExpressionMatch &match, int groups)
    : m_value(match.captured(0)), m_index(std::int32_t(match.capturedStart(0)))
{
    std::vector<Variant> subs;
    subs.reserve(std::size_t(groups));
    // A group that took no part in the match is Empty.
    for (int g = 1; g <= groups; ++g)
        subs.push_back(match.capturedStart(g) < 0 ? Variant() : Variant(match.captured(g)));
    m_subMatches = std::make_shared<ItemList>(QStringLiteral("ISubMatches"), std::move(subs));
}

Variant Match::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    if (kind == InvokeKind::Let || kind == InvokeKind::Set)
        throwError(ErrNoSuchMember);
    // An empty name reaches the default member, so a Match used as a value gives its text.
    if (name.isEmpty() || sameName(name, QLatin1StringView("Value"))) {
        checkArgs(args, 0);
        return Variant(m_value);
    }
    if (sameName(name, QLatin1StringView("FirstIndex"))) {
        checkArgs(args, 0);
        return Variant::fromLong(m_index);
    }
    if (sameName(name, QLatin1StringView("Length"))) {
        checkArgs(args, 0);
        // The length is counted in UTF-16 units, the size of the stored QString.
        return Variant::fromLong(std::int32_t(m_value.size()));
    }
    if (sameName(name, QLatin1StringView("SubMatches"))) {
        // With an index, SubMatches(i) goes straight to the list's Item, so m.SubMatches(0) is the
        // first group.
        if (args.empty())
            return Variant::fromObject(m_subMatches);
        return m_subMatches->invoke(QString(), args, kind);
    }
    throwError(ErrNoSuchMember);
}

Variant ItemList::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    if (kind == InvokeKind::Let || kind == InvokeKind::Set)
        throwError(ErrNoSuchMember);
    if (name.isEmpty() || sameName(name, QLatin1StringView("Item"))) {
        checkArgs(args, 1);
        const std::int32_t i = args[0].toLong();
        // Items are numbered from zero. With 3 items, 0..2 are valid, and 3 or a negative index is
        // error 5.
        if (i < 0 || std::size_t(i) >= m_items.size())
            throwError(ErrInvalidCall);
        return m_items[std::size_t(i)];
    }
    if (sameName(name, QLatin1StringView("Count"))) {
        checkArgs(args, 0);
        return Variant::fromLong(std::int32_t(m_items.size()));
    }
    throwError(ErrNoSuchMember);
}

bool ItemList::enumerate(std::vector<Variant> &items)
{
    // For Each receives a copy of the items and returns true to show the object can be enumerated.
    items = m_items;
    return true;
}

} // namespace vbs
