#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <bitset>
#include <functional>
#include <vector>

// One entry of a document's outline. The workplace tree turns each into a
// node with a TStructureData record: the root stands for the document's own
// file node, sections become nkSection nodes, included files nkFile nodes.
// An entry's Serial is its index in the scan's list.
struct StructureEntry {
    enum class Kind {
        Root,
        Section,
        File
    };

    Kind kind = Kind::Section;
    qsizetype parent = -1; // index of the parent entry; -1 for the root
    QString caption;
    int level = 0; // root -1; sections: index of their command; files: parent's + 1
    qint64 position = 0; // offset of the command's backslash; the root has 1
    QString includeFile; // files: the resolved path
    QString mainFile; // root and files: the main file of the document's project

    bool operator==(const StructureEntry &) const = default;
};

struct StructureScanOptions {
    // Polled before each search for the next match; once it is set the scan
    // stops and keeps the entries made so far.
    const std::atomic_bool *abort = nullptr;
    // Called with each entry as soon as it is made, in list order.
    std::function<void(const StructureEntry &)> onEntry;
    // Whether entries() keeps them; a caller that takes them from onEntry
    // can leave the list empty.
    bool keepEntries = true;
};

// Finds the outline of a TeX document: the commands of the structure list
// (a command's line number is its level) and \include and \input, in text
// order. A command after an unescaped "%" on its line is commented out and
// counts for nothing. The text may come in pieces of any size (addText) and
// the result is the same as for the whole text at once; finish() ends it.
//
// Positions count characters as the editor does: in UTF-16 units as QString
// does, except that a line break (LF, CR LF or CR) is one character.
class StructureScanner {
public:
    using Options = StructureScanOptions;

    // An empty command list scans nothing: not even the root is made. The
    // main file falls back to the document itself when it is empty.
    StructureScanner(const QStringList &commands, const QString &documentPath, const QString &mainFile,
        Options options = {});

    void addText(QStringView piece);
    // Scans what is left, with lastPiece as the end of the text.
    void finish(QStringView lastPiece = {});

    bool aborted() const { return aborted_; }
    const QList<StructureEntry> &entries() const { return entries_; }
    QList<StructureEntry> takeEntries() { return std::move(entries_); }

    // How many characters after a command the argument is looked for in;
    // a longer argument is cut here.
    static constexpr int WindowLength = 255;

private:
    struct Alternative {
        QString text;
        int level; // -1 for \include and \input unless the list names them
    };

    // What placing needs to know of an entry.
    struct Node {
        qsizetype parent;
        int level;
        StructureEntry::Kind kind;
    };

    qsizetype scan(QStringView text, bool final);
    qsizetype nextCandidate(QStringView text, qsizetype from) const;
    void countTo(QStringView text, qsizetype index);
    void commentTo(QStringView text, qsizetype index);
    void dropScanned(QStringView text, qsizetype index);
    void handleMatch(QStringView text, qsizetype at, const Alternative &alternative);
    void placeSection(StructureEntry &entry);
    void placeFile(StructureEntry &entry);
    void addEntry(StructureEntry &&entry);
    QString resolveInclude(const QString &argument) const;
    bool abortRequested() const;

    QList<Alternative> alternatives_;
    std::bitset<65536> firstUnits_;
    char16_t onlyFirstUnit_ = 0; // the one first character all alternatives share, or 0
    qsizetype lookAhead_ = 0; // text a match needs after its start to be read whole

    QString documentDir_; // with its trailing separator
    QString mainFile_;
    Options options_;

    QString pending_; // text not yet scanned when more may follow
    qsizetype countedIndex_ = 0; // where offset counting stands, in the text being scanned
    qint64 countedOffset_ = 0; // editor offset at countedIndex_
    char16_t unitBefore_ = 0; // the character before the text being scanned
    qsizetype commentIndex_ = 0; // where the comment state stands, in the text being scanned
    bool inComment_ = false; // an unescaped "%" stands before it on its line
    bool oddBackslashes_ = false; // an odd run of backslashes ends right before it

    QList<StructureEntry> entries_;
    std::vector<Node> nodes_; // one per entry, kept or not
    qsizetype last_ = -1;
    qsizetype parent_ = 0;
    bool active_ = false;
    bool aborted_ = false;
    bool finished_ = false;
};

// The outline of a whole text at once.
QList<StructureEntry> ScanStructure(QStringView text, const QStringList &commands, const QString &documentPath,
    const QString &mainFile, const StructureScanner::Options &options = {});

// The lines of a structure command list as stored in its file: ended by
// CR LF, LF or CR, no empty line after the last line break.
QStringList SplitStructureCommands(QStringView text);
