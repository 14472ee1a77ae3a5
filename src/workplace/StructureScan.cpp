#include "workplace/StructureScan.h"

#include "base/TextHelpers.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}

qsizetype lastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path.at(i)))
            return i;
    return -1;
}

QString fileNamePart(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

// TeX looks files up by their lower-case name where case matters.
QString appendedTexExtension()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".TEX");
#else
    return QStringLiteral(".tex");
#endif
}

// Whether b, after a, is the LF of a CR LF, which the editor counts as
// part of one line break.
inline unsigned secondHalf(unsigned a, unsigned b)
{
    return unsigned((b == 0x0Au) & (a == 0x0Du));
}

inline bool isSurrogatePair(char16_t a, char16_t b)
{
    return (a & 0xFC00u) == 0xD800u && (b & 0xFC00u) == 0xDC00u;
}

} // namespace

StructureScanner::StructureScanner(const QStringList &commands, const QString &documentPath,
    const QString &mainFile, Options options)
    : options_(std::move(options))
{
    if (commands.isEmpty())
        return;
    active_ = true;

    // \include and \input come first, so they win over a list command that
    // starts at the same place. An empty line would match everywhere without
    // ever moving on, so it is never looked for; it still takes its level.
    // A command listed twice takes the level of its first line.
    QHash<QString, int> levels;
    for (qsizetype i = commands.size() - 1; i >= 0; --i)
        levels.insert(commands[i], int(i));
    QStringList texts { QStringLiteral("\\include"), QStringLiteral("\\input") };
    texts += commands;
    QSet<QString> seen;
    qsizetype longest = 0;
    for (const QString &text : std::as_const(texts)) {
        if (text.isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        alternatives_.append({ text, levels.value(text, -1) });
        firstUnits_.set(text.front().unicode());
        longest = std::max(longest, text.size());
    }
    if (firstUnits_.count() == 1)
        onlyFirstUnit_ = alternatives_.front().text.front().unicode();
    // A match is read with the command and a window of characters that
    // each take at most two units, and one more unit to see whether the last
    // of them is a pair.
    lookAhead_ = std::max<qsizetype>(longest, 2 * WindowLength) + 2;

    const qsizetype separator = lastSeparator(documentPath);
    documentDir_ = documentPath.left(separator + 1);
    mainFile_ = mainFile.isEmpty() ? documentPath : mainFile;

    StructureEntry root;
    root.kind = StructureEntry::Kind::Root;
    root.caption = fileNamePart(documentPath);
    root.level = -1;
    root.position = 1;
    root.mainFile = mainFile_;
    addEntry(std::move(root));
}

void StructureScanner::addText(QStringView piece)
{
    if (!active_ || aborted_ || finished_)
        return;
    QStringView rest = piece;
    if (!pending_.isEmpty()) {
        // The text left over joins only the start of the piece, enough to
        // read every match that begins in it; the piece's rest is scanned
        // where it lies.
        const qsizetype old = pending_.size();
        const qsizetype head = std::min(piece.size(), 2 * lookAhead_);
        pending_.append(piece.first(head));
        const qsizetype done = scan(pending_, false);
        dropScanned(pending_, done);
        if (aborted_ || done < old || head == piece.size()) {
            pending_.remove(0, done);
            pending_.append(piece.sliced(head));
            if (aborted_)
                pending_.clear();
            return;
        }
        rest = piece.sliced(done - old);
        pending_.clear();
    }
    const qsizetype done = scan(rest, false);
    dropScanned(rest, done);
    if (!aborted_)
        pending_ = rest.sliced(done).toString();
}

void StructureScanner::finish(QStringView lastPiece)
{
    if (!active_ || finished_)
        return;
    finished_ = true;
    if (aborted_)
        return;
    if (pending_.isEmpty()) {
        scan(lastPiece, true);
    } else {
        pending_.append(lastPiece);
        scan(pending_, true);
    }
    pending_.clear();
}

bool StructureScanner::abortRequested() const
{
    return options_.abort && options_.abort->load(std::memory_order_relaxed);
}

qsizetype StructureScanner::nextCandidate(QStringView text, qsizetype from) const
{
    if (onlyFirstUnit_)
        return text.indexOf(QChar(onlyFirstUnit_), from);
    const char16_t *units = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i)
        if (firstUnits_.test(units[i]))
            return i;
    return -1;
}

