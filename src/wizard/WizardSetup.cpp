/*
 * Holds the wizard's logic apart from its window: fixed tables of TeX programs and viewers, probes
 * of a root that find its kpsewhich folder and run its programs with "--version" to read the
 * distribution's name, the building of each chosen entry's command line, and the writing of
 * Tavrel's settings. writeSetup and writeWithoutSetup both import the shipped defaults only into
 * an empty store, then write one batch. writeSetup then reopens the same file with QSettings to
 * set or remove the install-root key, so the batch must be stored first.
 */
#include "wizard/WizardSetup.h"

#include "base/DefaultSettings.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "runner/TeXDistribution.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace WizardSetup {

namespace {

// Free functions have no QObject::tr, so the strings are translated under a fixed "WizardSetup"
// context.
QString tr(const char *text)
{
    return QCoreApplication::translate("WizardSetup", text);
}

// Runs a program of the root with "--version" and gives its first line.
QString firstVersionLine(const QString &program)
{
    // An empty path means the program was not found in the root, so nothing is started.
    if (program.isEmpty())
        return QString();
    QProcess process;
    // With input from the null device, a program that reads input gets end of file at once instead
    // of waiting until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, { QStringLiteral("--version") });
    // Up to 5 s to start and 10 s to finish; a program still running after that is killed and
    // waited for briefly, so it has ended before the QProcess goes out of scope.
    if (!process.waitForStarted(5000))
        return QString();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    const QByteArray output = process.readAllStandardOutput();
    // Only standard output is read. When it holds no newline, indexOf gives -1 and left(-1) keeps
    // the whole output, so a one-line answer without a line end still counts.
    return QString::fromLocal8Bit(output.left(output.indexOf('\n'))).trimmed();
}

bool samePath(const QString &a, const QString &b)
{
    // Canonical paths resolve links and relative parts, so a PATH hit reached through a symlink
    // counts as the same file; an empty first path never matches.
    return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

void seedDefaults(const SettingsStore &store, const QString &shippedDefaults)
{
    // Imported only when the store has no key yet, so an existing user's other options are never
    // overwritten by the defaults.
    if (!store.keyExists())
        DefaultSettings::importFile(store, shippedDefaults);
}

} // namespace

const QList<Program> &texPrograms()
{
    // Built once on first use; the order here is the order the entries are offered in and numbered
    // in when written.
    static const QList<Program> programs = {
        { QStringLiteral("PDFLaTeX"), tr("Create PDF files directly from your LaTeX source."), QStringLiteral("pdflatex"),
            QStringLiteral("-interaction=nonstopmode -synctex=1 \"%f.tex\""), QStringLiteral("F5"), 20, false },
        { QStringLiteral("LaTeX"), tr("LaTeX Compiler."), QStringLiteral("latex"),
            QStringLiteral("-interaction=nonstopmode -synctex=1 -src-specials \"%f.tex\""), QStringLiteral("F6"), 4,
            false },
        { QStringLiteral("XeLaTeX"), tr("Create PDF files from your LaTeX source with Unicode and system fonts."),
            QStringLiteral("xelatex"), QStringLiteral("-interaction=nonstopmode -synctex=1 \"%f.tex\""), QString(), 6,
            false },
        { QStringLiteral("LuaLaTeX"), tr("Create PDF files from your LaTeX source with Lua and system fonts."),
            QStringLiteral("lualatex"), QStringLiteral("-interaction=nonstopmode -synctex=1 \"%f.tex\""), QString(), 7,
            false },
        { QStringLiteral("BibTeX"), tr("BibTeX Compiler."), QStringLiteral("bibtex"), QStringLiteral("\"%f\""),
            QString(), 5, true },
        { QStringLiteral("Biber"), tr("Bibliography processor for biblatex."), QStringLiteral("biber"),
            QStringLiteral("\"%f\""), QString(), 8, true },
        { QStringLiteral("MakeIndex"), tr("Creates Contents and Index files from your TeX source."),
            QStringLiteral("makeindex"), QStringLiteral("\"%f.idx\""), QString(), 26, false },
        { QStringLiteral("latexmk"),
            tr("latexmk automatically runs LaTeX, BibTeX and MakeIndex as many times as necessary."),
            QStringLiteral("latexmk"), QStringLiteral("-pdf -interaction=nonstopmode -synctex=1 \"%f.tex\""),
            QString(), 9, false },
        { QStringLiteral("dvips"), tr("Convert your DVI files to Postscript."), QStringLiteral("dvips"),
            QStringLiteral("-o \"%f.ps\" \"%f.dvi\""), QStringLiteral("F7"), 11, false },
        { QStringLiteral("dvipdfmx"), tr("Convert your DVI files to PDF."), QStringLiteral("dvipdfmx"),
            QStringLiteral("\"%f.dvi\""), QString(), 10, false },
    };
    return programs;
}

const QList<Program> &viewers()
{
    // The built-in pane has an empty file, which viewerFile and commandLine both test for. Several
    // entries share F8; writeSetup keeps it only for the first chosen one, so choosing the
    // internal pane and Evince leaves Evince without a shortcut.
    static const QList<Program> programs = {
        // Tavrel's own PDF pane: no program file, the command names the pane.
        { QStringLiteral("View PDF (internal)"),
            tr("Show your PDF documents beside the source; Ctrl+click jumps between them."), QString(),
            QStringLiteral("tavrel:pdfview \"%f.pdf\""), QStringLiteral("F8"), 16, false },
        { QStringLiteral("View PDF"), tr("View your PDF documents with zathura."), QStringLiteral("zathura"),
            QStringLiteral("-x \"Tavrel -f '%{input}' -l %{line}\" \"%f.pdf\""), QStringLiteral("Shift+F8"), 16,
            false },
        { QStringLiteral("View PDF (Evince)"), tr("View your PDF documents with Evince."), QStringLiteral("evince"),
            QStringLiteral("\"%f.pdf\""), QStringLiteral("F8"), 16, false },
        { QStringLiteral("View PDF (Okular)"), tr("View your PDF documents with Okular."), QStringLiteral("okular"),
            QStringLiteral("--unique \"%f.pdf\""), QStringLiteral("F8"), 16, false },
        { QStringLiteral("View DVI"), tr("View your compiled TeX documents."), QStringLiteral("xdvi.bin"),
            QStringLiteral("-name xdvi \"%f.dvi\""), QStringLiteral("F9"), 13, false },
        { QStringLiteral("View PS"), tr("View your Postscript document."), QStringLiteral("gv"),
            QStringLiteral("\"%f.ps\""), QStringLiteral("F8"), 14, false },
    };
    return programs;
}

QString binFolder(const QString &root)
{
    const QString kpsewhich = TeXProgramFile(root, QStringLiteral("kpsewhich"));
    // The bin folder is wherever kpsewhich was found; when the root has no kpsewhich the result is
    // empty, which isTeXRoot takes as "not a root".
    return kpsewhich.isEmpty() ? QString() : QFileInfo(kpsewhich).absolutePath();
}

QString nameFromVersionLine(const QString &line)
{
    // "TeX 3.141592653 (TeX Live 2022/Debian)" gives "TeX Live 2022".
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()/]+)[^()]*\\)"));
    // Group 1 needs at least one character other than "(", ")" or "/" right after the "("; the
    // rest up to ")" is skipped. Only the first such pair counts, so "(Foo 1.0)" gives "Foo 1.0".
    const QRegularExpressionMatch match = inParentheses.match(line);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString distributionName(const QString &root)
{
    // tex is asked first and kpsewhich only when tex gives no name; each run may wait up to the
    // timeouts of firstVersionLine.
    for (const char *program : { "tex", "kpsewhich" }) {
        const QString name
            = nameFromVersionLine(firstVersionLine(TeXProgramFile(root, QString::fromLatin1(program))));
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

QString programFile(const QString &root, const Program &program)
{
    return TeXProgramFile(root, program.file);
}

QString viewerFile(const Program &viewer)
{
    // For the built-in pane the first word of the command, "tavrel:pdfview", is returned, so the
    // entry is never empty and counts as found.
    if (viewer.file.isEmpty())
        return viewer.arguments.section(QLatin1Char(' '), 0, 0); // built in: always there
    return QStandardPaths::findExecutable(viewer.file);
}

QString commandLine(const Program &program, const QString &file)
{
    if (program.file.isEmpty())
        return program.arguments;
    // Example: pdflatex found at a path that PATH also leads to gives "pdflatex -interaction=...";
    // found elsewhere, the full native path in double quotes comes first. An empty file also falls
    // back to the bare name.
    const bool onPath = samePath(QStandardPaths::findExecutable(program.file), file);
    const QString run
        = onPath || file.isEmpty() ? program.file : QLatin1Char('"') + QDir::toNativeSeparators(file) + QLatin1Char('"');
    return program.arguments.isEmpty() ? run : run + QLatin1Char(' ') + program.arguments;
}

QString rootError(const QString &distribution, const QString &root)
{
    // Native separators make the path in the message look as the platform writes it.
    return tr("%1 could not be found at \"%2\"!").arg(distribution, QDir::toNativeSeparators(root));
}

QString missingProgramsError(const QStringList &names, const QString &folder)
{
    return tr("The program(s) %1 could not be found in \"%2\"! The selection has been removed.")
        .arg(names.join(QStringLiteral(", ")), QDir::toNativeSeparators(folder));
}

void writeSetup(const SettingsStore &store, const QString &shippedDefaults, const QString &programFolder,
    const QList<Chosen> &chosen, const QString &root, const QString &foundRoot)
{
    seedDefaults(store, shippedDefaults);
    SettingsBatch batch;
    batch.write(Settings::StartFirstTime, false);
    batch.write(Settings::Path, programFolder);
    QStringList used;
    int n = 1;
    for (const Chosen &entry : chosen) {
        const Program &program = entry.program;
        QString shortcut = program.shortcut;
        // A shortcut is taken only by the first entry that has it; later ones get an empty
        // shortcut. Empty shortcuts are never recorded, so any number of entries may have none.
        if (used.contains(shortcut))
            shortcut.clear();
        else if (!shortcut.isEmpty())
            used.append(shortcut);
        batch.write(Setting<QString> { Settings::TeXProgsName.keyAt(n), QString() }, program.name);
        batch.write(Settings::TeXProgsIcon.at(n), program.icon);
        batch.write(Settings::TeXProgsCut.at(n), shortcut);
        batch.write(Settings::TeXProgsCommand.at(n), commandLine(program, entry.file));
        batch.write(Settings::TeXProgsASave.at(n), program.forceSave);
        ++n;
    }
    // An empty name one past the last entry ends the list: with three chosen programs, names 1 to
    // 3 are set and name 4 is empty.
    batch.write(Setting<QString> { Settings::TeXProgsName.keyAt(n), QString() }, QString());
    // Stored before the file is reopened below, so the root key is edited on top of what the batch
    // wrote.
    store.write(batch);

    // Tavrel finds kpsewhich through PATH unless it is told the root.
    QSettings settings(store.fileName(), QSettings::IniFormat);
    // The root is stored only when it differs from the one found at start; otherwise the key is
    // removed. A stored root is cleaned first, e.g. "/opt/tex/" becomes "/opt/tex".
    if (root.isEmpty() || samePath(root, foundRoot))
        settings.remove(QStringLiteral("MiKTeX/Install Root"));
    else
        settings.setValue(QStringLiteral("MiKTeX/Install Root"), QDir::cleanPath(root));
    // Flushes to the file now rather than when settings goes out of scope.
    settings.sync();
}

void writeWithoutSetup(const SettingsStore &store, const QString &shippedDefaults, const QString &programFolder)
{
    // Leaves the program list and the root key as they were; only the first-run flag and Path are
    // set.
    seedDefaults(store, shippedDefaults);
    SettingsBatch batch;
    batch.write(Settings::StartFirstTime, false);
    batch.write(Settings::Path, programFolder);
    store.write(batch);
}

bool removeToolbarLayout(const QString &userFolder)
{
    const QString file = userFolder + QStringLiteral("/Toolbars.dat");
    // False only when the file exists and cannot be deleted; a missing file counts as success.
    return !QFile::exists(file) || QFile::remove(file);
}

} // namespace WizardSetup
