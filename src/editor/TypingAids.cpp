/*
 * Handles the key presses and input-method commits of attached editor controls. eventFilter hands
 * each one to keyPressed or inputCommitted. They either run a shortcut key and swallow it, let the
 * event pass, or deliver the character to the control themselves and then call typed. Commands
 * that need a choice go through offer. offer shares one PickList and keeps a single live
 * connection to its accepted signal, so only the latest offer's callback runs. The text rules come
 * from TypingRules and the lists from TypingLists.
 */
#include "editor/TypingAids.h"

#include "base/Options.h"
#include "editor/EditorAdapter.h"
#include "editor/PickList.h"
#include "editor/TypingRules.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace {

// The bookmark a digit key means, from its key code or, with Shift held
// (which turns the digit into "!", "@", ... on most layouts), from the
// key's place on the keyboard: X keycodes 10 to 19 are the keys 1 to 0.
int digitOf(const QKeyEvent *key)
{
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
        return key->key() - Qt::Key_0;
    const quint32 code = key->nativeScanCode();
    // Keycode 10 gives 1, 18 gives 9, and 19 gives (19 - 9) % 10 = 0, following the top row 1 to
    // 9, 0.
    if (code >= 10 && code <= 19)
        return int((code - 9) % 10);
    // -1 means the key is no bookmark digit.
    return -1;
}

// Sorts a copy with QString's ordering (by UTF-16 code units).
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

TypingAids::TypingAids(const Options &options, TypingLists &lists, QObject *parent)
    : QObject(parent), options_(options), lists_(lists)
{
}

void TypingAids::attach(EditorAdapter *editor)
{
    QWidget *control = editor->textArea();
    control->installEventFilter(this);
}

PickList *TypingAids::pickList()
{
    if (!pickList_) {
        // A window of its own, so it goes with the aids by hand.
        pickList_ = new PickList();
        // The list has no parent, so it dies with the aids. It is also the connection's context,
        // so if it is deleted first the lambda never runs.
        connect(this, &QObject::destroyed, pickList_, [list = pickList_] { delete list; });
    }
    return pickList_;
}

bool TypingAids::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses and input-method events are handled; all others go to QObject's default
    // filter.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
        return QObject::eventFilter(watched, event);
    // The watched control's parent must be an EditorAdapter; events of any other object are let
    // through untouched.
    auto *editor = qobject_cast<EditorAdapter *>(watched->parent());
    if (!editor)
        return false;
    if (event->type() == QEvent::KeyPress)
        return keyPressed(editor, watched, static_cast<QKeyEvent *>(event));
    return inputCommitted(editor, watched, static_cast<QInputMethodEvent *>(event));
}

bool TypingAids::keyPressed(EditorAdapter *editor, QObject *control, QKeyEvent *key)
{
    // The keypad flag is masked out, so number-pad keys match the same tests as the main keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        if (mods == Qt::NoModifier)
            ExpandShortcut(editor);
        else if (mods == Qt::ShiftModifier)
            InsertCitation(editor);
        else
            return false;
        return true;
    case Qt::Key_F1:
        if (mods != Qt::ControlModifier)
            return false;
        LookupCommand(editor);
        return true;
    case Qt::Key_Space:
        // Only the Ctrl bit is tested, so Ctrl+Shift+Space also completes. A plain space takes the
        // normal typing path below.
        if (!(mods & Qt::ControlModifier))
            break;
        CompleteKeyword(editor);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter types a line feed, which a TeX text does not take.
        return mods == Qt::ControlModifier;
    default:
        break;
    }
    // Ctrl+digit jumps to a bookmark and Ctrl+Shift+digit sets it; other modifier sets fall
    // through.
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        const int number = digitOf(key);
        if (number >= 0) {
            if (mods & Qt::ShiftModifier)
                editor->setBookmark(number);
            else
                editor->gotoBookmark(number);
            return true;
        }
    }
    const QString text = key->text();
    // Text that is empty or not printable, or comes with Ctrl, Alt or Meta held, is left to the
    // control.
    if (text.isEmpty() || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || !text.at(0).isPrint())
        return false;
    if (options_.convertKeys) {
        // A converted key replaces the character, with the caret behind the replacement. typed is
        // not called for it, so it gets no brace flash and no partner.
        if (const auto replacement = TypingRules::convertedKey(options_.keyConversions, text)) {
            editor->insertText(*replacement, replacement->size());
            return true;
        }
    }
    // The editor types the character first; the aids act on the result.
    static_cast<QObject *>(control)->event(key);
    // Text of more than one UTF-16 unit is typed without the aids.
    if (text.size() == 1)
        typed(editor, text.at(0));
    // True because the control already got the key; passing the event on would type it twice.
    return true;
}

