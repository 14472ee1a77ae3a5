/*
 * Tests the functions that decide what a run acts on and what is shown after it. ChooseRunTarget
 * turns a RunRequest (active file, its row, an optional main file) and a force flag into the file,
 * folder, base name, extension and line to use. ChooseRunLog picks the log a finished run left in
 * the target's folder, and LogFileOfDocument picks the log shown for a document. ChooseOutputView
 * picks the pane to show. Every case builds its own paths or temporary folder, so no case depends
 * on files another one left.
 */
#include "runner/RunTarget.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The main file wins unless the second argument is true or mainFile is empty; in both of those
// cases the active file is taken and mainFileChosen is false.
TEST(ChooseRunTarget, takesTheMainFileUnlessForcedOrThereIsNone)
{
    RunRequest request;
    request.activeFile = QStringLiteral("/doc/chapters/intro.tex");
    request.currentRow = 42;
    request.mainFile = QStringLiteral("/doc/thesis.tex");

    const RunTarget main = ChooseRunTarget(request, false);
    EXPECT_EQ(main.file, QStringLiteral("/doc/thesis.tex"));
    EXPECT_TRUE(main.mainFileChosen);
    // The folder keeps its trailing separator and is given in native separators, so
    // "/doc/thesis.tex" yields "/doc/".
    EXPECT_EQ(main.folder, QDir::toNativeSeparators(QStringLiteral("/doc/")));
    EXPECT_EQ(main.baseName, QStringLiteral("thesis"));
    EXPECT_EQ(main.extension, QStringLiteral(".tex"));
    EXPECT_EQ(main.lineNumber, 42); // the active editor's row, even for the main file

    const RunTarget forced = ChooseRunTarget(request, true);
    EXPECT_EQ(forced.file, request.activeFile);
    EXPECT_FALSE(forced.mainFileChosen);
    EXPECT_EQ(forced.folder, QDir::toNativeSeparators(QStringLiteral("/doc/chapters/")));
    EXPECT_EQ(forced.baseName, QStringLiteral("intro"));

    // An empty mainFile counts as no main file, so the active file is used even without forcing.
    request.mainFile.clear();
    const RunTarget alone = ChooseRunTarget(request, false);
    EXPECT_EQ(alone.file, request.activeFile);
    EXPECT_FALSE(alone.mainFileChosen);
}

// The base name is cut at the last dot, so "my.refs.bib" gives "my.refs" and ".bib". With
// activeIsTeX false the line is 0 even though currentRow is 9.
TEST(ChooseRunTarget, splitsTheNameAtItsLastDotAndGivesBibWindowsLineZero)
{
    RunRequest request;
    request.activeFile = QStringLiteral("/doc/my.refs.bib");
    request.activeIsTeX = false;
    request.currentRow = 9;

    const RunTarget target = ChooseRunTarget(request, false);
    EXPECT_EQ(target.baseName, QStringLiteral("my.refs"));
    EXPECT_EQ(target.extension, QStringLiteral(".bib"));
    EXPECT_EQ(target.lineNumber, 0);

    // Without any dot the whole name is the base name and the extension is a null QString.
    request.activeFile = QStringLiteral("/doc/Makefile");
    EXPECT_EQ(ChooseRunTarget(request, false).baseName, QStringLiteral("Makefile"));
    EXPECT_EQ(ChooseRunTarget(request, false).extension, QString());
}

// Each test gets its own temporary folder. The field start is read once when the fixture is built
// and is passed to ChooseRunLog as the moment the run began.
class LogChoice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Ends in '/', like the folder a RunTarget carries.
    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    // Makes an empty file and sets its modification time, so a test can choose how old a log looks
    // without waiting.
    QString make(const QString &name, const QDateTime &written) const
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
        return path;
    }

    QTemporaryDir dir_;
    const QDateTime start = QDateTime::currentDateTime();
};

// Only a log modified at or after start counts. With no file the result is empty, and a log 60
// seconds older than start is also rejected.
TEST_F(LogChoice, takesALogWrittenDuringTheRunOnly)
{
    EXPECT_EQ(ChooseRunLog(folder(), QStringLiteral("thesis"), QStringLiteral("pdflatex thesis.tex"), start),
        QString());
    const QString log = make(QStringLiteral("thesis.log"), start.addSecs(-60));
    EXPECT_EQ(ChooseRunLog(folder(), QStringLiteral("thesis"), QStringLiteral("pdflatex thesis.tex"), start),
        QString())
        << "a stale log is ignored";
    // Writing the same name again keeps the path held in log and only moves its time to 700 ms
    // after start, which is enough to be accepted.
    make(QStringLiteral("thesis.log"), start.addMSecs(700));
    EXPECT_EQ(
        ChooseRunLog(folder(), QStringLiteral("thesis"), QStringLiteral("pdflatex thesis.tex"), start), log);
}

