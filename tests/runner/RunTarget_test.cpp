#include "RunTarget.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ChooseRunTarget, takesTheMainFileUnlessForcedOrThereIsNone)
{
    RunRequest request;
    request.activeFile = QStringLiteral("/doc/chapters/intro.tex");
    request.currentRow = 42;
    request.mainFile = QStringLiteral("/doc/thesis.tex");

    const RunTarget main = ChooseRunTarget(request, false);
    EXPECT_EQ(main.file, QStringLiteral("/doc/thesis.tex"));
    EXPECT_TRUE(main.mainFileChosen);
    EXPECT_EQ(main.folder, QDir::toNativeSeparators(QStringLiteral("/doc/")));
    EXPECT_EQ(main.baseName, QStringLiteral("thesis"));
    EXPECT_EQ(main.extension, QStringLiteral(".tex"));
    EXPECT_EQ(main.lineNumber, 42); // the active editor's row, even for the main file

    const RunTarget forced = ChooseRunTarget(request, true);
    EXPECT_EQ(forced.file, request.activeFile);
    EXPECT_FALSE(forced.mainFileChosen);
    EXPECT_EQ(forced.folder, QDir::toNativeSeparators(QStringLiteral("/doc/chapters/")));
    EXPECT_EQ(forced.baseName, QStringLiteral("intro"));

    request.mainFile.clear();
    const RunTarget alone = ChooseRunTarget(request, false);
    EXPECT_EQ(alone.file, request.activeFile);
    EXPECT_FALSE(alone.mainFileChosen);
}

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

    request.activeFile = QStringLiteral("/doc/Makefile");
    EXPECT_EQ(ChooseRunTarget(request, false).baseName, QStringLiteral("Makefile"));
    EXPECT_EQ(ChooseRunTarget(request, false).extension, QString());
}

class LogChoice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString folder() const { return dir_.path() + QLatin1Char('/'); }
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

TEST_F(LogChoice, takesALogWrittenDuringTheRunOnly)
{
    EXPECT_EQ(ChooseRunLog(folder(), QStringLiteral("thesis"), QStringLiteral("pdflatex thesis.tex"), start),
        QString());
    const QString log = make(QStringLiteral("thesis.log"), start.addSecs(-60));
    EXPECT_EQ(ChooseRunLog(folder(), QStringLiteral("thesis"), QStringLiteral("pdflatex thesis.tex"), start),
        QString())
        << "a stale log is ignored";
    make(QStringLiteral("thesis.log"), start.addMSecs(700));
    EXPECT_EQ(
        ChooseRunLog(folder(), QStringLiteral("thesis"), QStringLiteral("pdflatex thesis.tex"), start), log);
}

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

TEST_F(LogChoice, findsUpperCaseExtensionsToo)
{
    const QString log = make(QStringLiteral("OLD.LOG"), start.addSecs(2));
    EXPECT_EQ(ChooseRunLog(folder(), QStringLiteral("OLD"), QStringLiteral("tex OLD"), start), log);
}

TEST_F(LogChoice, documentLogIsTheBlgOfABibFileElseTheLog)
{
    const QString bib = dir_.filePath(QStringLiteral("refs.BIB"));
    const QString tex = dir_.filePath(QStringLiteral("refs.tex"));
    EXPECT_EQ(LogFileOfDocument(tex), QString());
    const QString log = make(QStringLiteral("refs.log"), start);
    EXPECT_EQ(LogFileOfDocument(bib), log);
    const QString blg = make(QStringLiteral("refs.blg"), start);
    EXPECT_EQ(LogFileOfDocument(bib), blg);
    EXPECT_EQ(LogFileOfDocument(tex), log);
    EXPECT_EQ(NoLogFileText(tex), QStringLiteral("No logfile found for ") + tex + QLatin1Char('.'));
}

TEST(ChooseOutputView, showsErrorsThenOutputOfTwoLinesElseHides)
{
    EXPECT_EQ(ChooseOutputView(1, 0), OutputView::ErrorsTab);
    EXPECT_EQ(ChooseOutputView(0, 1), OutputView::HidePane);
    EXPECT_EQ(ChooseOutputView(0, 2), OutputView::ShellTab);
}

} // namespace
