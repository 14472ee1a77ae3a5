#pragma once

// How the close of a document window (or of a project) ended. The close's
// "Save %s ?" decides it in one place for documents (DocumentManager) and
// for projects (Workplace::CloseProject); every operation that closes more
// than one stops at the first that did not close.
enum class CloseOutcome {
    Closed, // closed: saved, discarded ("No") or not modified
    Kept, // the user chose Cancel: the window stays
    SaveFailed, // the user chose Yes and the save failed (the failure was
                // reported): the window stays with its text and changes
};

// How a save asked for by a close ended.
enum class SaveOutcome {
    Saved,
    Declined, // the user cancelled a file choice or declined to overwrite
    Failed, // writing failed; the failure was reported
};
