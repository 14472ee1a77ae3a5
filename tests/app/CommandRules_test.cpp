// The enabled rules of the main window's commands against one context, the
// tree pop-up's choice of commands, and the consistency of the menu tables.
#include "app/CommandRules.h"
#include "app/ShellCommands.h"
#include "base/ActionIds.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ActionIds;

// An unknown id records a failure through EXPECT_NE and returns false. A typo in an off list still
// fails the test rather than passing quietly.
bool enabled(const char *id, const CommandContext &context)
{
    const CommandSpec *spec = ShellCommands::find(id);
    EXPECT_NE(spec, nullptr) << id;
    return spec && isCommandEnabled(spec->enabled, context);
}

// One open document unless a count is given; every other field of the context keeps its default.
CommandContext withDocument(DocumentKind kind, int open = 1)
{
    CommandContext context;
    context.document.kind = kind;
    context.document.openDocuments = open;
    return context;
}

// Every id in on must be enabled and every id in off disabled under context. Ids in neither list
// are not checked.
struct Case {
    const char *name;
    CommandContext context;
    std::vector<const char *> on;
    std::vector<const char *> off;
};

std::vector<Case> cases()
{
    std::vector<Case> list;
    // The default context has no document, no selection and no running tool.
    list.push_back(
        { "NoDocument", CommandContext {}, { FileNew, FileOpen, FileExit, ShowStructure, HelpAbout },
            { FileSave, FileSaveAs, FileSaveAll, FileClose, FileCloseAll, WindowArrange, WindowTileHorz,
                EditUndo, EditCut, EditPaste, EditSelectAll, EditWordWrap, ViewBuildStructure, ViewLog } });

    CommandContext one = withDocument(DocumentKind::TeX);
    // The document is unchanged, so FileSave is off. Tiling and cascading need more than one
    // window, and the undo and clipboard commands have nothing to act on.
    list.push_back({ "OneUnchangedTeXDocument", one,
        { FileSaveAs, FileSaveAll, FileClose, FileCloseAll, WindowArrange, EditSelectAll, EditWordWrap,
            ViewBuildStructure, FileSaveTemplate },
        { FileSave, FileImportBIB, WindowTileHorz, WindowTileVert, WindowCascade, EditUndo, EditRedo, EditCut, EditCopy,
            EditPaste, ViewLog, ViewErrors } });

    CommandContext two = withDocument(DocumentKind::OtherText, 2);
    // Two documents enable the window layout commands. Word wrap works for plain text as well as
    // TeX.
    list.push_back(
        { "TwoDocuments", two, { WindowTileHorz, WindowTileVert, WindowCascade, EditWordWrap }, {} });

    // Starts from the one-document context and adds the editing flags, so FileSave follows
    // modified and the clipboard commands follow the selection and paste flags.
    CommandContext edited = one;
    edited.document.modified = true;
    edited.document.hasSelection = true;
    edited.document.canUndo = true;
    edited.document.canPaste = true;
    list.push_back({ "EditedWithSelection", edited, { FileSave, EditUndo, EditCut, EditCopy, EditPaste },
        { EditRedo } });

    // A save clears the modified flag but leaves the steps to undo.
    CommandContext saved = one;
    saved.document.canUndo = true;
    saved.document.canRedo = true;
    list.push_back({ "SavedWithUndoSteps", saved, { EditUndo, EditRedo }, { FileSave } });

    CommandContext bib = withDocument(DocumentKind::Bib);
    bib.document.modified = true;
    // A BIB window allows saving, clipboard work and BIB import, but not undo, word wrap,
    // structure building or saving a template.
    list.push_back({ "BibWindow", bib, { FileSave, EditCut, EditCopy, EditPaste, EditSelectAll, FileImportBIB },
        { EditUndo, EditWordWrap, ViewBuildStructure, FileSaveTemplate } });

    CommandContext log = one;
    log.mainLogExists = true;
    // The log and error views depend only on the main file's log existing.
    list.push_back({ "MainFilesLogExists", log, { ViewLog, ViewErrors }, {} });

    // The tree follows the caret: a section is the usual selection.
    for (TreeNodeKind kind : { TreeNodeKind::ProjectFile, TreeNodeKind::Section, TreeNodeKind::IncludedFile,
             TreeNodeKind::BibEntry }) {
        // Each of the four kinds inside a project file must enable the project commands and refuse
        // cleanup and new BIB entries.
        CommandContext inFile;
        inFile.selectedNode = kind;
        list.push_back({ "SelectionInAProjectFile", inFile,
            { ProjectSave, ProjectSaveAs, ProjectClose, ProjectAdd, ProjectRemove, ProjectMain },
            { ProjectCleanup, ProjectNewBib } });
    }
    // The BIB item commands act on the BIB node they are made for.
    CommandContext entry;
    entry.selectedNode = TreeNodeKind::BibEntry;
    // Each BIB command is tied to one node kind: deleting to an entry, adding to a type.
    list.push_back({ "BibEntrySelected", entry, { ProjectDelBib }, { ProjectNewBib } });
    CommandContext type;
    type.selectedNode = TreeNodeKind::BibType;
    list.push_back({ "BibTypeSelected", type, { ProjectNewBib }, { ProjectDelBib } });
    CommandContext section;
    section.selectedNode = TreeNodeKind::Section;
    // A section enables neither BIB command.
    list.push_back({ "SectionSelected", section, {}, { ProjectNewBib, ProjectDelBib } });
    CommandContext project;
    project.selectedNode = TreeNodeKind::Project;
    // The project node itself allows cleanup but not removing a file or making one the main file.
    list.push_back({ "ProjectSelected", project,
        { ProjectSave, ProjectSaveAs, ProjectClose, ProjectCleanup, ProjectAdd },
        { ProjectRemove, ProjectMain } });
    // With nothing selected, or only the root, no project command is enabled.
    for (TreeNodeKind kind : { TreeNodeKind::None, TreeNodeKind::Root }) {
        CommandContext outside;
        outside.selectedNode = kind;
        list.push_back({ "NoProjectSelected", outside, {},
            { ProjectSave, ProjectSaveAs, ProjectClose, ProjectCleanup, ProjectAdd, ProjectRemove, ProjectMain } });
    }
    return list;
}

