#include "app/ShellCommands.h"

#include "base/ActionIds.h"

#include <QtGlobal>

#include <algorithm>

namespace {

using namespace ActionIds;
using namespace CommandRules;
using Spec = CommandSpec;

const CommandSpec commandTable[] = {
    { FileNew, QT_TRANSLATE_NOOP("Commands", "&New..."),
        QT_TRANSLATE_NOOP("Commands", "Creates a new document."), Qt::CTRL | Qt::Key_N, always },
    { FileOpen, QT_TRANSLATE_NOOP("Commands", "&Open..."),
        QT_TRANSLATE_NOOP("Commands", "Opens an existing file."), Qt::CTRL | Qt::Key_O, always },
    { FileSave, QT_TRANSLATE_NOOP("Commands", "&Save"),
        QT_TRANSLATE_NOOP("Commands", "Saves the active document."), Qt::CTRL | Qt::Key_S, modifiedDocument },
    { FileSaveAs, QT_TRANSLATE_NOOP("Commands", "Save &As..."),
        QT_TRANSLATE_NOOP("Commands", "Saves the active document under a new name."), {}, anyDocument },
    { FileSaveAll, QT_TRANSLATE_NOOP("Commands", "Save A&ll"),
        QT_TRANSLATE_NOOP("Commands", "Saves all modified documents."), {}, anyDocument },
    { FileSaveTemplate, QT_TRANSLATE_NOOP("Commands", "Save As &Template..."),
        QT_TRANSLATE_NOOP("Commands", "Saves the active document as a template for new documents."), {},
        textDocument },
    { FileImportBIB, QT_TRANSLATE_NOOP("Commands", "&Import BIB file..."),
        QT_TRANSLATE_NOOP("Commands", "Import a BIB file into the currently open one."), {}, bibDocument },
    { FileClose, QT_TRANSLATE_NOOP("Commands", "&Close"),
        QT_TRANSLATE_NOOP("Commands", "Closes the active document."), Qt::CTRL | Qt::Key_F4, anyDocument },
    { FileCloseAll, QT_TRANSLATE_NOOP("Commands", "Clos&e All"),
        QT_TRANSLATE_NOOP("Commands", "Closes all documents."), {}, anyDocument },
    { FileCleanup, QT_TRANSLATE_NOOP("Commands", "Clean&up"),
        QT_TRANSLATE_NOOP("Commands", "Clean the temporary files specified in the options from you harddrive."), {},
        always },
    { FileExit, QT_TRANSLATE_NOOP("Commands", "E&xit"), QT_TRANSLATE_NOOP("Commands", "Exit Tavrel."),
        Qt::ALT | Qt::Key_F4, always },

    { EditUndo, QT_TRANSLATE_NOOP("Commands", "&Undo"),
        QT_TRANSLATE_NOOP("Commands", "Undoes the last change."), Qt::CTRL | Qt::Key_Z, canUndo,
        Spec::EditorKeys },
    { EditRedo, QT_TRANSLATE_NOOP("Commands", "&Redo"),
        QT_TRANSLATE_NOOP("Commands", "Redoes the last undone change."), Qt::CTRL | Qt::Key_Y, canRedo,
        Spec::EditorKeys },
    { EditCut, QT_TRANSLATE_NOOP("Commands", "Cu&t"),
        QT_TRANSLATE_NOOP("Commands", "Cuts the selection to the clipboard."), Qt::CTRL | Qt::Key_X,
        canCutOrCopy, Spec::EditorKeys },
    { EditCopy, QT_TRANSLATE_NOOP("Commands", "&Copy"),
        QT_TRANSLATE_NOOP("Commands", "Copies the selection to the clipboard."), Qt::CTRL | Qt::Key_C,
        canCutOrCopy, Spec::EditorKeys },
    { EditPaste, QT_TRANSLATE_NOOP("Commands", "&Paste"),
        QT_TRANSLATE_NOOP("Commands", "Pastes the clipboard's text."), Qt::CTRL | Qt::Key_V, canPaste,
        Spec::EditorKeys },
    { EditSelectAll, QT_TRANSLATE_NOOP("Commands", "Select A&ll"),
        QT_TRANSLATE_NOOP("Commands", "Selects the whole text."), Qt::CTRL | Qt::Key_A, textOrBibDocument,
        Spec::EditorKeys },
    { EditFind, QT_TRANSLATE_NOOP("Commands", "&Find..."),
        QT_TRANSLATE_NOOP("Commands", "Finds and replaces text."), Qt::CTRL | Qt::Key_F, anyDocument },
    { EditFindAgain, QT_TRANSLATE_NOOP("Commands", "Find &Again"),
        QT_TRANSLATE_NOOP("Commands", "Repeats the last search."), Qt::Key_F3, canFindAgain },
    { EditWordWrap, QT_TRANSLATE_NOOP("Commands", "&Word Wrap"),
        QT_TRANSLATE_NOOP("Commands", "Toggle automatic word wrap."), {}, textDocument, Spec::Checkable },
    { EditSpellcheck, QT_TRANSLATE_NOOP("Commands", "&Spellcheck..."),
        QT_TRANSLATE_NOOP("Commands", "Check the spelling of the current document."), {}, textDocument },
    { EditAutoSpell, QT_TRANSLATE_NOOP("Commands", "Au&to Spell"),
        QT_TRANSLATE_NOOP("Commands", "When set all wrongly spelled words will be underlined automatically."), {},
        always, Spec::Checkable },
    { EditThesaurus, QT_TRANSLATE_NOOP("Commands", "T&hesaurus..."),
        QT_TRANSLATE_NOOP("Commands", "Look for different words with a similar meaning."), {}, textDocument },
    { EditReformatBlock, QT_TRANSLATE_NOOP("Commands", "R&eformat Block"),
        QT_TRANSLATE_NOOP("Commands", "Remove all hard linebreaks in the selected block of text."), {},
        textDocument },
    // The editor's context menu names the keys in its captions; the editor
    // itself binds them, except Ctrl+G, which the action takes.
    { EditGotoLine, QT_TRANSLATE_NOOP("Commands", "Goto Line                            [Ctrl + G]"),
        QT_TRANSLATE_NOOP("Commands", "Moves the caret to a line."), Qt::CTRL | Qt::Key_G, textDocument },
    { InsertCitation, QT_TRANSLATE_NOOP("Commands", "Insert citation                [Shift + Esc]"),
        QT_TRANSLATE_NOOP("Commands", "Inserts a \\cite with a key of the open BibTeX databases."), {},
        textDocument },
    { InsertTeXCommand, QT_TRANSLATE_NOOP("Commands", "Insert TeX-command   [Ctrl + Space]"),
        QT_TRANSLATE_NOOP("Commands", "Completes the command before the caret or closes the environment."), {},
        textDocument },
    { LookupCommand, QT_TRANSLATE_NOOP("Commands", "Lookup TeX command       [Ctrl + F1]"),
        QT_TRANSLATE_NOOP("Commands", "Shows the command at the caret in the LaTeX2e reference manual."), {},
        textDocument },

    // The format commands: the hint is the command they insert.
    { FormatBold, QT_TRANSLATE_NOOP("Commands", "&Bold"), "\\textbf", Qt::CTRL | Qt::Key_B, textDocument },
    { FormatItalic, QT_TRANSLATE_NOOP("Commands", "&Italic"), "\\textit", Qt::CTRL | Qt::Key_I, textDocument },
    { FormatUnderline, QT_TRANSLATE_NOOP("Commands", "&Underline"), "\\underline", Qt::CTRL | Qt::Key_U,
        textDocument },
    { FormatRoman, QT_TRANSLATE_NOOP("Commands", "&Roman"), "\\textrm", {}, textDocument },
    { FormatSans, QT_TRANSLATE_NOOP("Commands", "S&ans serif"), "\\textsf", {}, textDocument },
    { FormatSC, QT_TRANSLATE_NOOP("Commands", "S&mall capitals"), "\\textsc", {}, textDocument },
    { FormatSlanted, QT_TRANSLATE_NOOP("Commands", "&Slanted"), "\\textsl", {}, textDocument },
    { FormatType, QT_TRANSLATE_NOOP("Commands", "&Typewriter"), "\\texttt", {}, textDocument },
    { FormatBoldMath, QT_TRANSLATE_NOOP("Commands", "&Bold math"), "\\mathbf", {}, textDocument },
    { FormatItalicMath, QT_TRANSLATE_NOOP("Commands", "&Italic math"), "\\mathit", {}, textDocument },
    { FormatCalligraphic, QT_TRANSLATE_NOOP("Commands", "&Calligraphic math"), "\\mathcal", {}, textDocument },
    { FormatRomanMath, QT_TRANSLATE_NOOP("Commands", "&Roman math"), "\\mathrm", {}, textDocument },
    { FormatSansMath, QT_TRANSLATE_NOOP("Commands", "&Sans serif math"), "\\mathsf", {}, textDocument },
    { FormatTypeMath, QT_TRANSLATE_NOOP("Commands", "&Typewriter math"), "\\mathtt", {}, textDocument },

    { ShowStructure, QT_TRANSLATE_NOOP("Commands", "&Workplace"),
        QT_TRANSLATE_NOOP("Commands", "Show or hide the structure window for TeX files."), {}, always,
        Spec::Checkable },
    { AutoHideStructure, QT_TRANSLATE_NOOP("Commands", "Auto &Hide Workplace"),
        QT_TRANSLATE_NOOP("Commands",
            "Autohides the structure panel. It is displayed when the mouse is moved to the "
            "left border of Tavrel XP."),
        {}, always, Spec::Checkable },
    { ViewBuildStructure, QT_TRANSLATE_NOOP("Commands", "&Build Structure"),
        QT_TRANSLATE_NOOP("Commands", "Build the structure tree for the current document."), {}, textDocument,
        Spec::Hidden },
    { ViewLog, QT_TRANSLATE_NOOP("Commands", "Log &File"),
        QT_TRANSLATE_NOOP("Commands", "View the log file for the current document."), {}, logExists },
    { ViewErrors, QT_TRANSLATE_NOOP("Commands", "&Errors"), QT_TRANSLATE_NOOP("Commands", "Show error list"),
        {}, logExists },
    { ViewOutput, QT_TRANSLATE_NOOP("Commands", "&Output Pane"),
        QT_TRANSLATE_NOOP("Commands", "Show or hide the pane with the programs' output, the log and the error list."),
        {}, always, Spec::Checkable },
    { ViewPdf, QT_TRANSLATE_NOOP("Commands", "P&DF View"),
        QT_TRANSLATE_NOOP("Commands", "Show or hide the PDF of the main file beside the text."), {}, always,
        Spec::Checkable },
    { ViewPdfInTab, QT_TRANSLATE_NOOP("Commands", "PDF in a Document &Tab"),
        QT_TRANSLATE_NOOP("Commands", "Show the PDF in a tab among the documents instead of in a pane beside them."),
        {}, always, Spec::Checkable },
    { ViewPdfSource, QT_TRANSLATE_NOOP("Commands", "Show &in PDF"),
        QT_TRANSLATE_NOOP("Commands", "Show the place of the caret's line in the PDF (forward search)."),
        Qt::CTRL | Qt::SHIFT | Qt::Key_J, textDocument },
    { ViewEditorOptions, QT_TRANSLATE_NOOP("Commands", "&Editor Options"),
        QT_TRANSLATE_NOOP("Commands", "Change the colours and font styles of the TeX highlighting."), {}, always },
    { ViewOptions, QT_TRANSLATE_NOOP("Commands", "&General Options"),
        QT_TRANSLATE_NOOP("Commands", "Change the settings of Tavrel XP."), {}, always },
    { ViewCustomize, QT_TRANSLATE_NOOP("Commands", "&Customize Toolbars"),
        QT_TRANSLATE_NOOP("Commands", "Show captions on the toolbar buttons and choose the toolbar style."), {},
        always },
    { ViewSpellingOptions, QT_TRANSLATE_NOOP("Commands", "&Spelling Options"),
        QT_TRANSLATE_NOOP("Commands", "Choose the dictionary language and what the spelling check passes over."), {},
        always },

    { ProjectSave, QT_TRANSLATE_NOOP("Commands", "Sa&ve Project"),
        QT_TRANSLATE_NOOP("Commands", "Save the project."), {}, selectionInProject },
    { ProjectSaveAs, QT_TRANSLATE_NOOP("Commands", "Save Pro&ject As"),
        QT_TRANSLATE_NOOP("Commands", "Save the project under a different name."), {}, selectionInProject },
    { ProjectClose, QT_TRANSLATE_NOOP("Commands", "Close &Project"),
        QT_TRANSLATE_NOOP("Commands", "Close the project."), {}, selectionInProject },
    { ProjectCleanup, QT_TRANSLATE_NOOP("Commands", "Cl&eanup Project"),
        QT_TRANSLATE_NOOP("Commands", "Cleanup temporary files for the current project."), {}, projectSelected },
    { ProjectAdd, QT_TRANSLATE_NOOP("Commands", "Add &File..."),
        QT_TRANSLATE_NOOP("Commands", "Add File To Project."), {}, selectionInProject },
    { ProjectRemove, QT_TRANSLATE_NOOP("Commands", "&Remove File"),
        QT_TRANSLATE_NOOP("Commands", "Remove File From Project."), {}, selectionInProjectFile },
    { ProjectMain, QT_TRANSLATE_NOOP("Commands", "Set &Main File"),
        QT_TRANSLATE_NOOP("Commands", "Set Main File For Project."), {}, selectionInProjectFile },
    { ProjectNewBib, QT_TRANSLATE_NOOP("Commands", "&New BIB Item"),
        QT_TRANSLATE_NOOP("Commands", "Create a new BIB item in this category."), {}, bibTypeSelected },
    { ProjectDelBib, QT_TRANSLATE_NOOP("Commands", "&Delete BIB Item"),
        QT_TRANSLATE_NOOP("Commands", "Delete the selected BIB item."), {}, bibEntrySelected },

    // Bound here, placed in the Format menu with the other format commands.
    { FormatTable, QT_TRANSLATE_NOOP("Commands", "&Table"), QT_TRANSLATE_NOOP("Commands", "Create or change table."),
        {}, textDocument },

    { WindowTileHorz, QT_TRANSLATE_NOOP("Commands", "Tile &Horizontally"),
        QT_TRANSLATE_NOOP("Commands", "Arranges the windows one above the other."), {}, twoDocuments },
    { WindowTileVert, QT_TRANSLATE_NOOP("Commands", "Tile &Vertically"),
        QT_TRANSLATE_NOOP("Commands", "Arranges the windows side by side."), {}, twoDocuments },
    { WindowCascade, QT_TRANSLATE_NOOP("Commands", "&Cascade"),
        QT_TRANSLATE_NOOP("Commands", "Arranges the windows so they overlap."), {}, twoDocuments },
    { WindowArrange, QT_TRANSLATE_NOOP("Commands", "&Arrange Icons"),
        QT_TRANSLATE_NOOP("Commands", "Arranges the icons of minimized windows."), {}, anyDocument },

    { HelpDoc, QT_TRANSLATE_NOOP("Commands", "&Documentation"),
        QT_TRANSLATE_NOOP("Commands", "Opens the Tavrel XP manual."), {}, always },
    { HelpLatex, QT_TRANSLATE_NOOP("Commands", "&LaTeX"),
        QT_TRANSLATE_NOOP("Commands", "Opens the LaTeX2e reference manual."), {}, always },
    { HelpTips, QT_TRANSLATE_NOOP("Commands", "&Show Tips..."),
        QT_TRANSLATE_NOOP("Commands", "Shows the tips of the day."), {}, always },
    { HelpAbout, QT_TRANSLATE_NOOP("Commands", "&About..."),
        QT_TRANSLATE_NOOP("Commands", "Shows version information."), {}, always },
};

const char *const fileItems[] = { FileNew, FileOpen, MenuReopen, MenuSeparator, FileSave, FileSaveAs,
    FileSaveAll, FileSaveTemplate, MenuSeparator, FileImportBIB, MenuSeparator, FileClose, FileCloseAll,
    MenuSeparator, FileCleanup, MenuSeparator, FileExit };
const char *const editItems[] = { EditUndo, EditRedo, MenuSeparator, EditCut, EditCopy, EditPaste,
    EditSelectAll, MenuSeparator, EditFind, EditFindAgain, MenuSeparator, EditReformatBlock, EditWordWrap,
    MenuSeparator, MenuEditSpelling };
// "Au&to Spell" and "Cu&t" share a letter: the spelling commands have a
// submenu of their own.
const char *const spellingItems[] = { EditSpellcheck, EditAutoSpell, EditThesaurus };
const char *const formatItems[] = { MenuFormatText, MenuFormatMath, MenuSeparator, FormatTable };
const char *const formatTextItems[]
    = { FormatBold, FormatItalic, FormatUnderline, FormatRoman, FormatSans, FormatSC, FormatSlanted, FormatType };
const char *const formatMathItems[]
    = { FormatBoldMath, FormatItalicMath, FormatCalligraphic, FormatRomanMath, FormatSansMath, FormatTypeMath };
const char *const viewItems[]
    = { ShowStructure, AutoHideStructure, ViewBuildStructure, MenuSeparator, ViewLog, ViewErrors, ViewOutput,
          ViewPdf, ViewPdfInTab, ViewPdfSource, MenuSeparator, MenuViewOptions };
const char *const viewOptionsItems[] = { ViewOptions, ViewEditorOptions, ViewSpellingOptions, ViewCustomize };
const char *const projectItems[] = { ProjectSave, ProjectSaveAs, ProjectClose, ProjectCleanup, ProjectAdd,
    ProjectRemove, ProjectMain, MenuSeparator, ProjectNewBib, ProjectDelBib };
const char *const windowItems[] = { WindowTileHorz, WindowTileVert, WindowCascade, WindowArrange };
const char *const helpItems[] = { HelpDoc, HelpLatex, HelpTips, MenuSeparator, HelpAbout };
const char *const popupItems[] = { ProjectSave, ProjectSaveAs, ProjectClose, ProjectCleanup, ProjectAdd,
    ProjectRemove, ProjectMain, ProjectNewBib, ProjectDelBib };

const MenuSpec menuTable[] = {
    { MenuFile, QT_TRANSLATE_NOOP("Commands", "&File"), fileItems },
    { MenuEdit, QT_TRANSLATE_NOOP("Commands", "&Edit"), editItems },
    { MenuView, QT_TRANSLATE_NOOP("Commands", "&View"), viewItems },
    { MenuFormat, QT_TRANSLATE_NOOP("Commands", "F&ormat"), formatItems },
    { MenuProject, QT_TRANSLATE_NOOP("Commands", "&Project"), projectItems },
    { MenuTeX, QT_TRANSLATE_NOOP("Commands", "&TeX"), {}, texProgramsPresent },
    { MenuMakro, QT_TRANSLATE_NOOP("Commands", "&Makro"), {}, makrosPresent },
    { MenuWindow, QT_TRANSLATE_NOOP("Commands", "&Window"), windowItems },
    { MenuHelp, QT_TRANSLATE_NOOP("Commands", "&Help"), helpItems },
    { MenuReopen, QT_TRANSLATE_NOOP("Commands", "&Reopen"), {}, recentFilesPresent },
    // "Options" as the tips name it; "&Errors" and "&Output Pane" hold its
    // other letters.
    { MenuViewOptions, QT_TRANSLATE_NOOP("Commands", "O&ptions"), viewOptionsItems },
    { MenuEditSpelling, QT_TRANSLATE_NOOP("Commands", "&Spelling"), spellingItems },
    { MenuFormatText, QT_TRANSLATE_NOOP("Commands", "Te&xt mode"), formatTextItems },
    { MenuFormatMath, QT_TRANSLATE_NOOP("Commands", "&Math mode"), formatMathItems },
};

template <typename Entry>
const Entry *findById(std::span<const Entry> table, std::string_view id)
{
    const auto found = std::ranges::find(table, id, [](const Entry &entry) { return std::string_view(entry.id); });
    return found == table.end() ? nullptr : &*found;
}

const MenuSpec popupMenu = { "AdvPopupWorkplace", "", popupItems };

const char *const editorPopupItems[] = { EditUndo, EditRedo, MenuSeparator, EditCut, EditCopy, EditPaste,
    MenuSeparator, EditSelectAll, MenuSeparator, EditFind, MenuSeparator, InsertCitation, InsertTeXCommand,
    LookupCommand, MenuSeparator, EditGotoLine, MenuDropBookmark, MenuGotoBookmark };
const MenuSpec editorPopupMenu = { "PopupMenu2", "", editorPopupItems };

const char *const toolbarItems[]
    = { FileNew, FileOpen, FileSave, FileClose, EditUndo, EditRedo, EditWordWrap };
const ToolbarTable toolbarMain = { "ToolbarMain", QT_TRANSLATE_NOOP("Commands", "Main"), toolbarItems };

} // namespace

namespace ShellCommands {

std::span<const CommandSpec> commands()
{
    return commandTable;
}

const CommandSpec *find(std::string_view id)
{
    return findById<CommandSpec>(commandTable, id);
}

std::span<const MenuSpec> menus()
{
    return menuTable;
}

const MenuSpec *findMenu(std::string_view id)
{
    return findById<MenuSpec>(menuTable, id);
}

const MenuSpec &treePopup()
{
    return popupMenu;
}

const MenuSpec &editorPopup()
{
    return editorPopupMenu;
}

const ToolbarTable &mainToolbar()
{
    return toolbarMain;
}

} // namespace ShellCommands

QChar acceleratorOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}
