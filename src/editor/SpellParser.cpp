/*
 * Splits text into words for spell checking. StringSpellText gives a QString as lines with start
 * offsets. SpellWords holds the character rules, TeX accent decoding and the thesaurus word span.
 * TSyntaxMemoSpellParser walks lines from a position and yields runs of word characters, passing
 * over tags and quoted lines and flagging addresses. TMySpellParser also counts backslash and
 * double quote as word characters. It drops TeX commands with the name argument of listed ones,
 * drops comments, trims punctuation and flags words with digits. setRange or startAtCaret must
 * come before getWord, and replaceCurrentWord re-reads the line after the caller has changed the
 * last word.
 */
#include "editor/SpellParser.h"

#include <algorithm>

// --- StringSpellText

StringSpellText::StringSpellText(const QString &text) : text_(text)
{
    // One start offset per line. "a\nbc" gives {0, 2}; a trailing newline adds an empty last line.
    starts_.append(0);
    for (qsizetype i = text_.indexOf(QLatin1Char('\n')); i >= 0; i = text_.indexOf(QLatin1Char('\n'), i + 1))
        starts_.append(int(i + 1));
}

QString StringSpellText::line(int index) const
{
    const int start = starts_.at(index);
    const int end = index + 1 < starts_.size() ? starts_.at(index + 1) - 1 : int(text_.size());
    return text_.mid(start, end - start);
}

int StringSpellText::lineOf(int position) const
{
    const auto after = std::upper_bound(starts_.cbegin(), starts_.cend(), position);
    return std::max(0, int(after - starts_.cbegin()) - 1);
}

// --- SpellWords

namespace {

// Letters that TeX writes as a command of their own (\ss, \o ...).
struct LetterCommand {
    const char *name;
    char16_t letter;
};
constexpr LetterCommand letterCommands[] = {
    { "ss", u'\u00df' },
    { "o", u'\u00f8' },
    { "O", u'\u00d8' },
    { "aa", u'\u00e5' },
    { "AA", u'\u00c5' },
    { "ae", u'\u00e6' },
    { "AE", u'\u00c6' },
    { "oe", u'\u0153' },
    { "OE", u'\u0152' },
    { "l", u'\u0142' },
    { "L", u'\u0141' },
};

// Only an exact name matches: for "\ssa" the name is "ssa", which is not \ss.
const LetterCommand *letterCommand(QStringView name)
{
    for (const LetterCommand &command : letterCommands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// The run of ASCII letters of a command name starting at i.
qsizetype commandNameEnd(QStringView text, qsizetype i)
{
    // Only ASCII letters end the scan, so in "\oé" the name is "o".
    while (i < text.size() && text[i].unicode() < 128 && text[i].isLetter())
        ++i;
    return i;
}

// An address runs until one of these characters. '@', ':', '/' and '.' are not among them, so the
// whole address stays one token.
bool isAddressDelimiter(QChar c)
{
    switch (c.unicode()) {
    case '\r':
    case '\n':
    case '\t':
    case ' ':
    case '"':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case ',':
    case '<':
    case '>':
    case '\'':
        return true;
    default:
        return false;
    }
}

// Hyphen, apostrophe and backslash split words here, so "well-known" gives "well" or "known"
// depending on the column.
bool isThesaurusDelimiter(QChar c)
{
    static const QString delimiters = QStringLiteral("\t\n\r \"$%'()+,-./:;=[\\]^_`{}\u00b4");
    return delimiters.contains(c);
}

} // namespace

namespace SpellWords {

bool isWordCharacter(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    // The apostrophe keeps "don't" one token; trimming can later remove a leading or trailing one.
    if (c == QLatin1Char('\''))
        return true;
    if (c.isSurrogate()) {
        // A letter outside the BMP takes two code units; both belong to it.
        const qsizetype high = c.isHighSurrogate() ? i : i - 1;
        if (high < 0 || high + 1 >= text.size() || !text[high].isHighSurrogate() || !text[high + 1].isLowSurrogate())
            return false;
        const char32_t code = QChar::surrogateToUcs4(text[high], text[high + 1]);
        return QChar::isLetter(code) || QChar::isMark(code) || QChar::category(code) == QChar::Number_DecimalDigit;
    }
    return c.isLetter() || c.isMark() || c.category() == QChar::Number_DecimalDigit;
}

QString decodeTeX(const QString &word)
{
    // Words with no backslash or double quote need no decoding.
    if (!word.contains(QLatin1Char('\\')) && !word.contains(QLatin1Char('"')))
        return word;
    QString out;
    out.reserve(word.size());
    const qsizetype n = word.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = word[i];
        // \"a or \'a becomes the letter followed by a combining diaeresis or acute accent;
        // normalization at the end joins the two into one character.
        const bool accent = c == QLatin1Char('\\') && i + 2 < n
            && (word[i + 1] == QLatin1Char('"') || word[i + 1] == QLatin1Char('\'')) && word[i + 2].isLetter();
        if (accent) {
            out += word[i + 2];
            out += QChar(word[i + 1] == QLatin1Char('"') ? 0x0308 : 0x0301); // diaeresis, acute
            i += 2;
            continue;
        }
        // A backslash that starts no known letter command is copied as it is.
        if (c == QLatin1Char('\\')) {
            const qsizetype end = commandNameEnd(word, i + 1);
            if (const LetterCommand *command = letterCommand(QStringView(word).mid(i + 1, end - i - 1))) {
                out += QChar(command->letter);
                // The loop's ++i then moves to end, just past the command name.
                i = end - 1;
                continue;
            }
        }
        // babel's shorthands: "a for a-umlaut, "s for sharp s.
        if (c == QLatin1Char('"') && i + 1 < n && word[i + 1].isLetter()) {
            if (word[i + 1] == QLatin1Char('s')) {
                out += QChar(0x00df);
            } else {
                out += word[i + 1];
                out += QChar(0x0308);
            }
            ++i;
            continue;
        }
        out += c;
    }
    // NFC joins each letter with a following combining mark where a composed character exists.
    return out.normalized(QString::NormalizationForm_C);
}

bool hasLetter(const QString &word)
{
    // Any surrogate counts, so a word made only of letters outside the BMP still passes.
    return std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter() || c.isSurrogate(); });
}