// Scans text for matches; unless it is the end of the document, stops at the
// first place where a match could reach past the text. Returns how much of
// the text is done with.
qsizetype StructureScanner::scan(QStringView text, bool final)
{
    const char16_t *units = text.utf16();
    qsizetype from = 0;
    for (;;) {
        if (abortRequested()) {
            aborted_ = true;
            return text.size();
        }
        const qsizetype at = nextCandidate(text, from);
        if (at < 0)
            return text.size();
        if (!final && text.size() - at < lookAhead_)
            return at;
        const qsizetype rest = text.size() - at;
        from = at + 1;
        for (const Alternative &alternative : std::as_const(alternatives_)) {
            const qsizetype length = alternative.text.size();
            const auto *wanted = reinterpret_cast<const char16_t *>(alternative.text.constData());
            // The second character rules out most commands before a full compare.
            if (length <= rest && (length < 2 || units[at + 1] == wanted[1])
                && std::equal(units + at, units + at + length, wanted)) {
                handleMatch(text, at, alternative);
                from = at + length;
                break;
            }
        }
    }
}

void StructureScanner::countTo(QStringView text, qsizetype index)
{
    const char16_t *units = text.utf16();
    qsizetype i = countedIndex_;
    qint64 halves = 0;
    if (i < index) {
        halves += secondHalf(i > 0 ? units[i - 1] : unitBefore_, units[i]);
        ++i;
    }
    // In blocks, so the sum stays in 32 bits and the loop vectorises.
    while (i < index) {
        const qsizetype end = std::min<qsizetype>(index, i + (1 << 20));
        unsigned block = 0;
        for (; i < end; ++i)
            block += unsigned(secondHalf(units[i - 1], units[i]));
        halves += block;
    }
    countedOffset_ += (index - countedIndex_) - halves;
    countedIndex_ = index;
}

// Brings the comment state up to index. Only the line index stands on
// matters, so the text is read back to that line's start (or to where the
// state stood) and forward from there until a "%" that is not escaped;
// matches are rare, so a scan reads little more than their own lines.
void StructureScanner::commentTo(QStringView text, qsizetype index)
{
    const char16_t *units = text.utf16();
    qsizetype from = commentIndex_;
    for (qsizetype i = index; i > from; --i) {
        if (units[i - 1] == u'\n' || units[i - 1] == u'\r') {
            from = i;
            inComment_ = false;
            oddBackslashes_ = false;
            break;
        }
    }
    if (!inComment_) {
        bool odd = oddBackslashes_;
        for (qsizetype i = from; i < index; ++i) {
            const char16_t c = units[i];
            if (c == u'\\') {
                odd = !odd;
                continue;
            }
            if (c == u'%' && !odd) {
                inComment_ = true;
                break;
            }
            odd = false;
        }
        oddBackslashes_ = odd;
    }
    commentIndex_ = index;
}

// Moves offset counting and the comment state past the part of text that
// is done with, so the next text scanned starts where it ends.
void StructureScanner::dropScanned(QStringView text, qsizetype index)
{
    countTo(text, index);
    commentTo(text, index);
    if (index > 0)
        unitBefore_ = text[index - 1].unicode();
    countedIndex_ = 0;
    commentIndex_ = 0;
}

