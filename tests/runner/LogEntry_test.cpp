/*
 * Tests how log text is sorted into categories, which categories count as errors, and which digits
 * become an entry's line number.
 */
#include "runner/LogEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(LogEntry, categoryIsTheFirstTestThatHolds)
{
    // Several texts match more than one test, so the expected category shows their order. "float
    // at end of file" is a missing file, "Overfull float" a float warning, and "Underfull and
    // Overfull" an overfull box.
    const struct {
        const char *text;
        LogCategory expected;
    } cases[] = {
        { "Warning: Citation `x' undefined in file a.tex", LogCategory::RefErrors },
        { "float at end of file", LogCategory::MissingFiles },
        { "Overfull float", LogCategory::FloatWarnings },
        { "Underfull and Overfull", LogCategory::OverfullBoxes },
        { "LaTeX Warning: Underfull", LogCategory::UnderfullBoxes },
        { "LaTeX Font Warning: Font Info", LogCategory::FontWarnings },
        { "LaTeX Font Info: ... okay", LogCategory::FontInfos },
        { "Missing character: There is no x in font cmr10! Warning", LogCategory::FontErrors },
        { "Package foo wArNiNg: bar", LogCategory::GeneralWarnings },
        { " Undefined control sequence.", LogCategory::GeneralErrors },
        { "", LogCategory::GeneralErrors },
        // All tests but the last are case-sensitive...
        { "reference, citation, File, Float, overfull, underfull, font info, missing character", LogCategory::GeneralErrors },
        // ...and the last upper-cases ASCII letters only (U+0131 would
        // upper-case to I).
        { "WARN\xc4\xb1NG", LogCategory::GeneralErrors },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LogCategoryCaption(LogCategoryOf(c.text)), LogCategoryCaption(c.expected)) << c.text;
}

TEST(LogEntry, errorCategoriesAreThoseWithErrorInTheirCaption)
{
    // Walks every value from 0 through GeneralErrors and requires IsErrorCategory to agree with
    // the word "Error" in its caption.
    for (int i = 0; i <= int(LogCategory::GeneralErrors); ++i) {
        const auto category = LogCategory(i);
        EXPECT_EQ(IsErrorCategory(category), LogCategoryCaption(category).contains(QLatin1StringView("Error")))
            << LogCategoryCaption(category).data();
    }
}

TEST(LogEntry, lineNumberIsTheLastRunOfDigitsWhenTheTextSaysLine)
{
    const struct {
        const char *text, *expected;
    } cases[] = {
        { "Overfull \\hbox (15.0pt too wide) in paragraph at lines 10--12", "12" },
        { "Reference `a' on page 3 undefined on input line 5.", "5" },
        { "line 7 of 120 pages", "120" },
        { "No file thesis.bbl.", "" },
        { "Line 5", "" },
        { "on input line .", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LogLineNumberOf(c.text), QByteArrayView(c.expected)) << c.text;
}

} // namespace
