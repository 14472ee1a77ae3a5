/*
 * Drives an interactive spelling check from the caret on. next takes words from the parser and
 * skips words marked to skip, words without a letter, and words the checker accepts. It changes
 * words listed for Change all as it reaches them, and stops at the first other word after showing
 * it. Each answer acts on the current word and then calls next.
 */
#include "editor/SpellCheckRun.h"

#include "editor/SpellChecker.h"

SpellCheckRun::SpellCheckRun(const SpellText &text, SpellTarget &target, SpellChecker &checker, int caret,
    SpellParserOptions options)
    : target_(target), checker_(checker), parser_(text, std::move(options))
{
    parser_.startAtCaret(caret);
}

bool SpellCheckRun::next()
{
    for (;;) {
        word_ = parser_.getWord();
        if (word_.isEmpty())
            return false;
        // Counted before any skipping, so words without letters and skipped words count too.
        ++checked_;
        if (word_.skip || !SpellWords::hasLetter(word_.text))
            continue;
        // Looked up before the checker, so a Change all word is changed even once the checker
        // knows it.
        const auto planned = changeAll_.constFind(word_.text);
        if (planned != changeAll_.cend()) {
            replace(*planned);
            continue;
        }
        if (checker_.isCorrect(word_.text))
            continue;
        target_.showWord(word_.start, word_.length());
        return true;
    }
}

QStringList SpellCheckRun::suggestions() const
{
    return word_.isEmpty() ? QStringList() : checker_.suggestions(word_.text);
}

void SpellCheckRun::replace(const QString &replacement)
{
    target_.replaceWord(word_.start, word_.length(), replacement);
    // The parser learns the new length so that the walk goes on right after the replacement.
    parser_.replaceCurrentWord(int(replacement.size()));
    ++changed_;
}

bool SpellCheckRun::ignore()
{
    return next();
}

bool SpellCheckRun::ignoreAll()
{
    checker_.ignoreAll(word_.text);
    return next();
}

bool SpellCheckRun::change(const QString &replacement)
{
    // A replacement equal to the word writes nothing and is not counted as a change.
    if (replacement != word_.text)
        replace(replacement);
    return next();
}

bool SpellCheckRun::changeAll(const QString &replacement)
{
    if (replacement != word_.text) {
        changeAll_.insert(word_.text, replacement);
        replace(replacement);
    }
    return next();
}

bool SpellCheckRun::add(QString *error)
{
    checker_.addToUserDictionary(word_.text, error);
    return next();
}
