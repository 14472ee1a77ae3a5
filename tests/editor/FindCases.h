/*
 * Shared test data for find and replace. It holds a table of cases, helpers that turn the marked
 * texts into text plus selection and back, and run, which drives one FindReplace through a case's
 * steps on any FindTarget. run opens the engine first, so the target must already hold the before
 * selection. Afterwards the caller marks the target's selection again and compares it with after.
 * Questions the engine asks are answered from the case and logged as letters.
 */
#pragma once

// Find and replace cases, run against a plain string (FindReplace_test)
// and against the editor control (tst_findreplace). In the texts « and »
// mark the selection (the scope when the dialog opens), «» alone the caret.

#include "editor/FindReplace.h"
#include "editor/FindTarget.h"

#include <QString>
#include <QStringList>

namespace FindCases {

// Bits combined with | in a case's flags; optionsOf turns each bit into one FindOptions field.
enum Flag : unsigned {
    MatchCase = 1,
    Words = 2,
    Regex = 4,
    Back = 8,
    // Search only within the text selected when the engine is opened.
    InSelection = 16,
    // The first search covers the whole scope instead of starting at the caret; later searches go
    // on from the match.
    Entire = 32,
};

using Result = FindReplace::Result;

struct Case {
    const char *name;
    const char16_t *before;
    const char *steps; // s Search, r Replace, a Replace all, g Find again
    const char16_t *what;
    const char16_t *with;
    unsigned flags;
    // Each question takes the next letter. For a text with no match, "YN" wraps at the first
    // end-of-file question and closes at the second, which logs FF and ends with Closed.
    const char *answers; // Y or N per question; No once they run out
    const char16_t *after;
    // Expected log of the questions in the order asked; a question that is neither of the two is
    // logged as ?.
    const char *questions; // F "End of file reached...", S "End of selection reached..."
    // Expected result of the final step only; earlier steps are checked just through the final
    // text and selection.
    Result result; // of the last step
};

// clang-format off
inline const Case cases[] = {
    // Case and whole words.
    { "any case finds TeX in tex", u"«»LaTeXe tex TeX", "s", u"TeX", u"", 0, "", u"La«TeX»e tex TeX", "", Result::Found },
    { "case sensitive", u"«»LaTeXe tex TeX", "s", u"tex", u"", MatchCase, "", u"LaTeXe «tex» TeX", "", Result::Found },
    { "whole words skip LaTeXe", u"«»LaTeXe tex TeX", "s", u"TeX", u"", Words, "", u"LaTeXe «tex» TeX", "", Result::Found },
    { "whole words and case", u"«»LaTeXe tex TeX", "s", u"TeX", u"", MatchCase | Words, "", u"LaTeXe tex «TeX»", "", Result::Found },
    { "next search goes on after the match", u"La«TeX»e tex TeX", "s", u"TeX", u"", 0, "", u"LaTeXe «tex» TeX", "", Result::Found },
    { "backward from the caret", u"LaTeXe tex TeX«»", "s", u"tex", u"", Back, "", u"LaTeXe tex «TeX»", "", Result::Found },
    { "backward goes on before the match", u"LaTeXe tex «TeX»", "s", u"tex", u"", Back, "", u"LaTeXe «tex» TeX", "", Result::Found },

    // Wrapping around.
    { "wrap answered Yes", u"tex «»abc", "s", u"tex", u"", 0, "Y", u"«tex» abc", "F", Result::Found },
    { "wrap answered No", u"tex «»abc", "s", u"tex", u"", 0, "N", u"tex «»abc", "F", Result::Closed },
    { "nowhere asks every pass", u"ab«»c", "s", u"x", u"", 0, "YN", u"«»abc", "FF", Result::Closed },
    { "backward from the middle", u"a «»b a", "s", u"a", u"", Back, "", u"«a» b a", "", Result::Found },
    { "backward wrap answered Yes", u"b «»a", "s", u"a", u"", Back, "Y", u"b «a»", "F", Result::Found },

    // Origin: the entire scope starts the first search only.
    { "entire scope starts at the top", u"x x «»x", "s", u"x", u"", Entire, "", u"«x» x x", "", Result::Found },
    { "entire scope, then from the match", u"x x «»x", "ss", u"x", u"", Entire, "", u"x «x» x", "", Result::Found },
    { "find again goes on from the cursor", u"x x «»x", "g", u"x", u"", Entire, "", u"x x «x»", "", Result::Found },

    // The selected-text scope.
    { "selection: from its end it asks", u"x «x y x» x", "s", u"x", u"", InSelection, "Y", u"x «x» y x x", "S", Result::Found },
    { "selection: second match inside", u"x «x y x» x", "ss", u"x", u"", InSelection, "Y", u"x x y «x» x", "S", Result::Found },
    { "selection: a match at its end is not in it", u"«ab»ab", "ss", u"ab", u"", InSelection | Entire, "N", u"ab«»ab", "S", Result::Closed },
    { "selection: backward stops at its start", u"x «y x» x", "ss", u"x", u"", InSelection | Back | Entire, "N", u"x y «»x x", "S", Result::Closed },

    // Replace.
    { "replace the match, select the next", u"«foo» foo", "r", u"foo", u"bar", 0, "", u"bar «foo»", "", Result::Found },
    { "replace ignores a selection that is no match", u"«xy» foo foo", "r", u"foo", u"bar", 0, "", u"xy «foo» foo", "", Result::Found },
    { "replace with the same text changes nothing", u"«foo» foo", "r", u"foo", u"foo", 0, "", u"foo «foo»", "", Result::Found },
    { "replace then wrap", u"foo x «foo»", "r", u"foo", u"bar", 0, "Y", u"«foo» x bar", "F", Result::Found },
    { "replace backward does not find its own text", u"foo «foo»", "r", u"foo", u"xfoo", Back, "", u"«foo» xfoo", "", Result::Found },
    { "replace in selection moves its end", u"«a a» a", "srr", u"a", u"bb", InSelection | Entire, "N", u"bb bb«» a", "S", Result::Closed },

    // Replace all.
    { "replace all from the caret, then the rest", u"a a«» a a", "a", u"a", u"aa", 0, "Y", u"aa aa«» aa aa", "F", Result::Done },
    { "replace all, rest declined", u"a a«» a a", "a", u"a", u"aa", 0, "N", u"a a aa aa«»", "F", Result::Done },
    { "replace all from the top asks nothing", u"«»a b a", "a", u"a", u"aa", 0, "", u"aa b aa«»", "", Result::Done },
    { "replace all with the caret inside a match", u"ab«»c abc", "a", u"abc", u"X", 0, "Y", u"X«» X", "F", Result::Done },
    { "replace all backward with the text in the replacement", u"a a«»", "a", u"a", u"aa", Back, "", u"«»aa aa", "", Result::Done },
    { "replace all backward, then the rest", u"a «»a", "a", u"a", u"ba", Back, "Y", u"ba «»ba", "F", Result::Done },
    { "replace all in selection, longer text", u"«a a a» a", "a", u"a", u"bb", InSelection, "", u"bb bb bb«» a", "", Result::Done },
    { "replace all in selection, shorter text", u"«aa aa» aa", "a", u"aa", u"b", InSelection, "", u"b b«» aa", "", Result::Done },
    { "replace all in selection ends at its end", u"«foo»foo", "a", u"foo", u"bar", InSelection, "", u"bar«»foo", "", Result::Done },
    { "replace all in selection from inside", u"«a a» a", "ssa", u"a", u"b", InSelection, "YY", u"b«» b a", "SS", Result::Done },
    { "replace all, whole words", u"«»tex TeX LaTeXe", "a", u"tex", u"X", Words, "", u"X X«» LaTeXe", "", Result::Done },
    { "replace all, nothing found", u"«»abc", "a", u"x", u"y", 0, "", u"«»abc", "", Result::Done },

    // Regular expressions.
    { "regex groups in the replacement", u"«»\\emph{a} and \\emph{bc}", "a", u"\\\\emph\\{(\\w+)\\}", u"\\textit{\\1}", Regex, "", u"\\textit{a} and \\textit{bc}«»", "", Result::Done },
    { "regex \\\\ is one backslash", u"«»x1", "a", u"x(\\d)", u"\\\\\\1\\0", Regex, "", u"\\1x1«»", "", Result::Done },
    { "regex ignores case when asked", u"«»Abc aBC", "ss", u"b.", u"", Regex, "", u"Abc a«BC»", "", Result::Found },
    { "regex backward", u"a1 b22 c3«»", "ss", u"\\d+", u"", Regex | Back, "", u"a1 b«22» c3", "", Result::Found },
    { "regex skips empty matches", u"«»ab xx", "s", u"x*", u"", Regex, "", u"ab «xx»", "", Result::Found },
    { "regex replace one", u"«»k=1 k=2", "rr", u"k=(\\d)", u"\\1=k", Regex, "", u"1=k «k=2»", "", Result::Found },
    { "regex whole words", u"«»concat cats", "s", u"cat\\w*", u"", Regex | Words, "", u"concat «cats»", "", Result::Found },
    { "regex lines", u"«»a\nab\nb", "a", u"^a", u"-", Regex, "", u"-\n-«»b\nb", "", Result::Done },
    { "invalid regex", u"«»a(b", "a", u"a(", u"", Regex, "", u"«»a(b", "", Result::InvalidPattern },
};
// clang-format on

struct Marked {
    // Text with both markers removed.
    QString text;
    // Index of the first character inside the markers.
    int start = 0;
    // Number of characters between the markers; 0 when the text marks only the caret.
    int length = 0;
};

// Removes « before looking for », so the » index already counts in the shortened text. La«TeX»e
// gives start 2, » found at 5 in LaTeX»e, and length 3.
inline Marked parse(const char16_t *marked)
{
    Marked m;
    m.text = QString::fromUtf16(marked);
    m.start = int(m.text.indexOf(QChar(u'«')));
    m.text.remove(m.start, 1);
    const int end = int(m.text.indexOf(QChar(u'»')));
    m.text.remove(end, 1);
    m.length = end - m.start;
    return m;
}

// Inserts » first so that inserting « at start does not push it along. mark of LaTeXe with 2 and 3
// gives La«TeX»e, and length 0 gives «» at the caret.
inline QString mark(QString text, int start, int length)
{
    text.insert(start + length, QChar(u'»'));
    text.insert(start, QChar(u'«'));
    return text;
}

// Flags that are not set leave the option false, the scope Global and the origin FromCursor.
inline FindOptions optionsOf(unsigned flags)
{
    FindOptions o;
    o.caseSensitive = flags & MatchCase;
    o.wholeWords = flags & Words;
    o.regularExpression = flags & Regex;
    o.backward = flags & Back;
    o.scope = flags & InSelection ? FindOptions::Scope::SelectedText : FindOptions::Scope::Global;
    o.origin = flags & Entire ? FindOptions::Origin::EntireScope : FindOptions::Origin::FromCursor;
    return o;
}

// Opens on the target's selection, runs the steps, and collects the
// questions as F and S; returns the last step's result.
inline Result run(FindTarget &target, const Case &c, QString &asked)
{
    // A new engine per case, so nothing carries over from the case before.
    FindReplace engine;
    QString answers = QString::fromLatin1(c.answers);
    engine.setQuestion([&](const QString &text) {
        asked += text == FindReplace::endOfFileQuestion()   ? QLatin1Char('F')
            : text == FindReplace::endOfSelectionQuestion() ? QLatin1Char('S')
                                                            : QLatin1Char('?');
        // Once the answers are used up, startsWith fails and the question is answered No.
        const bool yes = answers.startsWith(QLatin1Char('Y'));
        answers.remove(0, 1);
        return yes;
    });
    // Opening reads the target's current selection, which the selected-text cases use as their
    // scope, so the target has to be set up before run.
    engine.open(target);
    const FindOptions options = optionsOf(c.flags);
    const QString what = QString::fromUtf16(c.what);
    const QString with = QString::fromUtf16(c.with);
    // Stays NoText when the case has no steps.
    Result result = Result::NoText;
    for (const char *step = c.steps; *step; ++step) {
        // Letters other than s, g, r and a are skipped.
        switch (*step) {
        case 's':
            result = engine.search(target, what, options);
            break;
        case 'g':
            // again makes the next search go on from the caret, so with Entire the find-again case
            // does not restart at the top.
            engine.again(target);
            result = engine.search(target, what, options);
            break;
        case 'r':
            result = engine.replace(target, what, with, options);
            break;
        case 'a':
            result = engine.replaceAll(target, what, with, options);
            break;
        }
    }
    return result;
}

} // namespace FindCases
