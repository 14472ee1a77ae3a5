#include "editor/FindReplace.h"

#include "editor/EditorText.h"
#include "editor/FindTarget.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr qsizetype kNoLimit = std::numeric_limits<int>::max();

struct Hit {
    qsizetype start = -1;
    qsizetype length = 0;
    QString replacement;
};

// Where a match may lie: its start and its end each in a closed range.
struct Window {
    qsizetype startMin = 0;
    qsizetype startMax = kNoLimit;
    qsizetype endMin = 0;
    qsizetype endMax = kNoLimit;
};

// One search text with its options, plain or a compiled regular expression.
class Matcher {
public:
    Matcher(const QString &what, const QString &with, const FindOptions &options)
        : what_(what), with_(with), options_(options)
    {
        if (!options.regularExpression)
            return;
        QRegularExpression::PatternOptions patternOptions = QRegularExpression::MultilineOption;
        if (!options.caseSensitive)
            patternOptions |= QRegularExpression::CaseInsensitiveOption;
        const QRegularExpression plain(what, patternOptions);
        if (!plain.isValid()) {
            // The offset counts the characters before the point of the error.
            error_ = plain.patternErrorOffset() > 0
                ? QCoreApplication::translate("FindReplace", "The regular expression \"%1\" is not valid: %2 after character %3.")
                      .arg(what, plain.errorString(), QString::number(plain.patternErrorOffset()))
                : QCoreApplication::translate("FindReplace", "The regular expression \"%1\" is not valid: %2.")
                      .arg(what, plain.errorString());
            return;
        }
        // PCRE's own way to refuse empty matches, so "x*" finds runs of x
        // instead of stopping at every character.
        regex_ = QRegularExpression(QStringLiteral("(*NOTEMPTY)") + what, patternOptions);
        if (!regex_.isValid())
            regex_ = plain;
        regex_.optimize();
    }

    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Forward: the first match that starts at from or later. Backward: the
    // last one that ends at from or earlier and starts at floor or later.
    Hit find(FindTarget &target, qsizetype from, qsizetype floor)
    {
        if (!options_.regularExpression) {
            const int start = target.find(what_, int(from), options_.caseSensitive, options_.wholeWords,
                options_.backward);
            return start < 0 ? Hit {} : Hit { start, what_.size(), with_ };
        }
        const QString &text = snapshot(target);
        if (!options_.backward) {
            const QList<Hit> hits = collect(text, Window { from, kNoLimit, 0, kNoLimit }, 1);
            return hits.isEmpty() ? Hit {} : hits.first();
        }
        const QList<Hit> hits = collect(text, Window { floor, from, 0, from }, kNoLimit, true);
        return hits.isEmpty() ? Hit {} : hits.last();
    }

    // The replacement when [start, start + length) is a match.
    std::optional<QString> matchAt(FindTarget &target, qsizetype start, qsizetype length)
    {
        if (!options_.regularExpression) {
            if (length != what_.size()
                || target.find(what_, int(start), options_.caseSensitive, options_.wholeWords, false) != start)
                return std::nullopt;
            return with_;
        }
        const QString &text = snapshot(target);
        const QRegularExpressionMatch match = regex_.match(text, start, QRegularExpression::NormalMatch,
            QRegularExpression::AnchorAtOffsetMatchOption | QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!match.hasMatch() || match.capturedLength() != length || !wholeWordAt(text, start, start + length))
            return std::nullopt;
        return expand(match);
    }

