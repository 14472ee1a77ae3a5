// Find and replace on a plain string: the cases of FindCases.h, the undo
// step of Replace all, and the percentage on very long texts.
#include "FindCases.h"
#include "QtPrinters.h"
#include "editor/EditorText.h"

#include <gtest/gtest.h>

#include <cctype>

namespace FindCases {
// Lets gtest print the case name instead of the bytes of the struct.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}
} // namespace FindCases

namespace {

// A text with a selection, searched as the editor searches.
class StringTarget : public FindTarget {
public:
    // Keeps the text and selection in memory; start and length are taken as given.
    StringTarget(const QString &text, int start, int length) : text_(text), start_(start), length_(length) { }

    int length() const override { return int(text_.size()); }
    QString text() const override { return text_; }
    // The caret sits at the end of the selection, so a forward search goes on after a selected
    // match.
    int caretPosition() const override { return start_ + length_; }
    int selectionStart() const override { return start_; }
    int selectionLength() const override { return length_; }
    QString selectedText() const override { return text_.mid(start_, length_); }
    void setSelection(int start, int length) override
    {
        start_ = start;
        length_ = length;
    }
    // Returns the index of the first match at or after from or, going backward, of the last match
    // ending at or before from; -1 when there is none. Whole words are tested with
    // EditorText::isWholeWord on the span of the match.
    int find(const QString &what, int from, bool caseSensitive, bool wholeWords, bool backward) const override
    {
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const auto whole = [&](qsizetype at) {
            return !wholeWords || EditorText::isWholeWord(text_, at, at + what.size());
        };
        if (!backward) {
            // Steps one character past a rejected match, so overlapping matches are tried too.
            for (qsizetype at = text_.indexOf(what, from, cs); at >= 0; at = text_.indexOf(what, at + 1, cs))
                if (whole(at))
                    return int(at);
            return -1;
        }
        // Starting at from minus the pattern length keeps the match end at or before from: for a
        // in "a a" with from 3, the search starts at 2. A from smaller than the pattern length
        // finds nothing.
        for (qsizetype at = from - what.size(); at >= 0; --at) {
            // lastIndexOf jumps to the nearest match at or before at; if that match is not a whole
            // word, the loop's --at moves one back and searches again.
            at = text_.lastIndexOf(what, at, cs);
            if (at < 0)
                break;
            if (whole(at))
                return int(at);
        }
        return -1;
    }
    // Counts every edit. Outside a group each edit is its own undo step; inside a group only the
    // first edit adds one.
    void replaceRange(int start, int length, const QString &text) override
    {
        text_.replace(start, length, text);
        ++edits_;
        if (groupDepth_ == 0 || !groupEdited_)
            ++undoSteps_;
        groupEdited_ = groupDepth_ > 0;
    }
    // Only the outermost begin resets the flag, so nested groups together still add just one undo
    // step.
    void beginUndoGroup() override
    {
        if (groupDepth_++ == 0)
            groupEdited_ = false;
    }
    void endUndoGroup() override { --groupDepth_; }

    int undoSteps() const { return undoSteps_; }
    int edits() const { return edits_; }

private:
    QString text_;
    int start_;
    int length_;
    int groupDepth_ = 0;
    bool groupEdited_ = false;
    int undoSteps_ = 0;
    int edits_ = 0;
};

class FindCaseTest : public testing::TestWithParam<FindCases::Case> { };

TEST_P(FindCaseTest, GivesTheSelectionTextAndQuestions)
{
    const FindCases::Case &c = GetParam();
    const FindCases::Marked before = FindCases::parse(c.before);
    StringTarget target(before.text, before.start, before.length);
    QString asked;
    const FindCases::Result result = FindCases::run(target, c, asked);
    EXPECT_EQ(FindCases::mark(target.text(), target.selectionStart(), target.selectionLength()),
        QString::fromUtf16(c.after));
    EXPECT_EQ(asked, QString::fromLatin1(c.questions));
    EXPECT_EQ(int(result), int(c.result));
    // An unchanged text was not touched at all, so nothing marks it modified.
    if (target.text() == before.text) {
        EXPECT_EQ(target.edits(), 0);
    }
    // Replace all on its own must fold all its edits into one undo step, or into none when nothing
    // was found.
    if (QByteArrayView(c.steps) == "a") {
        EXPECT_LE(target.undoSteps(), 1);
    }
}

// gtest names may hold only letters, digits and underscores, so every other character of a case
// name becomes _.
INSTANTIATE_TEST_SUITE_P(Table, FindCaseTest, testing::ValuesIn(FindCases::cases),
    [](const testing::TestParamInfo<FindCases::Case> &row) {
        std::string name;
        for (const char *p = row.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// 100 % of a text longer than 21,474,836 characters: P * 100 overflows 32
// bits there.
TEST(FindReplaceTest, PercentageOfAVeryLongText)
{
    StringTarget target(QString(30'000'000, QLatin1Char('x')), 29'000'000, 0);
    FindReplace engine;
    engine.open(target);
    ASSERT_TRUE(engine.percent().has_value());
    // 29,000,000 of 30,000,000 is 96.67 %, cut down to 96.
    EXPECT_EQ(*engine.percent(), 96);

    target.setSelection(0, 0);
    engine.again(target);
    EXPECT_FALSE(engine.percent().has_value()); // at the start: the panel keeps its text
}

TEST(FindReplaceTest, InvalidPatternNamesTheError)
{
    StringTarget target(QStringLiteral("a(b"), 0, 0);
    FindReplace engine;
    FindOptions options;
    options.regularExpression = true;
    EXPECT_EQ(engine.search(target, QStringLiteral("a(b"), options), FindReplace::Result::InvalidPattern);
    // The error text names both the pattern and the reason the regular expression failed.
    EXPECT_TRUE(engine.errorText().contains(QStringLiteral("a(b"))) << engine.errorText().toStdString();
    EXPECT_TRUE(engine.errorText().contains(QStringLiteral("missing closing parenthesis")))
        << engine.errorText().toStdString();
}

TEST(FindReplaceTest, EmptyFindTextDoesNothing)
{
    StringTarget target(QStringLiteral("abc"), 1, 0);
    FindReplace engine;
    int questions = 0;
    // The comma operator counts the question and still answers Yes.
    engine.setQuestion([&](const QString &) { return ++questions, true; });
    EXPECT_EQ(engine.search(target, QString(), {}), FindReplace::Result::NoText);
    EXPECT_EQ(engine.replaceAll(target, QString(), QStringLiteral("x"), {}), FindReplace::Result::NoText);
    // With nothing to search for, no question is asked and the text stays as it was.
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(target.text(), QStringLiteral("abc"));
}

} // namespace
