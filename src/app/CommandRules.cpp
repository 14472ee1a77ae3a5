/*
 * Defines the enabled rules as plain predicates over a CommandContext. Each rule reads only the
 * active document's fields, the kind of the tree's selected node, or the presence flags, so the
 * registry can recompute every command from one context. isCommandEnabled wraps any rule with the
 * running-tool lock and turns a null rule into disabled. offeredInTreePopup matches a command id
 * against fixed groups of project ids to choose the node kind its pop-up entry belongs to.
 */
#include "app/CommandRules.h"

#include "base/ActionIds.h"

namespace CommandRules {

bool always(const CommandContext &)
{
    return true;
}

bool never(const CommandContext &)
{
    return false;
}

bool anyDocument(const CommandContext &c)
{
    return c.document.openDocuments > 0;
}

bool twoDocuments(const CommandContext &c)
{
    return c.document.openDocuments > 1;
}

bool textDocument(const CommandContext &c)
{
    return c.document.isText();
}

bool textOrBibDocument(const CommandContext &c)
{
    return c.document.isText() || c.document.kind == DocumentKind::Bib;
}

// A modified BIB document counts as well as a text one; a document of any other kind never does,
// whatever its modified flag.
bool modifiedDocument(const CommandContext &c)
{
    return textOrBibDocument(c) && c.document.modified;
}

bool canUndo(const CommandContext &c)
{
    return c.document.isText() && c.document.canUndo;
}

bool canRedo(const CommandContext &c)
{
    return c.document.isText() && c.document.canRedo;
}

bool canCutOrCopy(const CommandContext &c)
{
    // A BIB window's fields take the clipboard commands themselves.
    return (c.document.isText() && c.document.hasSelection) || c.document.kind == DocumentKind::Bib;
}

bool canPaste(const CommandContext &c)
{
    return (c.document.isText() && c.document.canPaste) || c.document.kind == DocumentKind::Bib;
}

// An open document is required as well, so the log flag alone, with no document open, enables
// nothing.
bool logExists(const CommandContext &c)
{
    return c.document.openDocuments > 0 && c.mainLogExists;
}

bool selectionInProject(const CommandContext &c)
{
    // None and Root are the two kinds outside any project; every other kind, Project included,
    // passes.
    return c.selectedNode != TreeNodeKind::None && c.selectedNode != TreeNodeKind::Root;
}

bool selectionInProjectFile(const CommandContext &c)
{
    // The project node itself fails here, so only the nodes other than it pass.
    return selectionInProject(c) && c.selectedNode != TreeNodeKind::Project;
}

bool projectSelected(const CommandContext &c)
{
    return c.selectedNode == TreeNodeKind::Project;
}

bool recentFilesPresent(const CommandContext &c)
{
    return c.recentFiles;
}

bool texProgramsPresent(const CommandContext &c)
{
    return c.texPrograms;
}

bool makrosPresent(const CommandContext &c)
{
    return c.makros;
}

bool bibDocument(const CommandContext &c)
{
    return c.document.kind == DocumentKind::Bib;
}

bool bibTypeSelected(const CommandContext &c)
{
    return c.selectedNode == TreeNodeKind::BibType;
}

bool bibEntrySelected(const CommandContext &c)
{
    return c.selectedNode == TreeNodeKind::BibEntry;
}

bool canFindAgain(const CommandContext &c)
{
    return c.document.isText() && c.findText;
}

} // namespace CommandRules

bool isCommandEnabled(EnabledRule rule, const CommandContext &context)
{
    // The tool lock is checked before the rule is used, and a null rule yields false instead of
    // being called.
    return !context.toolRunning && rule && rule(context);
}

// The five project-wide ids belong to the Project node, Remove and Main to a ProjectFile node, and
// the two BIB commands to their type and entry nodes. Any other id, or one of these on another
// node, returns false. For example, ProjectSave on a ProjectFile node returns false from inside
// the loop without reaching the later checks.
bool offeredInTreePopup(std::string_view id, TreeNodeKind node)
{
    using namespace ActionIds;
    for (const char *projectCommand :
        { ProjectAdd, ProjectClose, ProjectSave, ProjectSaveAs, ProjectCleanup })
        if (id == projectCommand)
            return node == TreeNodeKind::Project;
    if (id == ProjectRemove || id == ProjectMain)
        return node == TreeNodeKind::ProjectFile;
    if (id == ProjectNewBib)
        return node == TreeNodeKind::BibType;
    if (id == ProjectDelBib)
        return node == TreeNodeKind::BibEntry;
    return false;
}
