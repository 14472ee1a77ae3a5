/*
 * Builds a lookup from LaTeX commands to anchors in an HTML manual. parse() finds every index link
 * with a regular expression and strips the tags from the link text to get the command. It keeps
 * only single-word commands that start with a backslash, sorts them stably and keeps the first
 * entry for each command. anchorFor() binary-searches that sorted list for the command itself or
 * the first entry that begins with it.
 */
#include "app/LaTeXHelpIndex.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Removes tags, then decodes a few entities. "&amp;" is decoded last, so "&amp;lt;" becomes "&lt;"
// and not "<".
QString plainText(QString html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    html.remove(tags);
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&quot;"), QLatin1String("\""));
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html.trimmed();
}

} // namespace

LaTeXHelpIndex LaTeXHelpIndex::parse(const QString &html)
{
    // An index entry links to an anchor named "index-..." and shows the
    // command, usually in <code>.
    static const QRegularExpression entry(
        QStringLiteral(R"re(<a\s+href="[^"#]*#(index-[^"]+)"[^>]*>(.*?)</a>)re"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    LaTeXHelpIndex index;
    QList<QPair<QString, QString>> found;
    auto it = entry.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString command = plainText(match.captured(2));
        // Drops entries that are not plain commands, such as text without a backslash or with
        // blanks in it.
        if (!command.startsWith(QLatin1Char('\\')) || command.contains(QLatin1Char(' ')))
            continue;
        found.append({ command, match.captured(1) });
    }
    // A stable sort keeps equal commands in their order in the manual, so the loop below keeps the
    // first occurrence of each.
    std::stable_sort(found.begin(), found.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &pair : found)
        if (index.entries_.isEmpty() || index.entries_.last().first != pair.first)
            index.entries_.append(pair);
    return index;
}

QString LaTeXHelpIndex::anchorFor(const QString &command) const
{
    // An empty prefix would match the first entry, so it returns empty instead.
    if (command.isEmpty())
        return {};
    // lower_bound finds the first entry not less than the command; that is either the exact entry
    // or the first longer one beginning with it. For example, with "\section" and "\section*"
    // present, "\sect" gives the anchor of "\section".
    const auto it = std::lower_bound(entries_.cbegin(), entries_.cend(), command,
        [](const QPair<QString, QString> &entry, const QString &wanted) { return entry.first < wanted; });
    if (it == entries_.cend() || !it->first.startsWith(command))
        return {};
    return it->second;
}
