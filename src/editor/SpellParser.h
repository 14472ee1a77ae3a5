#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The lines a spelling parser walks: the editor's or a plain string's.
// Positions are the program's character offsets (a line break counts one),
// line indexes count from 0.
class SpellText {
public:
    virtual ~SpellText() = default;
    virtual int lineCount() const = 0;
    virtual QString line(int index) const = 0; // without its line break
    virtual int lineStart(int index) const = 0;
    virtual int lineOf(int position) const = 0;
};

// A plain string's lines (tests, benchmarks, the command line).
class StringSpellText : public SpellText {
public:
    explicit StringSpellText(const QString &text);
    int lineCount() const override { return int(starts_.size()); }
    QString line(int index) const override;
    int lineStart(int index) const override { return starts_.at(index); }
    int lineOf(int position) const override;

private:
    QString text_;
    QList<int> starts_;
};

// What the checker's configuration tells the parser to pass over.
struct SpellParserOptions {
    bool ignoreTags = false; // "<...>", possibly over several lines
    bool ignoreAddresses = true; // e-mail and web addresses as one token
    QString quoteCharacters = QStringLiteral("%"); // lines that begin so are skipped
};

// One token: the word and where it stands. skip marks an address, which
// is returned so that it counts as a word but is never checked.
struct SpellWord {
    QString text;
    int start = -1;
    bool skip = false;
    bool isEmpty() const { return text.isEmpty(); }
    int length() const { return int(text.size()); }
};

namespace SpellWords {

// Word characters are decided by Unicode category rather than a table of
// 256 flags: letters and combining marks of every script (accented Latin,
// Cyrillic, Greek ...), decimal digits and the apostrophe.
bool isWordCharacter(QStringView text, qsizetype i);

// Turns TeX's accent commands and babel's quote shorthands inside a word
// into the letters they stand for (M\"uller -> Müller, caf\'e -> café,
// Stra\ss e -> Straße), so that the dictionary sees the word as written.
QString decodeTeX(const QString &word);

// Whether a word has any letter: tokens of digits or quotes alone are not
// spelling.
bool hasLetter(const QString &word);

// The word around a column of a line for a thesaurus lookup: from the
// character before the column back to the nearest delimiter and forward
// to the next one. Returns {start, length}; length 0 when there is none.
struct Span {
    int start = 0;
    int length = 0;
};
Span thesaurusWordAt(const QString &line, int column);

} // namespace SpellWords

// Walks the text and hands out one word at a time, from a start position
// to a range end. A word that was replaced is told with replaceCurrentWord,
// so that the walk resumes after the new text and the range end follows.
class TSyntaxMemoSpellParser {
public:
    explicit TSyntaxMemoSpellParser(const SpellText &text, SpellParserOptions options = {});
    virtual ~TSyntaxMemoSpellParser() = default;
    TSyntaxMemoSpellParser(const TSyntaxMemoSpellParser &) = delete;
    TSyntaxMemoSpellParser &operator=(const TSyntaxMemoSpellParser &) = delete;

    // Characters that belong to words besides the Unicode rule.
    void setExtraWordCharacters(const QString &characters) { extra_ = characters; }
    bool isWordCharacter(QStringView text, qsizetype i) const;

    // From the caret to the end of the text.
    void startAtCaret(int caret);
    // From the start of the word that holds start; no word starts after end.
    void setRange(int start, int end);
    // The next word, or an empty one when done.
    virtual SpellWord getWord();
    bool done() const { return done_; }
    int rangeEnd() const { return rangeEnd_; }
    // The current word was replaced in the text by one of newLength
    // characters.
    void replaceCurrentWord(int newLength);
    const SpellWord &currentWord() const { return word_; }

protected:
    // The next raw token (Algorithm of the plain parser).
    SpellWord nextToken();
    // Resumes the walk at a position of the current line.
    void resumeAt(int position);
    const QString &lineText() const { return lineText_; }
    int lineStart() const { return lineStart_; }
    SpellWord word_;

private:
    bool loadLine(int index);
    int textEnd() const;

    const SpellText &text_;
    SpellParserOptions options_;
    QString extra_;
    QString lineText_;
    int line_ = 0;
    int lineStart_ = 0;
    int column_ = 0; // 0-based, where the walk goes on
    int rangeEnd_ = 0;
    bool done_ = true;
};

// The parser for TeX: TeX commands are never words, the backslash and the
// double quote are word characters (so M\"uller stays one word), and
// punctuation around a word is trimmed.
class TMySpellParser : public TSyntaxMemoSpellParser {
public:
    explicit TMySpellParser(const SpellText &text, SpellParserOptions options = {});
    SpellWord getWord() override;

    static bool isPunctuation(QChar c);

private:
    void trim(SpellWord &word) const;
    // After a command whose argument is a name rather than prose (\cite,
    // \ref, \label, \begin, \usepackage ...): the walk goes on behind its
    // optional and braced argument on the same line.
    void skipNameArgument(const SpellWord &command);
    // Where the current line's "%" comment starts (a "%" behind an even
    // number of backslashes); the line's length when it has none.
    qsizetype commentColumn();

    int commentLineStart_ = -1;
    qsizetype commentColumn_ = 0;
};