Span thesaurusWordAt(const QString &line, int column)
{
    // Expands both ways from the column up to delimiters. In "big cat", column 5 gives {4, 3}. A
    // column between two delimiters gives an empty span.
    column = std::clamp(column, 0, int(line.size()));
    int start = column;
    while (start > 0 && !isThesaurusDelimiter(line[start - 1]))
        --start;
    int end = column;
    while (end < line.size() && !isThesaurusDelimiter(line[end]))
        ++end;
    return { start, end - start };
}

} // namespace SpellWords

// --- TSyntaxMemoSpellParser

TSyntaxMemoSpellParser::TSyntaxMemoSpellParser(const SpellText &text, SpellParserOptions options)
    : text_(text), options_(std::move(options))
{
}

bool TSyntaxMemoSpellParser::isWordCharacter(QStringView text, qsizetype i) const
{
    // extra_ holds the characters a subclass adds, such as TMySpellParser's backslash and double
    // quote.
    return SpellWords::isWordCharacter(text, i) || (!extra_.isEmpty() && extra_.contains(text[i]));
}

int TSyntaxMemoSpellParser::textEnd() const
{
    const int last = text_.lineCount() - 1;
    // Position just past the last character; 0 for a text without lines.
    return last < 0 ? 0 : text_.lineStart(last) + int(text_.line(last).size());
}

bool TSyntaxMemoSpellParser::loadLine(int index)
{
    if (index < 0 || index >= text_.lineCount())
        return false;
    line_ = index;
    lineText_ = text_.line(index);
    lineStart_ = text_.lineStart(index);
    column_ = 0;
    return true;
}

void TSyntaxMemoSpellParser::startAtCaret(int caret)
{
    setRange(caret, textEnd());
}

void TSyntaxMemoSpellParser::setRange(int start, int end)
{
    word_ = {};
    rangeEnd_ = end;
    // A text without lines ends the walk at once; a negative start counts as 0.
    done_ = text_.lineCount() == 0 || !loadLine(text_.lineOf(std::max(0, start)));
    if (done_)
        return;
    column_ = std::clamp(start - lineStart_, 0, int(lineText_.size()));
    // Backs up to the start of a word, so a start inside "wor|d" still yields "word".
    while (column_ > 0 && isWordCharacter(lineText_, column_ - 1))
        --column_;
}

void TSyntaxMemoSpellParser::resumeAt(int position)
{
    column_ = std::clamp(position - lineStart_, 0, int(lineText_.size()));
}

void TSyntaxMemoSpellParser::replaceCurrentWord(int newLength)
{
    // Example: "color" replaced by "colour" gives delta 1, so the range end and the resume point
    // both move one on. column_ still stands after the old word, and the line is read again
    // because its text changed.
    const int delta = newLength - word_.length();
    rangeEnd_ += delta;
    // The walk stood after the word (and any punctuation trimmed off it).
    const int resume = lineStart_ + column_ + delta;
    lineText_ = text_.line(line_);
    resumeAt(resume);
}

