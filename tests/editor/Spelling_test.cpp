// The TeX-aware word walk as a table (text -> words with positions), the
// Hunspell checker on the installed en_US dictionary and on a small
// Latin-1 one, and the Change all / Ignore all flow of a check run.
#include "QtPrinters.h"
#include "editor/SpellCheckRun.h"
#include "editor/SpellChecker.h"
#include "editor/SpellParser.h"
#include "editor/Thesaurus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One word as the walk reports it; the defaulted equality lets a test compare whole vectors of
// tokens with a table row, and skip defaults to false so rows mark only the tokens that are
// flagged.
struct Token {
    QString text;
    int start;
    bool skip = false;
    bool operator==(const Token &) const = default;
};

// Found by argument-dependent lookup, so a failed comparison prints a token as "word"@9, with "
// (skip)" appended when flagged.
void PrintTo(const Token &t, std::ostream *out)
{
    *out << '"' << t.text.toStdString() << "\"@" << t.start << (t.skip ? " (skip)" : "");
}

// Walks the text from the caret and collects every word until getWord returns an empty word, which
// is how the parser signals the end.
std::vector<Token> walk(const QString &text, int caret = 0, SpellParserOptions options = {})
{
    StringSpellText lines(text);
    TMySpellParser parser(lines, options);
    // The caret is set before the first getWord; with caret 5 inside "two" (offsets 4 to 6) the
    // first token is "two"@4, so the walk starts at the beginning of the word the caret stands in.
    parser.startAtCaret(caret);
    std::vector<Token> tokens;
    for (SpellWord word = parser.getWord(); !word.isEmpty(); word = parser.getWord()) {
        tokens.push_back({ word.text, word.start, word.skip });
        // Caps the walk at 101 tokens, so a parser that never returns an empty word fails the
        // comparison instead of hanging the test.
        if (tokens.size() > 100)
            break; // a walk that does not end
    }
    return tokens;
}

// One table row; caret and ignoreTags default to 0 and false, so most rows give only name, text
// and words.
struct ParserCase {
    const char *name;
    QString text;
    std::vector<Token> words;
    int caret = 0;
    bool ignoreTags = false;
};

// Prints only the row's name, which keeps gtest's parameter output short.
void PrintTo(const ParserCase &c, std::ostream *out)
{
    *out << c.name;
}

class ParserTable : public ::testing::TestWithParam<ParserCase> { };

TEST_P(ParserTable, WordsWithPositions)
{
    // The whole token list is compared, start offsets and skip flags included, so a shift of one
    // position fails the row.
    const ParserCase &c = GetParam();
    SpellParserOptions options;
    options.ignoreTags = c.ignoreTags;
    EXPECT_EQ(walk(c.text, c.caret, options), c.words);
}

