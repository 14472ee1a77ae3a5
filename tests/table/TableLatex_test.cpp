// Generated tables go through pdflatex without errors. Needs no package
// beyond the LaTeX kernel; skipped where pdflatex is not installed.
#include "table/TableText.h"

#include "TableTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TableLatex, generatedTablesCompile)
{
    // findExecutable searches the PATH, and an empty result makes the test skip rather than fail.
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    if (pdflatex.isEmpty())
        GTEST_SKIP() << "pdflatex is not installed";

    // Zero widths with a non-empty cell give a box narrower than its text, which must still
    // compile.
    TTableModel fresh = SetUpNewTable(4, 3); // widths 0, as a new table has them
    fresh.cell(0, 0).text = QStringLiteral("overfull");
    TTableWriteOptions commas;
    commas.decimalSeparator = QLatin1Char(',');
    const TTableModel mixed = tableModelFixture(QStringLiteral("mixed.json"));
    // The fixture is written with the default separator and with decimal commas, then the fresh
    // table follows, with blank lines between the tables.
    const QString body = GenerateTable(mixed).text + QStringLiteral("\r\n\r\n")
        + GenerateTable(mixed, commas).text + QStringLiteral("\r\n\r\n") + GenerateTable(fresh).text
        + QStringLiteral("\r\n");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile tex(dir.filePath(QStringLiteral("table.tex")));
    ASSERT_TRUE(tex.open(QIODevice::WriteOnly));
    tex.write("\\documentclass{article}\n\\begin{document}\n");
    tex.write(body.toUtf8());
    tex.write("\\end{document}\n");
    tex.close();

    QProcess run;
    run.setWorkingDirectory(dir.path());
    // nonstopmode keeps pdflatex from waiting for input on an error, and -halt-on-error ends the
    // run with a non-zero exit code at the first error.
    run.start(pdflatex,
        { QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
            QStringLiteral("table.tex") });
    // The limit is in milliseconds, so the run gets 120 s.
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();

    QFile log(dir.filePath(QStringLiteral("table.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromLatin1(log.readAll());
    // Error messages in the TeX log begin a line with "! ", and checking for them adds to the exit
    // code check.
    EXPECT_FALSE(logText.contains(QLatin1String("\n! "))) << logText.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("table.pdf"))));
}

} // namespace