SpellWord TSyntaxMemoSpellParser::getWord()
{
    word_ = nextToken();
    return word_;
}

SpellWord TSyntaxMemoSpellParser::nextToken()
{
    if (done_)
        return {};
    // A line whose first character is a quote character is passed over whole.
    const auto quoted = [this] {
        return !options_.quoteCharacters.isEmpty() && !lineText_.isEmpty()
            && options_.quoteCharacters.contains(lineText_.front());
    };
    for (;;) {
        if (column_ >= lineText_.size() || quoted()) {
            if (!loadLine(line_ + 1)) {
                done_ = true;
                return {};
            }
            continue;
        }
        const QChar c = lineText_[column_];
        // A tag is skipped up to its '>', even on a later line. A '<' that never closes ends the
        // walk.
        if (options_.ignoreTags && c == QLatin1Char('<')) {
            qsizetype close = lineText_.indexOf(QLatin1Char('>'), column_);
            while (close < 0) {
                if (!loadLine(line_ + 1)) {
                    done_ = true;
                    return {};
                }
                close = lineText_.indexOf(QLatin1Char('>'));
            }
            column_ = int(close) + 1;
            continue;
        }
        if (!isWordCharacter(lineText_, column_)) {
            ++column_;
            continue;
        }
        const int start = lineStart_ + column_;
        // Only the start is checked, so a word that begins at or before rangeEnd_ is returned
        // whole, even if it runs past.
        if (start > rangeEnd_) {
            done_ = true;
            return {};
        }
        qsizetype end = column_;
        while (end < lineText_.size() && isWordCharacter(lineText_, end))
            ++end;
        bool skip = false;
        // A token followed by '@', or a scheme such as "http" followed by ':', is taken as an
        // address.
        if (options_.ignoreAddresses && end < lineText_.size()) {
            const QStringView token = QStringView(lineText_).mid(column_, end - column_);
            const QChar next = lineText_[end];
            bool address = next == QLatin1Char('@');
            if (!address && next == QLatin1Char(':')) {
                for (const char *scheme : { "http", "https", "ftp", "news" })
                    address = address || token.compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
            }
            if (address) {
                // The token grows to the next address delimiter and is returned with skip set, not
                // dropped.
                while (end < lineText_.size() && !isAddressDelimiter(lineText_[end]))
                    ++end;
                skip = true;
            }
        }
        SpellWord word { lineText_.mid(column_, end - column_), start, skip };
        column_ = int(end);
        return word;
    }
}

// --- TMySpellParser

TMySpellParser::TMySpellParser(const SpellText &text, SpellParserOptions options)
    : TSyntaxMemoSpellParser(text, std::move(options))
{
    // So "\emph" comes as one token and can be recognised as a command, and "\"a" or "a\"u" stays
    // inside its word.
    setExtraWordCharacters(QStringLiteral("\\\""));
}

bool TMySpellParser::isPunctuation(QChar c)
{
    static const QString punctuation = QStringLiteral("!\"#$%&'()*+,-./:;<=>?[\\]^_`{|}~\u00a7\u00b4");
    return punctuation.contains(c);
}

void TMySpellParser::trim(SpellWord &word) const
{
    // At most two characters go from each end, and only while the word is longer than 2. For
    // example "(word)," becomes "word".
    for (int k = 0; k < 2 && word.length() > 2 && isPunctuation(word.text.front()); ++k) {
        word.text.remove(0, 1);
        ++word.start;
    }
    for (int k = 0; k < 2 && word.length() > 2 && isPunctuation(word.text.back()); ++k)
        word.text.chop(1);
}