// Dead keys and compose sequences arrive as committed input-method text.
bool TypingAids::inputCommitted(EditorAdapter *editor, QObject *control, QInputMethodEvent *input)
{
    const QString text = input->commitString();
    if (text.isEmpty())
        return false;
    if (options_.convertKeys) {
        if (const auto replacement = TypingRules::convertedKey(options_.keyConversions, text)) {
            // Only the committed text changes; the preedit, attributes and replacement range of
            // the original event are kept.
            QInputMethodEvent converted(input->preeditString(), input->attributes());
            converted.setCommitString(*replacement, input->replacementStart(), input->replacementLength());
            static_cast<QObject *>(control)->event(&converted);
            return true;
        }
    }
    static_cast<QObject *>(control)->event(input);
    if (text.size() == 1)
        typed(editor, text.at(0));
    return true;
}

void TypingAids::typed(EditorAdapter *editor, QChar c)
{
    if (c == QLatin1Char('}')) {
        if (!options_.braces)
            return;
        // The caret already stands behind the typed "}", so the brace is one before it; both must
        // be non-negative.
        const int brace = editor->caretPosition() - 1;
        const int column = editor->caretColumn() - 1;
        if (brace < 0 || column < 0)
            return;
        // A "}" right after a backslash is a literal brace and gets no flash.
        if (column > 0 && editor->line(editor->caretRow()).at(column - 1) == QLatin1Char('\\'))
            return;
        const int match = editor->matchingOpenBrace(brace);
        // The flash lasts the option's delay, capped at 59999 ms.
        if (match >= 0)
            editor->flashRange(match, 1, qMin(options_.braceDelayMs(), 59999));
        return;
    }
    const QChar partner = TypingRules::completionPartner(options_, c);
    // Caret offset 0 leaves the caret in front of the partner, between the pair.
    if (!partner.isNull())
        editor->insertText(QString(partner), 0);
}

void TypingAids::offer(EditorAdapter *editor, int mode, const QStringList &items, int selected,
    std::function<void(const QString &)> accept)
{
    PickList *list = pickList();
    // The previous offer's connection is dropped, so an earlier callback cannot fire for this
    // list.
    disconnect(accepted_);
    // If the editor closes while the list is open, the choice is ignored instead of reaching a
    // deleted editor.
    QPointer<EditorAdapter> target(editor);
    accepted_ = connect(list, &PickList::accepted, this, [target, accept](const QString &item) {
        if (!target)
            return;
        accept(item);
        target->setFocus();
    });
    list->pick(PickList::Mode(mode), items, selected, editor->caretScreenPosition());
}

void TypingAids::CompleteKeyword(EditorAdapter *editor)
{
    const QString line = editor->line(editor->caretRow());
    if (const auto end = TypingRules::environmentEnd(line)) {
        // Behind the name's closing brace, also when its completion put
        // that brace after the caret.
        const QString rest = line.mid(editor->caretColumn());
        // When only "}" and blanks follow the caret, e.g. "\begin{itemize|}", the caret first
        // moves to the line's end, behind the brace.
        if (!rest.isEmpty() && rest.count(QLatin1Char('}')) + rest.count(QLatin1Char(' ')) == rest.size())
            editor->setCaretPosition(editor->lineStart(editor->caretRow()) + int(line.size()));
        editor->insertText(end->text, end->caret);
        return;
    }
    const int column = editor->caretColumn();
    const qsizetype start = TypingRules::commandStart(line, column);
    const QString prefix = line.mid(start, column - start);
    const QStringList commands = lists_.commandList();
    // An empty prefix preselects the first command. Otherwise preselectIndex picks one, and -1
    // (the prefix sorts after every command) offers nothing.
    const qsizetype selected = prefix.isEmpty() ? (commands.isEmpty() ? -1 : 0)
                                                : TypingRules::preselectIndex(commands, prefix);
    if (selected < 0)
        return;
    // The range covers the prefix with its backslash. The chosen command replaces it in one undo
    // step, with the caret behind it.
    const int from = editor->caretPosition() - int(prefix.size());
    const int length = int(prefix.size());
    offer(editor, int(PickList::Mode::Commands), commands, int(selected), [editor, from, length](const QString &item) {
        UndoGroup group(editor);
        editor->setSelection(from, length);
        editor->insertText(item, item.size());
    });
}