    // The matches inside the window that do not overlap, in text order; a
    // plain backward search takes them from the window's end down, as the
    // editor would find them one after the other.
    // lastOnly keeps just the last one (a backward search through a long
    // text).
    QList<Hit> collect(const QString &text, const Window &window, qsizetype maxHits = kNoLimit,
        bool lastOnly = false) const
    {
        QList<Hit> hits;
        if (options_.regularExpression) {
            qsizetype pos = window.startMin;
            while (pos <= window.startMax && pos <= text.size() && hits.size() < maxHits) {
                const QRegularExpressionMatch match = regex_.match(text, pos, QRegularExpression::NormalMatch,
                    QRegularExpression::DontCheckSubjectStringMatchOption);
                if (!match.hasMatch() || match.capturedStart() > window.startMax)
                    break;
                const qsizetype start = match.capturedStart();
                const qsizetype end = match.capturedEnd();
                if (start == end || end > window.endMax || end < window.endMin || !wholeWordAt(text, start, end)) {
                    pos = start + 1;
                    if (pos < text.size() && text.at(pos).isLowSurrogate())
                        ++pos;
                    continue;
                }
                if (lastOnly)
                    hits.clear();
                hits.append({ start, end - start, expand(match) });
                pos = end;
            }
            return hits;
        }

        const qsizetype n = what_.size();
        const Qt::CaseSensitivity cs = options_.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (!options_.backward) {
            qsizetype pos = window.startMin;
            while (hits.size() < maxHits) {
                const qsizetype start = text.indexOf(what_, pos, cs);
                if (start < 0 || start > window.startMax || start + n > window.endMax)
                    break;
                if (start + n < window.endMin || !wholeWordAt(text, start, start + n)) {
                    pos = start + 1;
                    continue;
                }
                hits.append({ start, n, with_ });
                pos = start + n;
            }
            return hits;
        }
        qsizetype endAtMost = qMin(window.endMax, text.size());
        while (hits.size() < maxHits && endAtMost - n >= 0) {
            const qsizetype start = text.lastIndexOf(what_, endAtMost - n, cs);
            if (start < 0 || start < window.startMin || start + n < window.endMin)
                break;
            if (start > window.startMax || !wholeWordAt(text, start, start + n)) {
                endAtMost = start + n - 1;
                continue;
            }
            hits.append({ start, n, with_ });
            endAtMost = start;
        }
        std::reverse(hits.begin(), hits.end());
        return hits;
    }

    // The target's text changed; a regular expression reads it again.
    void forgetText() { snapshot_.reset(); }

private:
    const QString &snapshot(FindTarget &target)
    {
        if (!snapshot_)
            snapshot_ = target.text();
        return *snapshot_;
    }

    bool wholeWordAt(const QString &text, qsizetype start, qsizetype end) const
    {
        return !options_.wholeWords || EditorText::isWholeWord(text, start, end);
    }

    // \1 to \9 are the groups (empty where a group took no part), \0 the
    // whole match, \\ one backslash; any other backslash stays as it is, so
    // a TeX command in the replacement needs no escaping.
    QString expand(const QRegularExpressionMatch &match) const
    {
        if (!with_.contains(QLatin1Char('\\')))
            return with_;
        QString result;
        result.reserve(with_.size());
        for (qsizetype i = 0; i < with_.size(); ++i) {
            const QChar c = with_.at(i);
            const QChar next = i + 1 < with_.size() ? with_.at(i + 1) : QChar();
            if (c == QLatin1Char('\\') && next >= QLatin1Char('0') && next <= QLatin1Char('9')) {
                result += match.captured(next.digitValue());
                ++i;
            } else if (c == QLatin1Char('\\') && next == QLatin1Char('\\')) {
                result += c;
                ++i;
            } else {
                result += c;
            }
        }
        return result;
    }

    QString what_;
    QString with_;
    FindOptions options_;
    QRegularExpression regex_;
    QString error_;
    std::optional<QString> snapshot_;
};

// The edits of one Replace all are undone together.
class UndoScope {
public:
    explicit UndoScope(FindTarget &target) : target_(target) { target_.beginUndoGroup(); }
    ~UndoScope() { target_.endUndoGroup(); }
    UndoScope(const UndoScope &) = delete;
    UndoScope &operator=(const UndoScope &) = delete;

private:
    FindTarget &target_;
};

// What replacing a pass's matches did, in the positions after the edits.
struct Applied {
    qsizetype delta = 0; // change of the text's length
    qsizetype firstChange = -1; // start of the first replacement that changed the text
    qsizetype lastChangeEnd = -1; // end of the last one
    qsizetype firstStart = -1; // start of the first match replaced
    qsizetype lastEnd = -1; // end of the last one
    bool changed() const { return firstChange >= 0; }
};