TEST(CommandRules, FollowTheContext)
{
    for (const Case &c : cases()) {
        // Failures carry the case's name. The four cases from the loop share one name.
        SCOPED_TRACE(c.name);
        for (const char *id : c.on)
            EXPECT_TRUE(enabled(id, c.context)) << id;
        for (const char *id : c.off)
            EXPECT_FALSE(enabled(id, c.context)) << id;
    }
}

TEST(CommandRules, ARunningToolDisablesEveryCommandAndItsEndGivesThemBack)
{
    // A busy context: several documents, unsaved edits, a project file selected and a log present,
    // so many commands start out enabled.
    CommandContext context = withDocument(DocumentKind::TeX, 2);
    context.document.modified = true;
    context.document.canUndo = true;
    context.selectedNode = TreeNodeKind::ProjectFile;
    context.mainLogExists = true;
    std::vector<std::string> before;
    for (const CommandSpec &spec : ShellCommands::commands())
        if (isCommandEnabled(spec.enabled, context))
            before.push_back(spec.id);
    // Guards against an empty snapshot, which would make the final comparison prove nothing.
    ASSERT_FALSE(before.empty());

    context.toolRunning = true;
    for (const CommandSpec &spec : ShellCommands::commands())
        EXPECT_FALSE(isCommandEnabled(spec.enabled, context)) << spec.id;
    // Even the rule that is otherwise always on yields to a running tool.
    EXPECT_FALSE(isCommandEnabled(CommandRules::always, context)); // the program list's commands

    context.toolRunning = false;
    std::vector<std::string> after;
    for (const CommandSpec &spec : ShellCommands::commands())
        if (isCommandEnabled(spec.enabled, context))
            after.push_back(spec.id);
    // commands() is iterated in the same order both times, so equal vectors show the same set came
    // back.
    EXPECT_EQ(after, before);
}

TEST(CommandRules, TheTreePopupOffersEachCommandOnItsOwnNode)
{
    // Each node kind lists the commands the tree pop-up should offer for it, in the order of
    // treePopup().items.
    const struct {
        TreeNodeKind node;
        std::vector<const char *> offered;
    } rows[] = {
        { TreeNodeKind::Project, { ProjectSave, ProjectSaveAs, ProjectClose, ProjectCleanup, ProjectAdd } },
        { TreeNodeKind::ProjectFile, { ProjectRemove, ProjectMain } },
        { TreeNodeKind::BibType, { ProjectNewBib } },
        { TreeNodeKind::BibEntry, { ProjectDelBib } },
        { TreeNodeKind::Section, {} },
        { TreeNodeKind::IncludedFile, {} },
        { TreeNodeKind::Root, {} },
        { TreeNodeKind::None, {} },
    };
    for (const auto &row : rows) {
        std::vector<const char *> offered;
        for (const char *id : ShellCommands::treePopup().items)
            if (offeredInTreePopup(id, row.node))
                offered.push_back(id);
        // Vectors of const char * compare by pointer value, so each expected entry must be the
        // same ActionIds object the popup table holds.
        EXPECT_EQ(offered, row.offered) << int(row.node);
    }
}