void TMySpellParser::skipNameArgument(const SpellWord &command)
{
    static const QStringList nameCommands = { QStringLiteral("cite"), QStringLiteral("citep"),
        QStringLiteral("citet"), QStringLiteral("citeauthor"), QStringLiteral("citeyear"), QStringLiteral("nocite"),
        QStringLiteral("parencite"), QStringLiteral("textcite"), QStringLiteral("autocite"), QStringLiteral("ref"),
        QStringLiteral("eqref"), QStringLiteral("pageref"), QStringLiteral("autoref"), QStringLiteral("cref"),
        QStringLiteral("Cref"), QStringLiteral("label"), QStringLiteral("begin"), QStringLiteral("end"),
        QStringLiteral("usepackage"), QStringLiteral("RequirePackage"), QStringLiteral("documentclass"),
        QStringLiteral("input"), QStringLiteral("include"), QStringLiteral("includeonly"),
        QStringLiteral("includegraphics"), QStringLiteral("bibliography"), QStringLiteral("bibliographystyle"),
        QStringLiteral("addbibresource"), QStringLiteral("url"), QStringLiteral("href"),
        QStringLiteral("pagestyle"), QStringLiteral("thispagestyle"), QStringLiteral("newcommand"),
        QStringLiteral("renewcommand"), QStringLiteral("newenvironment"), QStringLiteral("renewenvironment"),
        QStringLiteral("vspace"), QStringLiteral("hspace") };
    // command.text keeps its backslash; mid(1) is the bare name. Other commands lose only their
    // own token.
    if (!nameCommands.contains(QStringView(command.text).mid(1)))
        return;
    const QString &line = lineText();
    // The column just after the command name.
    qsizetype i = command.start - lineStart() + command.length();
    const auto skipBlanks = [&] {
        while (i < line.size() && line[i].isSpace())
            ++i;
    };
    // The argument ends at its closing character at depth 0; one that does
    // not close on this line is left to the walk.
    const auto skipGroup = [&](QChar open, QChar close) {
        if (i >= line.size() || line[i] != open)
            return false;
        int depth = 0;
        for (qsizetype j = i; j < line.size(); ++j) {
            // A backslash escapes the next character, so "\}" does not close the group.
            if (line[j] == QLatin1Char('\\')) {
                ++j;
                continue;
            }
            if (line[j] == open)
                ++depth;
            else if (line[j] == close && --depth == 0) {
                i = j + 1;
                return true;
            }
        }
        return false;
    };
    // Skips an optional star, any [..] groups and one {..} group. "\cite[p.~3]{key}" resumes after
    // "}"; without a closed brace group nothing is skipped.
    skipBlanks();
    if (i < line.size() && line[i] == QLatin1Char('*'))
        ++i;
    skipBlanks();
    while (skipGroup(QLatin1Char('['), QLatin1Char(']')))
        skipBlanks();
    if (skipGroup(QLatin1Char('{'), QLatin1Char('}')))
        resumeAt(lineStart() + int(i));
}

qsizetype TMySpellParser::commentColumn()
{
    // The comment column is kept for the current line and found again only when lineStart changes.
    if (commentLineStart_ == lineStart())
        return commentColumn_;
    const QString &line = lineText();
    commentLineStart_ = lineStart();
    commentColumn_ = line.size();
    // An escaped "\%" is passed over; with no comment the column is the line's length.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('%')) {
            commentColumn_ = i;
            break;
        }
    }
    return commentColumn_;
}

SpellWord TMySpellParser::getWord()
{
    for (;;) {
        SpellWord word = nextToken();
        // Tokens starting with a backslash are TeX commands and never come out as words.
        while (!word.isEmpty() && word.text.front() == QLatin1Char('\\')) {
            skipNameArgument(word);
            word = nextToken();
        }
        if (word.isEmpty()) {
            word_ = {};
            return {};
        }
        // A comment later in a line is no prose either.
        if (word.start - lineStart() > commentColumn()) {
            // Jumping to the line's end makes the next token come from the next line.
            resumeAt(lineStart() + int(lineText().size()));
            continue;
        }
        // A command right after a word ("word\footnote") is no part of it;
        // the walk takes it up next and passes over it. A letter written as
        // a command (Stra\ss e) stays in.
        for (qsizetype i = 1; !word.skip && i + 1 < word.text.size(); ++i) {
            if (word.text[i] != QLatin1Char('\\'))
                continue;
            const qsizetype end = commandNameEnd(word.text, i + 1);
            // A backslash not followed by an ASCII letter (an accent like \") or a letter command
            // stays inside the word.
            if (end == i + 1 || letterCommand(QStringView(word.text).mid(i + 1, end - i - 1)))
                continue;
            word.text.truncate(i);
            resumeAt(word.start + int(i));
            break;
        }
        // The second trim takes what the first could not, since each trims at most two per side:
        // "((word))." becomes "word)" and then "word". A lone punctuation mark left between them
        // is dropped.
        trim(word);
        if (word.length() == 1 && isPunctuation(word.text.front()))
            continue;
        trim(word);
        // "1pt", "to1.79ex", "x2": sizes and names, not spelling.
        if (std::any_of(word.text.cbegin(), word.text.cend(), [](QChar c) { return c.isDigit(); }))
            word.skip = true;
        word_ = word;
        return word;
    }
}