// Replaces the matches (found in text, the target's text before) from the
// last to the first, so that each position is still valid when its turn
// comes; an unchanged match is not touched.
Applied apply(FindTarget &target, const QString &text, const QList<Hit> &hits)
{
    Applied applied;
    for (qsizetype i = hits.size() - 1; i >= 0; --i) {
        const Hit &hit = hits.at(i);
        if (QStringView(text).mid(hit.start, hit.length) != hit.replacement)
            target.replaceRange(int(hit.start), int(hit.length), hit.replacement);
    }
    for (const Hit &hit : hits) {
        const qsizetype start = hit.start + applied.delta;
        const qsizetype end = start + hit.replacement.size();
        if (applied.firstStart < 0)
            applied.firstStart = start;
        applied.lastEnd = end;
        if (QStringView(text).mid(hit.start, hit.length) != hit.replacement) {
            if (applied.firstChange < 0)
                applied.firstChange = start;
            applied.lastChangeEnd = end;
        }
        applied.delta += hit.replacement.size() - hit.length;
    }
    return applied;
}

} // namespace

struct FindReplace::Bounds {
    qsizetype lo;
    qsizetype hi;
};

FindReplace::FindReplace() = default;

QString FindReplace::endOfFileQuestion()
{
    return QCoreApplication::translate("FindReplace", "End of file reached. Continue at the beginning?");
}

QString FindReplace::endOfSelectionQuestion()
{
    return QCoreApplication::translate("FindReplace", "End of selection reached. Continue at the beginning?");
}

void FindReplace::open(const FindTarget &target)
{
    end_ = target.length();
    position_ = target.caretPosition();
    scopeStart_ = target.selectionStart();
    scopeEnd_ = scopeStart_ + target.selectionLength();
    originPending_ = true;
}

void FindReplace::again(const FindTarget &target)
{
    end_ = target.length();
    position_ = target.caretPosition();
    originPending_ = false;
}

std::optional<qint64> FindReplace::percent() const
{
    if (position_ <= 0 || end_ <= 0)
        return std::nullopt;
    return position_ * 100 / end_;
}

FindReplace::Bounds FindReplace::bounds(const FindTarget &target, const FindOptions &options) const
{
    const qsizetype length = target.length();
    if (options.scope == FindOptions::Scope::Global)
        return { 0, length };
    const qsizetype lo = std::clamp<qsizetype>(scopeStart_, 0, length);
    return { lo, std::clamp<qsizetype>(scopeEnd_, lo, length) };
}

bool FindReplace::askToWrap(const FindOptions &options)
{
    if (!question_)
        return false;
    return question_(options.scope == FindOptions::Scope::Global ? endOfFileQuestion() : endOfSelectionQuestion());
}

namespace {

// The next match from `from` that lies inside [lo, hi].
Hit findInScope(Matcher &matcher, FindTarget &target, qsizetype from, qsizetype lo, qsizetype hi, bool backward)
{
    if (!backward) {
        const qsizetype start = qMax(from, lo);
        if (start > hi)
            return {};
        Hit hit = matcher.find(target, start, lo);
        return hit.start >= 0 && hit.start + hit.length <= hi ? hit : Hit {};
    }
    const qsizetype start = qMin(from, hi);
    if (start < lo)
        return {};
    Hit hit = matcher.find(target, start, lo);
    return hit.start >= lo ? hit : Hit {};
}

// Puts the caret at `from` and selects the next match in the scope there,
// if there is one.
Hit selectNext(Matcher &matcher, FindTarget &target, qsizetype from, qsizetype lo, qsizetype hi, bool backward)
{
    target.setSelection(int(from), 0);
    const Hit hit = findInScope(matcher, target, from, lo, hi, backward);
    if (hit.start >= 0)
        target.setSelection(int(hit.start), int(hit.length));
    return hit;
}

} // namespace

FindReplace::Result FindReplace::search(FindTarget &target, const QString &what, const FindOptions &options)
{
    if (what.isEmpty())
        return Result::NoText;
    Matcher matcher(what, {}, options);
    if (!matcher.isValid()) {
        error_ = matcher.error();
        return Result::InvalidPattern;
    }
    end_ = target.length();
    const Bounds scope = bounds(target, options);
    qsizetype from = 0;
    // "Entire scope" starts the first search after opening; the ones after
    // it go on from the match, or Search would find the same one forever.
    if (std::exchange(originPending_, false) && options.origin == FindOptions::Origin::EntireScope)
        from = options.backward ? scope.hi : scope.lo;
    else
        from = options.backward ? target.selectionStart() : target.selectionStart() + target.selectionLength();
    for (;;) {
        if (const Hit hit = selectNext(matcher, target, from, scope.lo, scope.hi, options.backward); hit.start >= 0) {
            position_ = hit.start;
            return Result::Found;
        }
        if (!askToWrap(options))
            return Result::Closed;
        from = options.backward ? scope.hi : scope.lo;
        position_ = from;
    }
}

