#pragma once

// The facts the main window's commands are enabled by, gathered in one
// value: every command's enabled state is a function of it alone, so no
// part of the program switches another part's commands.

enum class DocumentKind {
    None,
    TeX,
    OtherText,
    Bib
};

// The workplace tree's selected node.
enum class TreeNodeKind {
    None, // nothing selected
    Root, // "Workplace"
    Project,
    ProjectFile, // a file of a project
    IncludedFile, // a file that a document's outline names
    Section,
    BibType,
    BibEntry,
};

// The active document window, as the document windows report it.
struct DocumentState {
    DocumentKind kind = DocumentKind::None;
    int openDocuments = 0;
    bool modified = false;
    bool hasSelection = false;
    bool canUndo = false;
    bool canRedo = false;
    bool canPaste = false;

    bool isText() const { return kind == DocumentKind::TeX || kind == DocumentKind::OtherText; }
    bool operator==(const DocumentState &) const = default;
};

struct CommandContext {
    DocumentState document;
    TreeNodeKind selectedNode = TreeNodeKind::None;
    bool mainLogExists = false; // the log of the active document's main file
    bool recentFiles = false; // the reopen list has an entry
    bool texPrograms = false; // the program list has an entry
    bool makros = false; // the macro list has an entry
    bool toolRunning = false;
    bool findText = false; // the find dialog's Find box is not empty

    bool operator==(const CommandContext &) const = default;
};
