#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SettingsStore;

// What the setup wizard knows and writes, apart from its window: the
// programs it offers, the test of a TeX root, and the settings it leaves
// for Tavrel.
namespace WizardSetup {

// One program the wizard can put into Tavrel's program list.
struct Program {
    QString name; // the entry's caption
    QString description;
    QString file; // the program file looked for
    QString arguments; // what follows the program on the command line
    QString shortcut; // empty for none
    int icon = 0;
    bool forceSave = false;
};

// The distribution's programs, in list order, as the shipped defaults have
// them where they name the same program.
const QList<Program> &texPrograms();
// The PDF, DVI and PostScript viewers offered when they are installed.
const QList<Program> &viewers();

// A root is a TeX distribution when its bin folder, or the single
// platform folder below it, holds kpsewhich. The folder that holds it, or
// empty.
QString binFolder(const QString &root);
inline bool isTeXRoot(const QString &root)
{
    return !binFolder(root).isEmpty();
}

// The distribution's name from the first line of "tex --version" (or of
// "kpsewhich --version") of the root: the text in parentheses up to a
// "/", e.g. "TeX Live 2022". Empty when neither says.
QString distributionName(const QString &root);
// The same from a version line; empty when it holds no name.
QString nameFromVersionLine(const QString &line);

// The full path of a program in the root, or empty.
QString programFile(const QString &root, const Program &program);
// The first installed viewer file on PATH, or empty; for the built-in PDF
// pane (no program file) its command's first word.
QString viewerFile(const Program &viewer);

// The command line of a chosen program: its bare name when PATH leads to
// the same file, else its full path in double quotes, then its arguments;
// the built-in PDF pane's is its arguments alone.
QString commandLine(const Program &program, const QString &file);

// The messages of the root and program checks.
QString rootError(const QString &distribution, const QString &root);
QString missingProgramsError(const QStringList &names, const QString &folder);

struct Chosen {
    Program program;
    QString file; // the full path found
};

// Finish: the defaults first when there are no settings yet (so Tavrel
// starts with every other option), then StartFirstTime off, Path, the
// program list 1..n ended by an empty name, and the TeX root when it is
// not the one PATH leads to. A shortcut an earlier entry already uses is
// left out, so no two entries fight over a key.
void writeSetup(const SettingsStore &store, const QString &shippedDefaults, const QString &programFolder,
    const QList<Chosen> &chosen, const QString &root, const QString &foundRoot);

// Cancel with "use Tavrel without the configuration": the defaults when
// there are no settings yet, StartFirstTime off and Path.
void writeWithoutSetup(const SettingsStore &store, const QString &shippedDefaults, const QString &programFolder);

// Deletes Tavrel's saved toolbar layout so that its next start builds the
// toolbars afresh; true when nothing is left.
bool removeToolbarLayout(const QString &userFolder);

} // namespace WizardSetup