TEST(ShellCommands, MenusNameKnownCommandsOnceWithDistinctAccelerators)
{
    QSet<QString> placed;
    // The tree pop-up is checked together with the menu bar's menus.
    std::vector<MenuSpec> all(ShellCommands::menus().begin(), ShellCommands::menus().end());
    all.push_back(ShellCommands::treePopup());
    for (const MenuSpec &menu : all) {
        SCOPED_TRACE(menu.id);
        QSet<QChar> keys;
        for (const char *item : menu.items) {
            // QByteArrayView compares the text, not the pointers.
            if (QByteArrayView(item) == MenuSeparator)
                continue;
            const CommandSpec *command = ShellCommands::find(item);
            const MenuSpec *submenu = ShellCommands::findMenu(item);
            // ASSERT ends the whole test at the first unknown item, since its caption cannot be
            // read.
            ASSERT_TRUE(command || submenu) << item;
            const QChar key
                = acceleratorOf(QString::fromLatin1(command ? command->caption : submenu->caption));
            EXPECT_FALSE(key.isNull()) << item;
            // Accelerators must be unique only within one menu.
            EXPECT_FALSE(keys.contains(key)) << item << " repeats " << qPrintable(QString(key));
            keys.insert(key);
            // An entry in the tree pop-up alone does not count as a place in the menus.
            if (menu.id != ShellCommands::treePopup().id)
                placed.insert(QLatin1String(item));
        }
    }
    // The editor's context menu names its keys in its captions instead.
    for (const char *item : ShellCommands::editorPopup().items)
        placed.insert(QLatin1String(item));
    // Every command can be reached from a menu.
    for (const CommandSpec &spec : ShellCommands::commands())
        EXPECT_TRUE(placed.contains(QLatin1String(spec.id))
            || ShellCommands::find(spec.id)->enabled == CommandRules::never)
            << spec.id;
}

TEST(ShellCommands, TheToolbarNamesKnownCommands)
{
    for (const char *item : ShellCommands::mainToolbar().items)
        EXPECT_TRUE(QByteArrayView(item) == MenuSeparator || ShellCommands::find(item)) << item;
}

TEST(ShellCommands, MenusFilledFromListsAreEnabledByTheirLists)
{
    CommandContext filled;
    filled.recentFiles = true;
    filled.texPrograms = true;
    filled.makros = true;
    CommandContext running = filled;
    running.toolRunning = true;
    // Each list-filled menu is off with its list empty, on when it is filled, and off again while
    // a tool runs.
    for (const char *id : { MenuReopen, MenuTeX, MenuMakro }) {
        SCOPED_TRACE(id);
        const EnabledRule rule = ShellCommands::findMenu(id)->enabled;
        EXPECT_FALSE(isCommandEnabled(rule, CommandContext()));
        EXPECT_TRUE(isCommandEnabled(rule, filled));
        EXPECT_FALSE(isCommandEnabled(rule, running));
    }
    CommandContext onlyRecent;
    onlyRecent.recentFiles = true;
    // Only the recent-files list is set, so the TeX and macro menus stay off: each menu follows
    // its own list.
    EXPECT_FALSE(isCommandEnabled(ShellCommands::findMenu(MenuTeX)->enabled, onlyRecent));
    EXPECT_FALSE(isCommandEnabled(ShellCommands::findMenu(MenuMakro)->enabled, onlyRecent));
    // A null rule here means the File menu has no rule of its own.
    EXPECT_EQ(ShellCommands::findMenu(MenuFile)->enabled, nullptr); // follows the menu bar
}

TEST(ShellCommands, AcceleratorOfACaption)
{
    // The letter after a single ampersand is returned in upper case: "A&ll" gives L.
    EXPECT_EQ(acceleratorOf(QStringLiteral("Save A&ll")), QChar(u'L'));
    EXPECT_EQ(acceleratorOf(QStringLiteral("&New")), QChar(u'N'));
    // A doubled ampersand is a literal sign and is skipped, so the C of "&Chips" is the
    // accelerator.
    EXPECT_EQ(acceleratorOf(QStringLiteral("Fish && &Chips")), QChar(u'C'));
    EXPECT_TRUE(acceleratorOf(QStringLiteral("PDFLaTeX")).isNull());
    // An ampersand with no letter after it, or a caption without one, gives a null character.
    EXPECT_TRUE(acceleratorOf(QStringLiteral("Trailing&")).isNull());
}

} // namespace