// Starts are offsets into the whole text, newlines counted: "% teh comment\n" is 14 characters, so
// "some" starts at 14, and "some % more\n" adds 12 more, putting "next" at 26. A true third field
// marks a token that is reported but not to be checked, such as an address, a number or "to1" and
// "79ex", which the dot in 1.79ex splits apart. In the names row, the arguments of \cite, \ref,
// \begin and \label yield no words, while \emph's argument does, giving "wrod"@75.
const ParserCase parserCases[] = {
    { "commands only", QStringLiteral("\\documentclass\\begin \\end\\par \\\\ \\LaTeX"), {} },
    { "command arguments are text", QStringLiteral("\\section{Intro} ok"),
        { { QStringLiteral("Intro"), 9 }, { QStringLiteral("ok"), 16 } } },
    { "comment line skipped, and a comment later in a line", QStringLiteral("% teh comment\nsome % more\nnext"),
        { { QStringLiteral("some"), 14 }, { QStringLiteral("next"), 26 } } },
    { "an escaped percent sign is text", QStringLiteral("a \\% b % c"), { { QStringLiteral("a"), 0 }, { QStringLiteral("b"), 5 } } },
    { "comment line after a text line", QStringLiteral("a\n%b c\nd"), { { QStringLiteral("a"), 0 }, { QStringLiteral("d"), 7 } } },
    { "e-mail and web addresses as one token", QStringLiteral("mail me@x.org or http://x.org/a?b=1 now"),
        { { QStringLiteral("mail"), 0 }, { QStringLiteral("me@x.org"), 5, true }, { QStringLiteral("or"), 14 },
            { QStringLiteral("http://x.org/a?b=1"), 17, true }, { QStringLiteral("now"), 36 } } },
    { "https and ftp too, the scheme in any case", QStringLiteral("HTTPS://a.b ftp://c.d"),
        { { QStringLiteral("HTTPS://a.b"), 0, true }, { QStringLiteral("ftp://c.d"), 12, true } } },
    { "a colon after another word is no address", QStringLiteral("note: this"),
        { { QStringLiteral("note"), 0 }, { QStringLiteral("this"), 6 } } },
    { "tags skipped when asked, over lines", QStringLiteral("a <b>c</b> d <x\ny> e"),
        { { QStringLiteral("a"), 0 }, { QStringLiteral("c"), 5 }, { QStringLiteral("d"), 11 }, { QStringLiteral("e"), 19 } },
        0, true },
    { "tags are text otherwise", QStringLiteral("a <b> c"),
        { { QStringLiteral("a"), 0 }, { QStringLiteral("b"), 3 }, { QStringLiteral("c"), 6 } } },
    { "TeX quotes trimmed", QStringLiteral("``word'' ''ab''"), { { QStringLiteral("word"), 2 }, { QStringLiteral("ab"), 11 } } },
    { "two characters keep their punctuation", QStringLiteral("x' 'y 'abc'"),
        { { QStringLiteral("x'"), 0 }, { QStringLiteral("'y"), 3 }, { QStringLiteral("abc"), 7 } } },
    // Two at each end, then two more: the fifth stays.
    { "at most four trimmed at each end", QStringLiteral("'''''abc'''''"), { { QStringLiteral("'abc'"), 4 } } },
    { "a lone double quote is skipped", QStringLiteral("say \" yes"), { { QStringLiteral("say"), 0 }, { QStringLiteral("yes"), 6 } } },
    { "umlaut written with a double quote stays one word", QStringLiteral("M\\\"uller Gr\"u\"se"),
        { { QStringLiteral("M\\\"uller"), 0 }, { QStringLiteral("Gr\"u\"se"), 9 } } },
    { "letters beyond Latin-1 are word characters",
        QStringLiteral("caf\u00e9 \u041c\u043e\u0441\u043a\u0432\u0430 \u03bb\u03cc\u03b3\u03bf\u03c2 \u0142\u00f3d\u017a"),
        { { QStringLiteral("caf\u00e9"), 0 }, { QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430"), 5 },
            { QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2"), 12 }, { QStringLiteral("\u0142\u00f3d\u017a"), 18 } } },
    { "a letter outside the BMP", QStringLiteral("a\U0001D4B6b c"), { { QStringLiteral("a\U0001D4B6b"), 0 }, { QStringLiteral("c"), 5 } } },
    { "a command right after a word is no part of it", QStringLiteral("word\\footnote{note} end\\\\"),
        { { QStringLiteral("word"), 0 }, { QStringLiteral("note"), 14 }, { QStringLiteral("end"), 20 } } },
    { "a letter written as a command stays in the word", QStringLiteral("Stra\\ss e"),
        { { QStringLiteral("Stra\\ss"), 0 }, { QStringLiteral("e"), 8 } } },
    { "punctuation and digits", QStringLiteral("Yes, in 2024 (twice)."),
        { { QStringLiteral("Yes"), 0 }, { QStringLiteral("in"), 5 }, { QStringLiteral("2024"), 8, true },
            { QStringLiteral("twice"), 14 } } },
    { "sizes and names with digits are never checked", QStringLiteral("\\vbox to1.79ex{\\vspace{1pt}} x2 ok"),
        { { QStringLiteral("to1"), 6, true }, { QStringLiteral("79ex"), 10, true }, { QStringLiteral("x2"), 29, true },
            { QStringLiteral("ok"), 32 } } },
    { "arguments that are names, not prose",
        QStringLiteral("See \\cite[p.~2]{knuth} and \\ref {fig:teh}, \\begin{itemize} \\label{x} \\emph{wrod}"),
        { { QStringLiteral("See"), 0 }, { QStringLiteral("and"), 23 }, { QStringLiteral("wrod"), 75 } } },
    { "from the caret, which stands inside a word", QStringLiteral("one two three"),
        { { QStringLiteral("two"), 4 }, { QStringLiteral("three"), 8 } }, 5 },
    { "from the caret on a later line", QStringLiteral("one\ntwo\nthree"), { { QStringLiteral("three"), 8 } }, 8 },
    { "empty text", QString(), {} },
};

INSTANTIATE_TEST_SUITE_P(Spelling, ParserTable, ::testing::ValuesIn(parserCases),
    [](const ::testing::TestParamInfo<ParserCase> &param) {
        // gtest test names may hold only letters, digits and underscores, so every other character
        // becomes '_', turning "e-mail and web addresses" into "e_mail_and_web_addresses".
        std::string name = param.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(SpellParser, RangeEndStopsTheWalk)
{
    StringSpellText lines(QStringLiteral("alpha beta gamma"));
    TMySpellParser parser(lines);
    // In "alpha beta gamma", "beta" spans 6 to 9 and "gamma" starts at 11; a range starting at 8
    // still yields the whole "beta", and an end at 10 stops the walk before "gamma", so the next
    // word is empty and done() reports true.
    parser.setRange(8, 10); // from inside "beta" to before "gamma"
    EXPECT_EQ(parser.getWord().text, QStringLiteral("beta"));
    EXPECT_TRUE(parser.getWord().isEmpty());
    EXPECT_TRUE(parser.done());
}

TEST(SpellWords, DecodeTeX)
{
    // Accent commands and babel's double-quote shorthands become the letters themselves: "s
    // becomes ß, \ss becomes ß and \'e becomes é, while text without them passes through
    // unchanged.
    EXPECT_EQ(SpellWords::decodeTeX(QStringLiteral("M\\\"uller")), QStringLiteral("M\u00fcller"));
    EXPECT_EQ(SpellWords::decodeTeX(QStringLiteral("Gr\"u\"se")), QStringLiteral("Gr\u00fc\u00dfe"));
    EXPECT_EQ(SpellWords::decodeTeX(QStringLiteral("caf\\'e")), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(SpellWords::decodeTeX(QStringLiteral("Stra\\ss")), QStringLiteral("Stra\u00df"));
    EXPECT_EQ(SpellWords::decodeTeX(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(SpellWords, ThesaurusWordAroundTheCaret)
{
    // Offsets: "happy" spans 10 to 14, '}' is at 15, the space at 16 and "day" starts at 17, so
    // column 15 sits right after the 'y' and column 16 sits between '}' and the space.
    const QString line = QStringLiteral("a \\textbf{happy} day.");
    const auto word = [&](int column) {
        // thesaurusWordAt returns a start and length rather than a string; the lambda cuts the
        // word back out, so an empty span yields an empty QString.
        const SpellWords::Span span = SpellWords::thesaurusWordAt(line, column);
        return line.mid(span.start, span.length);
    };
    EXPECT_EQ(word(12), QStringLiteral("happy")); // inside
    EXPECT_EQ(word(15), QStringLiteral("happy")); // just after
    EXPECT_EQ(word(17), QStringLiteral("day")); // just before
    EXPECT_EQ(word(16), QString()); // between two delimiters
}

// --- The checker

QString writeDictionary(const QTemporaryDir &dir, const QString &language, const QByteArray &aff, const QByteArray &dic)
{
    // Writes <language>.aff and <language>.dic into the folder and returns the folder path, or an
    // empty string as soon as either file fails, which lets the caller ASSERT on emptiness.
    for (const auto &[suffix, bytes] : { std::pair { ".aff", aff }, std::pair { ".dic", dic } }) {
        QFile file(dir.path() + QLatin1Char('/') + language + QLatin1String(suffix));
        // A short write counts as a failure just like a failed open.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
    }
    return dir.path();
}

TEST(SpellChecker, DefaultLanguage)
{
    const QStringList installed { QStringLiteral("de_DE"), QStringLiteral("en_US") };
    // The locale's encoding suffix is ignored, so de_DE.UTF-8 picks de_DE; en_GB and fr_FR, which
    // are not installed, both get en_US; with only de_DE installed and the C locale, de_DE is
    // picked; with nothing installed the result is an empty string.
    EXPECT_EQ(SpellChecker::defaultLanguage(installed, QStringLiteral("de_DE.UTF-8")), QStringLiteral("de_DE"));
    EXPECT_EQ(SpellChecker::defaultLanguage(installed, QStringLiteral("en_GB")), QStringLiteral("en_US"));
    EXPECT_EQ(SpellChecker::defaultLanguage(installed, QStringLiteral("fr_FR")), QStringLiteral("en_US"));
    EXPECT_EQ(SpellChecker::defaultLanguage({ QStringLiteral("de_DE") }, QStringLiteral("C")), QStringLiteral("de_DE"));
    EXPECT_EQ(SpellChecker::defaultLanguage({}, QStringLiteral("en_US")), QString());
}

TEST(SpellChecker, MissingDictionarySaysHowToInstallOne)
{
    QTemporaryDir empty;
    SpellChecker checker;
    QString error;
    // The only search folder is an empty temporary one, so the load has to fail, and the error
    // must carry an apt-get install hint.
    EXPECT_FALSE(checker.load(QStringLiteral("xx_XX"), &error, { empty.path() }));
    EXPECT_TRUE(error.contains(QStringLiteral("apt-get install"))) << error.toStdString();
    EXPECT_FALSE(checker.isLoaded());
    // Without a dictionary nothing is marked.
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("qwzx")));
}

// A Latin-1 dictionary gets its words in Latin-1; a letter it cannot hold
// is simply unknown.
TEST(SpellChecker, WordsGoInTheDictionarysEncoding)
{
    QTemporaryDir dir;
    // The literal is split after \xdf because a hex escape takes every hex digit that follows, so
    // "\xdfe" would be read as one out-of-range escape instead of ß followed by 'e'. The .dic
    // content is the word count 2, then Straße and Müller in Latin-1 bytes.
    const QString folder = writeDictionary(dir, QStringLiteral("de_XX"), "SET ISO8859-1\n",
        QByteArray("2\nStra\xdf"
                   "e\nM\xfcller\n"));
    ASSERT_FALSE(folder.isEmpty());
    // With explicit folders, a language is found by the name of its .aff/.dic pair.
    EXPECT_EQ(SpellChecker::installedLanguages({ folder }), QStringList { QStringLiteral("de_XX") });
    SpellChecker checker;
    QString error;
    ASSERT_TRUE(checker.load(QStringLiteral("de_XX"), &error, { folder })) << error.toStdString();
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Stra\u00dfe")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("M\\\"uller"))); // TeX's umlaut
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("M\"uller"))); // babel's
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("Muller")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430")));
}

// Runs its tests against the system's en_US dictionary and skips them where that dictionary is not
// installed. The user dictionary points into a temporary folder, so added words never reach a real
// user dictionary and disappear with the fixture.
class EnglishChecker : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body as well.
        if (!SpellChecker::installedLanguages().contains(QStringLiteral("en_US")))
            GTEST_SKIP() << "the en_US Hunspell dictionary is not installed (hunspell-en-us)";
        QString error;
        ASSERT_TRUE(checker_.load(QStringLiteral("en_US"), &error)) << error.toStdString();
        // Set after a successful load; the tests below rely on this file as the place where added
        // words are kept.
        checker_.setUserDictionary(dir_.path() + QStringLiteral("/default.udt"));
    }
    QTemporaryDir dir_;
    SpellChecker checker_;
};

TEST_F(EnglishChecker, KnowsWordsAndSuggests)
{
    EXPECT_TRUE(checker_.isCorrect(QStringLiteral("spelling")));
    EXPECT_TRUE(checker_.isCorrect(QStringLiteral("Hello")));
    EXPECT_TRUE(checker_.isCorrect(QStringLiteral("don't")));
    // A number counts as correct, so digits are never marked.
    EXPECT_TRUE(checker_.isCorrect(QStringLiteral("2024")));
    EXPECT_FALSE(checker_.isCorrect(QStringLiteral("speling")));
    EXPECT_FALSE(checker_.isCorrect(QStringLiteral("teh")));
    EXPECT_TRUE(checker_.suggestions(QStringLiteral("speling")).contains(QStringLiteral("spelling")));
}

TEST_F(EnglishChecker, UserDictionaryIsKeptInItsFile)
{
    const QString word = QStringLiteral("Tavrelish");
    ASSERT_FALSE(checker_.isCorrect(word));
    QString error;
    ASSERT_TRUE(checker_.addToUserDictionary(word, &error)) << error.toStdString();
    EXPECT_TRUE(checker_.isCorrect(word));
    // A second checker that is loaded fresh but shares the same user dictionary path knows the
    // word, which shows the addition was written to the file and not only kept in memory.
    SpellChecker again;
    again.load(QStringLiteral("en_US"), &error);
    again.setUserDictionary(checker_.userDictionary());
    EXPECT_TRUE(again.isCorrect(word));
    ASSERT_TRUE(again.removeFromUserDictionary(word, &error));
    EXPECT_FALSE(again.isCorrect(word));
}

// --- A check run on a small document

// A string that the run edits, read through the same lines interface.
class EditableText : public SpellText, public SpellTarget {
public:
    // Serves both as the text the run walks and as the target it edits, so a replacement is seen
    // by the very next line query.
    explicit EditableText(const QString &text) : text_(text) { }
    // Each query builds a new StringSpellText over the current string, so line starts and counts
    // always reflect earlier replacements.
    int lineCount() const override { return StringSpellText(text_).lineCount(); }
    QString line(int index) const override { return StringSpellText(text_).line(index); }
    int lineStart(int index) const override { return StringSpellText(text_).lineStart(index); }
    int lineOf(int position) const override { return StringSpellText(text_).lineOf(position); }
    // Records every word the run displays, in order, so a test can check which words the user
    // would have seen.
    void showWord(int start, int length) override { shown.push_back(text_.mid(start, length)); }
    void replaceWord(int start, int length, const QString &text) override { text_.replace(start, length, text); }
    QString text_;
    std::vector<QString> shown;
};

TEST_F(EnglishChecker, ChangeAllAndIgnoreAllFlow)
{
    EditableText doc(QStringLiteral("\\section{Teh start}\nteh wrold, teh wrold.\n% teh comment\nqwzx and qwzx teh"));
    // The same object is passed as text and as target, and the walk starts at offset 0.
    SpellCheckRun run(doc, doc, checker_, 0);
    ASSERT_TRUE(run.next());
    EXPECT_EQ(run.word().text, QStringLiteral("Teh"));
    // change fixes only this occurrence; the run then moves on to the next misspelled word, the
    // "teh" on line two.
    ASSERT_TRUE(run.change(QStringLiteral("The")));
    EXPECT_EQ(run.word().text, QStringLiteral("teh"));
    // changeAll also replaces the later "teh" on line two and the one on the last line, but never
    // the "teh" inside the comment line, which the walk skips.
    ASSERT_TRUE(run.changeAll(QStringLiteral("the")));
    EXPECT_EQ(run.word().text, QStringLiteral("wrold"));
    // After ignoreAll on "wrold", its second occurrence is passed over as well.
    ASSERT_TRUE(run.ignoreAll());
    // "teh" and "wrold" again are dealt with; the comment line is skipped.
    EXPECT_EQ(run.word().text, QStringLiteral("qwzx"));
    // False because no word is left after this one: the second "qwzx" is now ignored and the last
    // "teh" has already been changed.
    EXPECT_FALSE(run.ignoreAll());
    EXPECT_EQ(doc.text_, QStringLiteral("\\section{The start}\nthe wrold, the wrold.\n% teh comment\nqwzx and qwzx the"));
    // Every word is shown only once; occurrences handled by changeAll or ignoreAll are never
    // displayed.
    EXPECT_EQ(doc.shown, (std::vector<QString> { QStringLiteral("Teh"), QStringLiteral("teh"), QStringLiteral("wrold"), QStringLiteral("qwzx") }));
    // Four changes: "Teh" to "The" plus three "teh" to "the".
    EXPECT_EQ(run.wordsChanged(), 4);
}

// A replacement of another length moves the rest of the walk and its end.
TEST_F(EnglishChecker, ChangeToLongerAndShorterWords)
{
    // In "a teh b wrold c", "teh" sits at 2 and "wrold" at 8; the run starts at offset 2.
    EditableText doc(QStringLiteral("a teh b wrold c"));
    SpellCheckRun run(doc, doc, checker_, 2);
    ASSERT_TRUE(run.next());
    // "thereafter" is seven characters longer than "teh", so "wrold" moves from 8 to 15, and the
    // end of the walk has to move by the same amount.
    ASSERT_TRUE(run.change(QStringLiteral("thereafter")));
    EXPECT_EQ(run.word().text, QStringLiteral("wrold"));
    EXPECT_EQ(run.word().start, 15);
    // After "w" the only word left is "c", which is correct, so change finds no next word and
    // returns false.
    EXPECT_FALSE(run.change(QStringLiteral("w")));
    EXPECT_EQ(doc.text_, QStringLiteral("a thereafter b w c"));
}

} // namespace