FindReplace::Result FindReplace::replace(FindTarget &target, const QString &what, const QString &with,
    const FindOptions &options)
{
    if (what.isEmpty())
        return Result::NoText;
    Matcher matcher(what, with, options);
    if (!matcher.isValid()) {
        error_ = matcher.error();
        return Result::InvalidPattern;
    }
    end_ = target.length();
    Bounds scope = bounds(target, options);
    for (;;) {
        const qsizetype start = target.selectionStart();
        const qsizetype length = target.selectionLength();
        qsizetype from = options.backward ? start : start + length;
        // Only a match in the scope is replaced; any other selection just
        // marks where the search goes on.
        if (length > 0 && start >= scope.lo && start + length <= scope.hi) {
            if (const std::optional<QString> replacement = matcher.matchAt(target, start, length)) {
                if (target.selectedText() != *replacement) {
                    target.replaceRange(int(start), int(length), *replacement);
                    matcher.forgetText();
                    if (options.scope == FindOptions::Scope::SelectedText)
                        scopeEnd_ += int(replacement->size() - length);
                    scope = bounds(target, options);
                    end_ = target.length();
                }
                // Behind the new text forward, before it backward: never
                // into what was just put in.
                from = options.backward ? start : start + replacement->size();
            }
        }
        if (const Hit hit = selectNext(matcher, target, from, scope.lo, scope.hi, options.backward); hit.start >= 0) {
            position_ = hit.start;
            return Result::Found;
        }
        if (!askToWrap(options))
            return Result::Closed;
        // Nothing is selected there, so the next round only searches.
        position_ = options.backward ? scope.hi : scope.lo;
        target.setSelection(int(position_), 0);
    }
}

FindReplace::Result FindReplace::replaceAll(FindTarget &target, const QString &what, const QString &with,
    const FindOptions &options)
{
    replacements_ = 0;
    if (what.isEmpty())
        return Result::NoText;
    Matcher matcher(what, with, options);
    if (!matcher.isValid()) {
        error_ = matcher.error();
        return Result::InvalidPattern;
    }
    const bool backward = options.backward;
    const bool inSelection = options.scope == FindOptions::Scope::SelectedText;
    UndoScope undo(target);
    Bounds scope = bounds(target, options);
    // The selection is normally the match the last Search found: it is the
    // first to go.
    const qsizetype selectionStart = target.selectionStart();
    const qsizetype selectionEnd = selectionStart + target.selectionLength();
    qsizetype boundary = qBound(scope.lo, backward ? selectionEnd : selectionStart, scope.hi);

    // From the caret to the scope's end in the search's direction.
    QString text = target.text();
    const Window toEnd = backward ? Window { scope.lo, boundary, scope.lo, boundary }
                                  : Window { boundary, scope.hi, 0, scope.hi };
    const QList<Hit> first = matcher.collect(text, toEnd);
    const Applied applied = apply(target, text, first);
    replacements_ = int(first.size());
    scope.hi += applied.delta;
    if (inSelection)
        scopeEnd_ += int(applied.delta);
    if (backward)
        boundary += applied.delta;
    qsizetype caret = first.isEmpty() ? -1 : backward ? applied.firstStart
                                                      : applied.lastEnd;

    // The rest of the scope, up to where the first pass began. A match
    // across that point counts when the first pass left all its text as
    // it was; text the first pass put in is never searched again.
    const bool restLeft = backward ? boundary < scope.hi : boundary > scope.lo;
    if (restLeft && askToWrap(options)) {
        if (applied.changed())
            text = target.text();
        const Window rest = backward
            ? Window { applied.changed() ? applied.lastChangeEnd : scope.lo, scope.hi, boundary + 1, scope.hi }
            : Window { scope.lo, boundary - 1, 0, applied.changed() ? applied.firstChange : scope.hi };
        const QList<Hit> second = matcher.collect(text, rest);
        const Applied again = apply(target, text, second);
        replacements_ += int(second.size());
        if (inSelection)
            scopeEnd_ += int(again.delta);
        if (!second.isEmpty())
            caret = backward ? again.firstStart : again.lastEnd;
    }
    if (caret >= 0) {
        target.setSelection(int(caret), 0);
        position_ = caret;
    }
    end_ = target.length();
    return Result::Done;
}
