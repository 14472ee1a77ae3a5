#pragma once

#include <QString>

#include <functional>
#include <optional>

class FindTarget;

// What the find dialog's options ask for.
struct FindOptions {
    enum class Scope {
        Global,
        SelectedText
    };
    enum class Origin {
        FromCursor,
        EntireScope
    };
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regularExpression = false;
    bool backward = false;
    Scope scope = Scope::Global;
    Origin origin = Origin::FromCursor;
};

// Search, Replace and Replace all on a text, with the scope and the
// wrap-around questions of the find dialog, and no widgets: the dialog
// collects the texts and options, this class does the work.
//
// The scope "Selected text" is the selection when the dialog was opened
// (open()); a match belongs to it when it lies wholly inside. Replacements
// inside the scope move its end along. With a regular expression the
// replacement may name the groups \1 to \9 (\\ is one backslash); empty
// matches are skipped, since selecting nothing would hold the search in
// place.
class FindReplace {
public:
    enum class Result {
        Found, // the match is selected
        Closed, // the user declined to go on at the scope's start
        Done, // Replace all has finished
        NoText, // nothing to search for
        InvalidPattern, // errorText() says why
    };
    // Asks a Yes/No question; true for Yes.
    using Question = std::function<bool(const QString &text)>;

    FindReplace();

    void setQuestion(Question question) { question_ = std::move(question); }

    // The dialog opens: the scope is the selection now, the search position
    // the caret, and the dialog's origin holds for the next Search.
    void open(const FindTarget &target);
    // Find again: a new search position; the scope stays.
    void again(const FindTarget &target);

    Result search(FindTarget &target, const QString &what, const FindOptions &options);
    // Replaces the selection when it is a match in the scope, then selects
    // the next match.
    Result replace(FindTarget &target, const QString &what, const QString &with, const FindOptions &options);
    // Replaces every match in the scope from the caret on, then, when the
    // user agrees, the rest of the scope, as one undo step.
    Result replaceAll(FindTarget &target, const QString &what, const QString &with, const FindOptions &options);

    QString errorText() const { return error_; }
    // Matches replaced by the last Replace all.
    int replacements() const { return replacements_; }

    // The search position and the text's length it is measured against,
    // and the position as a percentage of the length (none while either is
    // zero).
    qint64 position() const { return position_; }
    qint64 end() const { return end_; }
    std::optional<qint64> percent() const;

    int scopeStart() const { return scopeStart_; }
    int scopeEnd() const { return scopeEnd_; }

    static QString endOfFileQuestion();
    static QString endOfSelectionQuestion();

private:
    struct Bounds;
    Bounds bounds(const FindTarget &target, const FindOptions &options) const;
    bool askToWrap(const FindOptions &options);

    Question question_;
    QString error_;
    int replacements_ = 0;
    qint64 position_ = 0;
    qint64 end_ = 0;
    int scopeStart_ = 0;
    int scopeEnd_ = 0;
    bool originPending_ = false;
};
