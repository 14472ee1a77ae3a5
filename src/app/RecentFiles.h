#pragma once

#include <QString>
#include <QStringList>

class SettingsBatch;
class SettingsStore;

// The reopen list: the most recently opened files, newest first, at most 15.
// Entries built at start are numbered from 1; after any change the whole
// list is numbered from 0, as the menus have always shown it.
class RecentFiles {
public:
    static constexpr int MaxEntries = 15;

    // The stored list (Quickload1, 2, ...), numbered from 1.
    void load(const QStringList &paths);
    // load() with the list in the store, and the list into a batch.
    void read(const SettingsStore &store);
    void write(SettingsBatch &settings) const;
    // Puts the path at the top: an entry with exactly this path (case
    // counts) moves up; the oldest entries drop off beyond the limit.
    void registerFile(const QString &path);

    QStringList paths() const { return paths_; }
    int size() const { return int(paths_.size()); }
    // "&" + accelerator + " " + short path of the entry at index.
    QString caption(int index) const;

    // The digit for n <= 9, the letter with code n + 55 above (10 -> "A").
    static QString accelerator(int number);
    // Paths under 30 characters whole; longer ones as their first 3
    // characters, "..." and their last 31 characters.
    static QString shortPath(const QString &path);
    // Icon by extension: project, BIB, TeX, other.
    enum class Kind {
        Project,
        Bib,
        TeX,
        Other
    };
    static Kind kindOf(const QString &path);

private:
    QStringList paths_;
    int firstNumber_ = 1;
};
