// The typing aids of the text editors as the main window offers them: the
// lists they read, the format menu and its toolbar button, Reformat Block,
// Go to line, the bookmark submenus and Ctrl+F1.
#include "app/CommandRegistry.h"
#include "app/HelpWindow.h"
#include "app/LaTeXHelpIndex.h"
#include "app/ShellCommands.h"
#include "app/SymbolTables.h"
#include "app/TMainForm.h"
#include "app/TypingListSource.h"
#include "app/UserSymbolToolbar.h"
#include "base/ActionIds.h"
#include "base/TextHelpers.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "editor/TypingAids.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

namespace {

// Gives an editor only when the active document is a text window (TMDIChild); with no document or
// another kind of window it returns null, and the commands below then do nothing.
EditorAdapter *activeEditor(DocumentManager *documents)
{
    auto *window = qobject_cast<TMDIChild *>(documents->activeDocument());
    return window ? window->MainEdit : nullptr;
}

} // namespace

void TMainForm::createTypingAids()
{
    // The list source is created before TypingAids, which is handed *typingLists_. Its callback
    // routes command lookups to lookupCommand.
    typingLists_ = std::make_unique<TypingListSource>(
        optionsController_, documents_, [this](const QString &command) { lookupCommand(command); });
    typingAids_ = new TypingAids(options_, *typingLists_, this);
    documents_->setTypingAids(typingAids_);

    using namespace ActionIds;
    // Each command acts on the active text window's editor, then gives it
    // the keys back.
    auto onEditor = [this](const char *id, std::function<void(EditorAdapter *)> work) {
        commands_->bind(id, this, [this, work] {
            if (EditorAdapter *editor = activeEditor(documents_)) {
                work(editor);
                editor->setFocus();
            }
        });
    };
    for (const char *id : { FormatBold, FormatItalic, FormatRoman, FormatSans, FormatSC, FormatSlanted, FormatType,
             FormatBoldMath, FormatItalicMath, FormatCalligraphic, FormatRomanMath, FormatSansMath, FormatTypeMath }) {
        // Each of these thirteen commands takes the TeX command it wraps from the hint text of the
        // shell command with the same id.
        const QString command = QString::fromLatin1(ShellCommands::find(id)->hint);
        onEditor(id, [command](EditorAdapter *editor) { TypingAids::formatSelection(editor, command); });
    }
    onEditor(FormatUnderline, [this](EditorAdapter *editor) {
        // Unlike the other format commands, underline refuses to work without a selection and says
        // so.
        if (editor->selectionLength() == 0) {
            documents_->dialogs().information(tr("Please select some text first."));
            return;
        }
        TypingAids::formatSelection(editor, QStringLiteral("\\underline"));
    });
    onEditor(EditReformatBlock, [this](EditorAdapter *editor) {
        TypingAids::ReformatBlock(editor);
        // Clears the status text once the block has been reformatted.
        ShowStatusText(QString());
    });
    onEditor(InsertCitation, [this](EditorAdapter *editor) { typingAids_->InsertCitation(editor); });
    onEditor(InsertTeXCommand, [this](EditorAdapter *editor) { typingAids_->CompleteKeyword(editor); });
    onEditor(LookupCommand, [this](EditorAdapter *editor) { typingAids_->LookupCommand(editor); });
    // Go to line and a double-click on the first status panel both run StatusBarDblClick.
    commands_->bind(EditGotoLine, this, &TMainForm::StatusBarDblClick);
    action(EditGotoLine)->setShortcutVisibleInContextMenu(false);
    // Its key works in the whole window, not only while the menu is open.
    addAction(action(EditGotoLine));

    // The bookmark submenus of the editor's context menu; the editor binds
    // the same keys itself.
    QAction *hiddenFirst = nullptr;
    // The first hidden submenu entry of the editor's pop-up marks where the bookmark submenus go;
    // with none found, hiddenFirst stays null and insertMenu appends them at the end.
    for (QAction *entry : PopupMenu2->actions())
        if (entry->menu() && !entry->isVisible()) {
            hiddenFirst = entry;
            break;
        }
    // Two submenus differ only in their names, key text and whether an entry sets a bookmark (drop
    // true) or jumps to one.
    const struct {
        const char *menuId;
        const char *caption;
        const char *prefix;
        const char *keys;
        bool drop;
    } bookmarkMenus[] = {
        { MenuDropBookmark, QT_TR_NOOP("Drop Bookmark"), DropBookmark, "Shift + Ctrl + ", true },
        { MenuGotoBookmark, QT_TR_NOOP("Goto Bookmark"), GotoBookmark, "Ctrl + ", false },
    };
    for (const auto &spec : bookmarkMenus) {
        auto *submenu = new QMenu(tr(spec.caption), PopupMenu2);
        submenu->setObjectName(QLatin1String(spec.menuId));
        // Ten entries, digits 0 to 9; the Goto entry for 3 reads "3  [Ctrl + 3]" and is named
        // GotoBookmark's prefix followed by 3.
        for (int n = 0; n <= 9; ++n) {
            const QString digit = QString::number(n);
            auto *entry = submenu->addAction(digit + QStringLiteral("  [") + QLatin1String(spec.keys) + digit
                + QLatin1Char(']'));
            entry->setObjectName(QLatin1String(spec.prefix) + digit);
            entry->setData(n);
            commands_->adopt(entry, CommandRules::textDocument);
            // drop is copied because bookmarkMenus is a local array, so the lambda must not refer
            // to spec after this function returns.
            const bool drop = spec.drop;
            connect(entry, &QAction::triggered, this, [this, drop, n] {
                if (EditorAdapter *editor = activeEditor(documents_)) {
                    // The void cast gives both branches of the conditional the same type,
                    // discarding gotoBookmark's result.
                    drop ? editor->setBookmark(n) : void(editor->gotoBookmark(n));
                    editor->setFocus();
                }
            });
        }
        PopupMenu2->insertMenu(hiddenFirst, submenu);
    }

    // The toolbar's drop-down of the two format groups.
    if (auto *toolbar = findChild<QToolBar *>(QLatin1String(ShellCommands::mainToolbar().id))) {
        auto *format = new QToolButton(toolbar);
        format->setObjectName(QStringLiteral("btnToolbarFormat"));
        format->setToolTip(tr("Format commands"));
        format->setStatusTip(tr("Format commands"));
        format->setIcon(QIcon::fromTheme(QStringLiteral("format-text-bold")));
        // When the icon theme has no such icon, the button shows text so it is not blank.
        if (format->icon().isNull())
            format->setText(tr("Format"));
        auto *formats = new QMenu(format);
        formats->addMenu(menu(MenuFormatText));
        formats->addMenu(menu(MenuFormatMath));
        format->setMenu(formats);
        format->setPopupMode(QToolButton::InstantPopup);
        // addWidget returns the toolbar's action for the button; it is given the button's name so
        // both are found by the same name.
        toolbar->addWidget(format)->setObjectName(format->objectName());
        commands_->adopt(format, CommandRules::textDocument);
    }

    // Watching the first status panel lets eventFilter turn a double-click on it into Go to line.
    panels_[0]->installEventFilter(this);

    // Word Wrap shows the active editor's state; without a text window it
    // keeps its own, the default for new windows.
    connect(documents_, &DocumentManager::activeDocumentChanged, this, [this] {
        // With a non-text window active the check keeps its last state.
        if (EditorAdapter *editor = activeEditor(documents_))
            action(ActionIds::EditWordWrap)->setChecked(editor->wordWrap());
    });
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panels_[0] && event->type() == QEvent::MouseButtonDblClick) {
        StatusBarDblClick();
        // The double-click is consumed, so the panel does not handle it as well.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::StatusBarDblClick()
{
    // Without a text window no dialog is shown.
    if (!activeEditor(documents_))
        return;
    bool ok = false;
    const QString answer = QInputDialog::getText(this, tr("Line locator"), tr("Line: "), QLineEdit::Normal, {}, &ok);
    // Cancelling does nothing; the typed text is turned into a number by DigitsToInt.
    if (ok)
        documents_->goToLine(DigitsToInt(answer));
}

void TMainForm::lookupCommand(const QString &command)
{
    const QString manual = latexReferenceFile();
    if (manual.isEmpty()) {
        // An empty path means no manual was found; the Help command reports that.
        mnuHelpLatexExecute(); // says where the manual is looked for
        return;
    }
    // Read from the manual's own index the first time it is asked for.
    if (!helpIndex_ || helpIndexFile_ != manual) {
        QFile file(manual);
        if (!file.open(QIODevice::ReadOnly)) {
            QMessageBox::warning(this, QStringLiteral("Tavrel XP"),
                tr("Cannot read %1: %2").arg(manual, file.errorString()));
            return;
        }
        helpIndex_ = std::make_unique<LaTeXHelpIndex>(LaTeXHelpIndex::parse(QString::fromUtf8(file.readAll())));
        helpIndexFile_ = manual;
    }
    const QString anchor = helpIndex_->anchorFor(command);
    if (anchor.isEmpty()) {
        // A command missing from the index gives a status message instead of opening help.
        ShowStatusText(tr("The LaTeX2e reference manual has no entry for %1.").arg(command));
        return;
    }
    helpWindow()->showFile(manual, anchor);
}

void TMainForm::createSymbolToolbars()
{
    // Symbols go to the active text editor; with none, a non-empty symbol only yields a status
    // hint.
    auto insert = [this](const QString &text) {
        if (EditorAdapter *editor = activeEditor(documents_)) {
            TypingAids::insertSymbol(editor, text);
            editor->setFocus();
        } else if (!text.isEmpty()) {
            ShowStatusText(tr("Open a document to insert %1").arg(text));
        }
    };
    const QFont font = UserSymbolToolbar::mathFont();
    // Symbol pictures are drawn in the window text colour of the current palette.
    const QColor ink = palette().color(QPalette::WindowText);
    // Two lines of bands: Greek, relations and the user's own symbols, then
    // arrows, the other symbols and the binary operators.
    addToolBarBreak(Qt::TopToolBarArea);
    int band = 0;
    for (const SymbolTables::Bar &bar : SymbolTables::bars()) {
        // The test passes just before the third bar, so line one holds the first two bars and the
        // user toolbar, and line two starts with the third bar. With fewer than three bars,
        // ToolBarUser is never created here.
        if (band++ == 2) {
            ToolBarUser = new UserSymbolToolbar(this);
            // User symbols are loaded from the program's ToolbarUser folder and from the user's
            // symbols folder.
            ToolBarUser->load({ ProgramDir + QStringLiteral("/Bitmaps/ToolbarUser"), userSymbolsFolder() });
            addToolBar(Qt::TopToolBarArea, ToolBarUser);
            connect(ToolBarUser, &UserSymbolToolbar::symbolClicked, this, insert);
            addToolBarBreak(Qt::TopToolBarArea);
        }
        auto *toolbar = new UserSymbolToolbar(
            QCoreApplication::translate("SymbolBars", bar.caption), QLatin1String(bar.objectName), this);
        QList<QPair<QString, QPixmap>> symbols;
        for (const SymbolTables::Symbol &symbol : bar.symbols)
            symbols.append(
                { QLatin1String(symbol.command), UserSymbolToolbar::symbolPicture(symbol.character, font, ink) });
        toolbar->setSymbols(symbols);
        addToolBar(Qt::TopToolBarArea, toolbar);
        connect(toolbar, &UserSymbolToolbar::symbolClicked, this, insert);
    }
}