// A command naming BibTeX, even with a folder and mixed case as in "/usr/bin/BibTeX8", takes the
// .blg although it is an hour older than start and a fresh .log exists. A pdflatex command in the
// same folder takes the .log. A BibTeX run for a base name with no files at all gives an empty
// result.
TEST_F(LogChoice, takesTheBlgOfABibTeXRunWhateverItsAge)
{
    make(QStringLiteral("thesis.log"), start.addSecs(1));
    const QString blg = make(QStringLiteral("thesis.blg"), start.addSecs(-3600));

    EXPECT_EQ(
        ChooseRunLog(folder(), QStringLiteral("thesis"), QStringLiteral("/usr/bin/BibTeX8 thesis"), start),
        blg);
    EXPECT_EQ(ChooseRunLog(folder(), QStringLiteral("thesis"), QStringLiteral("pdflatex thesis"), start),
        dir_.filePath(QStringLiteral("thesis.log")));
    EXPECT_EQ(
        ChooseRunLog(folder(), QStringLiteral("other"), QStringLiteral("bibtex other"), start), QString());
}

// The lookup is not limited to lower-case extensions: "OLD.LOG" is found for base name "OLD".
TEST_F(LogChoice, findsUpperCaseExtensionsToo)
{
    const QString log = make(QStringLiteral("OLD.LOG"), start.addSecs(2));
    EXPECT_EQ(ChooseRunLog(folder(), QStringLiteral("OLD"), QStringLiteral("tex OLD"), start), log);
}

// The log of the Log File and Errors commands, looked for beside the main
// file when there is one. Paths are relative to a fresh folder per case.
TEST(DocumentLogChoice, followsTheMainFileAndTakesTheBlgForBibFilesOnly)
{
    // One row of the table: the files to create, the document asked about, its main file and the
    // log expected, with all paths relative to the case's folder.
    struct Case {
        const char *what;
        QStringList files; // what exists besides the documents
        const char *document;
        const char *mainFile; // "" for none
        const char *log; // "" for none
    };
    const Case cases[] = {
        { "nothing written yet", {}, "thesis.tex", "", "" },
        { "the document's own log", { "thesis.log" }, "thesis.tex", "", "thesis.log" },
        { "a .blg serves .bib files only", { "thesis.blg" }, "thesis.tex", "", "" },
        { "a .bib file takes its .blg first", { "refs.log", "refs.blg" }, "refs.bib", "", "refs.blg" },
        { "a .bib file without .blg takes the .log", { "refs.log" }, "refs.BIB", "", "refs.log" },
        { "upper-case extensions", { "OLD.LOG" }, "OLD.tex", "", "OLD.LOG" },
        { "a chapter shows its main file's log", { "book/main.log", "book/ch/one.log" }, "book/ch/one.tex",
            "book/main.tex", "book/main.log" },
        { "a chapter's own log is not the main file's", { "book/ch/one.log" }, "book/ch/one.tex",
            "book/main.tex", "" },
        { "a database of a project takes the main file's .blg", { "book/main.blg", "book/refs.blg" },
            "book/refs.bib", "book/main.tex", "book/main.blg" },
        { "the name is cut at its last dot", { "my.refs.blg", "my.log" }, "my.refs.bib", "", "my.refs.blg" },
        { "a name without a dot has an empty base name", { "Makefile.log" }, "Makefile", "", "" },
        { "...which is the log \".log\" of its folder", { "sub/.log" }, "sub/Makefile", "", "sub/.log" },
        { "a dot in a folder name is no extension", { "a.b.log", "a.b/.log" }, "a.b/README", "", "a.b/.log" },
    };
    // A fresh temporary folder per case keeps files made for earlier cases out of the search.
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString &name : c.files) {
            // Subfolders such as "book/ch" are created first, because opening for writing only
            // creates the file itself; the file stays empty.
            QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
        }
        const QString document = dir.filePath(QLatin1String(c.document));
        // An empty string in the table becomes a null QString, meaning no main file.
        const QString mainFile = *c.mainFile ? dir.filePath(QLatin1String(c.mainFile)) : QString();
        const DocumentLog found = LogFileOfDocument(document, mainFile);
        EXPECT_EQ(found.log, *c.log ? dir.filePath(QLatin1String(c.log)) : QString()) << c.what;
        // found.file names the file whose log was looked for: the main file when there is one,
        // otherwise the document.
        EXPECT_EQ(found.file, mainFile.isEmpty() ? document : mainFile) << c.what;
    }
    EXPECT_EQ(NoLogFileText(QStringLiteral("/doc/main.tex")), QStringLiteral("No logfile found for /doc/main.tex."));
}

// Any error shows the errors tab first. Without errors, one line of output hides the pane and two
// lines show the shell tab.
TEST(ChooseOutputView, showsErrorsThenOutputOfTwoLinesElseHides)
{
    EXPECT_EQ(ChooseOutputView(1, 0), OutputView::ErrorsTab);
    EXPECT_EQ(ChooseOutputView(0, 1), OutputView::HidePane);
    EXPECT_EQ(ChooseOutputView(0, 2), OutputView::ShellTab);
}

} // namespace
