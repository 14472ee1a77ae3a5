#pragma once

#include "base/CommandContext.h"

#include <string_view>

// A command's enabled rule: whether the command can act in a context.
using EnabledRule = bool (*)(const CommandContext &context);

namespace CommandRules {

bool always(const CommandContext &);
// Commands whose work comes with a later part of the program.
bool never(const CommandContext &);
bool anyDocument(const CommandContext &);
bool twoDocuments(const CommandContext &);
bool textDocument(const CommandContext &);
bool textOrBibDocument(const CommandContext &);
bool modifiedDocument(const CommandContext &);
// Undo follows the editor's undo stack, not the modified flag: a save
// leaves the steps to undo.
bool canUndo(const CommandContext &);
bool canRedo(const CommandContext &);
bool canCutOrCopy(const CommandContext &);
bool canPaste(const CommandContext &);
bool logExists(const CommandContext &);
// The project commands of the Project menu act on the project of the
// tree's selection, the file commands on the project file that holds it
// (the tree follows the caret, so a section is the usual selection).
bool selectionInProject(const CommandContext &);
bool selectionInProjectFile(const CommandContext &);
bool projectSelected(const CommandContext &);
bool recentFilesPresent(const CommandContext &);
bool texProgramsPresent(const CommandContext &);
bool makrosPresent(const CommandContext &);
bool bibDocument(const CommandContext &);
// New BIB Item acts on the selected type node, Delete BIB Item on the
// selected entry.
bool bibTypeSelected(const CommandContext &);
bool bibEntrySelected(const CommandContext &);
// Find again repeats the find dialog's search in a text window.
bool canFindAgain(const CommandContext &);

} // namespace CommandRules

// The rule, except that nothing can be started while a tool runs.
bool isCommandEnabled(EnabledRule rule, const CommandContext &context);

// The tree's pop-up menu shows a project command only on the node it is
// made for; the Project menu always holds its commands.
bool offeredInTreePopup(std::string_view id, TreeNodeKind node);
