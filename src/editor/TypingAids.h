#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class EditorAdapter;
class PickList;
class QInputMethodEvent;
class QKeyEvent;
struct Options;

// Where the typing aids get their lists: the options' TeX command list and
// text shortcuts, the citation keys of the open BibTeX windows, and the
// LaTeX reference for a command.
class TypingLists {
public:
    virtual ~TypingLists() = default;
    // The TeX commands, sorted by character codes.
    virtual QStringList commandList() = 0;
    virtual QStringList shortcutNames() = 0;
    // The lines of the shortcut of exactly this name.
    virtual std::optional<QStringList> shortcutCode(const QString &name) = 0;
    virtual QStringList citationKeys() = 0;
    virtual void lookupCommand(const QString &command) = 0;
};

// The TeX typing aids of the text editors: key conversion, the brace flash,
// completion of "$ ( [ {", Ctrl+Space, Esc and Shift+Esc with their pick
// lists, Ctrl+F1, bookmark keys, and the commands that act on the active
// editor's text (format commands, symbols, Reformat Block). The options are
// read at each key, so a change in the options dialog acts at once.
class TypingAids : public QObject {
    Q_OBJECT
public:
    TypingAids(const Options &options, TypingLists &lists, QObject *parent = nullptr);

    // Filters the editor's keys from now on.
    void attach(EditorAdapter *editor);

    // Ctrl+Space: closes a "\begin{name}" line, else offers the commands.
    void CompleteKeyword(EditorAdapter *editor);
    // Esc: the text shortcut named before the caret, else the list of all.
    void ExpandShortcut(EditorAdapter *editor);
    // Shift+Esc: "\cite{key}" with a key of the open BibTeX windows.
    void InsertCitation(EditorAdapter *editor);
    // Ctrl+F1: the TeX command at the caret in the LaTeX reference.
    void LookupCommand(EditorAdapter *editor);

    // The format command around the selection, or with empty braces and the
    // caret between them.
    static void formatSelection(EditorAdapter *editor, const QString &command);
    // The symbol's text at the caret; an empty one inserts nothing.
    static void insertSymbol(EditorAdapter *editor, const QString &text);
    // Joins the hard-broken lines of the selection (TypingRules::reformatted).
    static void ReformatBlock(EditorAdapter *editor);

    PickList *pickList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(EditorAdapter *editor, QObject *control, QKeyEvent *key);
    bool inputCommitted(EditorAdapter *editor, QObject *control, QInputMethodEvent *input);
    // After the editor took a typed character: the brace flash and the
    // completion of its partner.
    void typed(EditorAdapter *editor, QChar c);
    void offer(EditorAdapter *editor, int mode, const QStringList &items, int selected,
        std::function<void(const QString &)> accept);

    const Options &options_;
    TypingLists &lists_;
    PickList *pickList_ = nullptr;
    QMetaObject::Connection accepted_;
};