void StructureScanner::handleMatch(QStringView text, qsizetype at, const Alternative &alternative)
{
    commentTo(text, at);
    if (inComment_)
        return;
    countTo(text, at);
    const qint64 position = countedOffset_;

    // The argument is read within a window of WindowLength characters from
    // the backslash on, counted as the editor counts them. A surrogate pair
    // that does not fit whole ends the window before it.
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = at;
    int taken = 0;
    const auto step = [&] {
        if (i + 1 < size && secondHalf(units[i], units[i + 1])) {
            i += 2;
            taken += 1;
        } else if (i + 1 < size && isSurrogatePair(units[i], units[i + 1])) {
            if (taken + 2 > WindowLength) {
                taken = WindowLength;
                return;
            }
            i += 2;
            taken += 2;
        } else {
            i += 1;
            taken += 1;
        }
    };
    const auto windowEnded = [&] { return i >= size || taken >= WindowLength; };
    const qsizetype commandEnd = at + alternative.text.size();
    while (i < commandEnd && taken < WindowLength)
        step();
    if (!windowEnded() && units[i] == u'*')
        step(); // starred forms are read like the plain ones
    if (windowEnded())
        return;
    // Blanks before the argument are stepped over; LaTeX also looks for the
    // optional argument past them, as in \chapter [Short] {Long}.
    bool blank = false;
    const auto stepBlanks = [&] {
        blank = false;
        while (!windowEnded() && units[i] == u' ') {
            step();
            blank = true;
        }
    };
    stepBlanks();
    if (windowEnded())
        return;
    // \section[Short]{Long} is listed by its long title: the optional
    // argument runs to the first "]" outside braces, as in [{a]b}].
    if (units[i] == u'[') {
        int depth = 0;
        for (;;) {
            step();
            if (windowEnded())
                return;
            const char16_t c = units[i];
            if (c == u']' && depth == 0)
                break;
            if (c == u'{')
                ++depth;
            else if (c == u'}' && depth > 0)
                --depth;
        }
        step();
        stepBlanks();
    }
    if (windowEnded())
        return;
    const bool braced = units[i] == u'{';
    if (!braced && !blank)
        return; // \includegraphics{...}, \inputencoding{...}: nothing
    if (braced)
        step();
    const qsizetype start = i;
    int depth = 0;
    // A bare argument ends at the next blank or line break, as TeX ends a
    // file name; a braced one at the brace that closes the opening one.
    while (i < size && taken < WindowLength) {
        const char16_t c = units[i];
        if (!braced) {
            if (c == u' ' || c == u'\n' || c == u'\r')
                break;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (depth == 0)
                break;
            --depth;
        }
        step();
    }
    if (i == start)
        return;
    const QString argument = text.sliced(start, i - start).toString();

    StructureEntry entry;
    entry.position = position;
    if (alternative.level >= 0) {
        entry.kind = StructureEntry::Kind::Section;
        entry.caption = argument;
        entry.level = alternative.level;
        placeSection(entry);
    } else {
        entry.kind = StructureEntry::Kind::File;
        entry.includeFile = resolveInclude(argument);
        entry.caption = fileNamePart(entry.includeFile);
        entry.mainFile = mainFile_;
        placeFile(entry);
    }
    addEntry(std::move(entry));
    last_ = qsizetype(nodes_.size()) - 1;
}

void StructureScanner::addEntry(StructureEntry &&entry)
{
    nodes_.push_back({ entry.parent, entry.level, entry.kind });
    if (options_.onEntry)
        options_.onEntry(entry);
    if (options_.keepEntries)
        entries_.append(std::move(entry));
}

void StructureScanner::placeSection(StructureEntry &entry)
{
    const int level = entry.level;
    if (last_ >= 0 && nodes_[last_].level > level) {
        // The root, at -1, ends every climb.
        qsizetype node = last_;
        while (nodes_[node].level > level)
            node = nodes_[node].parent;
        parent_ = nodes_[node].level < level ? node : nodes_[node].parent;
    } else if (last_ >= 0 && nodes_[last_].level < level) {
        parent_ = last_;
    }
    // Sections never hang below an included file.
    if (nodes_[parent_].kind == StructureEntry::Kind::File)
        parent_ = nodes_[parent_].parent;
    entry.parent = parent_;
}

void StructureScanner::placeFile(StructureEntry &entry)
{
    if (last_ >= 0)
        parent_ = nodes_[last_].kind == StructureEntry::Kind::Section ? last_ : nodes_[last_].parent;
    entry.parent = parent_;
    entry.level = nodes_[parent_].level + 1;
}

// A bare name lies in the document's folder; a name with a folder part is
// taken as it is. A name without an extension gets the TeX one.
QString StructureScanner::resolveInclude(const QString &argument) const
{
    QString path = argument;
    if (!argument.contains(QLatin1Char('\\')) && !argument.contains(QLatin1Char('/')))
        path.prepend(documentDir_);
    // Only the name itself decides: a dot in a folder ("../", "v1.2/") is
    // no extension.
    const qsizetype name = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (path.indexOf(QLatin1Char('.'), name + 1) < 0)
        path += appendedTexExtension();
    return QDir::toNativeSeparators(path);
}

QList<StructureEntry> ScanStructure(QStringView text, const QStringList &commands, const QString &documentPath,
    const QString &mainFile, const StructureScanner::Options &options)
{
    StructureScanner scanner(commands, documentPath, mainFile, options);
    scanner.finish(text);
    return scanner.takeEntries();
}

QStringList SplitStructureCommands(QStringView text)
{
    return SplitLines(text);
}