namespace {

TEST(Thesaurus, OffersSynonymsOfTheInstalledEnglishOne)
{
    Thesaurus thesaurus;
    QString error;
    // Skips the test where the en_US thesaurus cannot be loaded.
    if (!thesaurus.load(QStringLiteral("en_US"), &error))
        GTEST_SKIP() << "the en_US thesaurus is not installed (mythes-en-us)";
    // A prefix match, so any synonym entry that begins with the wanted word counts.
    const auto hasSynonym = [](const QList<Thesaurus::Meaning> &meanings, const QString &wanted) {
        for (const Thesaurus::Meaning &meaning : meanings)
            for (const QString &synonym : meaning.synonyms)
                if (synonym.startsWith(wanted))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasSynonym(thesaurus.lookup(QStringLiteral("happy")), QStringLiteral("glad")));
    // A capital at the start of a sentence is looked up in lower case too.
    EXPECT_TRUE(hasSynonym(thesaurus.lookup(QStringLiteral("Happy")), QStringLiteral("glad")));
    // A word the thesaurus does not know yields an empty list, not an error.
    EXPECT_TRUE(thesaurus.lookup(QStringLiteral("qwzxv")).isEmpty());
}

TEST(Thesaurus, MissingOneSaysHowToInstallIt)
{
    QTemporaryDir empty;
    Thesaurus thesaurus;
    QString error;
    // Only an empty folder is searched, so the load fails with an install hint, and lookups on the
    // unloaded thesaurus return nothing.
    EXPECT_FALSE(thesaurus.load(QStringLiteral("xx_XX"), &error, { empty.path() }));
    EXPECT_TRUE(error.contains(QStringLiteral("apt-get install"))) << error.toStdString();
    EXPECT_TRUE(thesaurus.lookup(QStringLiteral("happy")).isEmpty());
}

} // namespace