void TypingAids::ExpandShortcut(EditorAdapter *editor)
{
    const QString word = TypingRules::wordBefore(editor->line(editor->caretRow()), editor->caretColumn());
    auto insert = [editor](const QStringList &code) {
        const TypingRules::Insertion text = TypingRules::shortcutText(code);
        editor->insertText(text.text, text.caret);
    };
    // A word before the caret that names a shortcut is replaced by the shortcut's text in one undo
    // step.
    if (!word.isEmpty()) {
        if (const auto code = lists_.shortcutCode(word)) {
            UndoGroup group(editor);
            editor->setSelection(editor->caretPosition() - int(word.size()), int(word.size()));
            insert(*code);
            return;
        }
    }
    // Otherwise all names are offered, sorted, with the first preselected. The chosen name's code
    // is fetched again when it is accepted.
    const QStringList names = sorted(lists_.shortcutNames());
    if (names.isEmpty())
        return;
    offer(editor, int(PickList::Mode::Names), names, 0, [this, insert](const QString &name) {
        if (const auto code = lists_.shortcutCode(name))
            insert(*code);
    });
}

void TypingAids::InsertCitation(EditorAdapter *editor)
{
    const QStringList keys = sorted(lists_.citationKeys());
    if (keys.isEmpty())
        return;
    // The citation goes in with the caret behind its closing brace.
    offer(editor, int(PickList::Mode::Names), keys, 0, [editor](const QString &key) {
        const QString cite = QStringLiteral("\\cite{") + key + QLatin1Char('}');
        editor->insertText(cite, cite.size());
    });
}

void TypingAids::LookupCommand(EditorAdapter *editor)
{
    const int caret = editor->caretPosition();
    QString token = editor->tokenAt(caret);
    // Right behind a command the caret stands on what follows it.
    if (!token.startsWith(QLatin1Char('\\')) && caret > 0) {
        const QString before = editor->tokenAt(caret - 1);
        // The token before the caret wins when it is a command, or when the caret's own token is
        // empty.
        if (before.startsWith(QLatin1Char('\\')) || token.isEmpty())
            token = before;
    }
    if (!token.isEmpty())
        lists_.lookupCommand(token);
}

void TypingAids::formatSelection(EditorAdapter *editor, const QString &command)
{
    const TypingRules::Insertion text = TypingRules::formatted(command, editor->selectedText());
    editor->insertText(text.text, text.caret);
}

void TypingAids::insertSymbol(EditorAdapter *editor, const QString &text)
{
    if (!text.isEmpty())
        editor->insertText(text, text.size());
}

void TypingAids::ReformatBlock(EditorAdapter *editor)
{
    const int start = editor->selectionStart();
    const int length = editor->selectionLength();
    // With nothing selected there is nothing to join.
    if (length == 0)
        return;
    const int firstRow = editor->rowOf(start);
    int lastRow = editor->rowOf(start + length);
    // A selection of whole lines ends at the start of the next one.
    if (lastRow > firstRow && editor->lineStart(lastRow) == start + length)
        --lastRow;
    // A selection within one line has no breaks to join.
    if (lastRow == firstRow)
        return;
    QStringList lines;
    for (int row = firstRow; row <= lastRow; ++row)
        lines.append(editor->line(row));
    const QString block = TypingRules::reformatted(lines);
    const int from = editor->lineStart(firstRow);
    // The range ends at the end of the last line's text, so its line end stays.
    const int to = editor->lineStart(lastRow) + int(lines.last().size());
    UndoGroup group(editor);
    // One undo step replaces the lines, and the whole new block is left selected.
    editor->replaceRange(from, to - from, block);
    editor->setSelection(from, int(block.size()));
}
