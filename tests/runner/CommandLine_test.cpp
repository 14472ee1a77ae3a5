/*
 * Tests the command-line helpers. ExpandCommandLine fills %f with a base name and %n with a line
 * number, quoting the name so that it stays one argument. ProgramFileOf and FindProgramFile take a
 * command's first argument and find it as a file. InternalPdfFile recognizes the built-in PDF
 * viewer command and resolves its single file against the document folder. The expansion cases run
 * as a parameterized suite named after their labels.
 */
#include "runner/CommandLine.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct ExpandCase {
    const char *label;
    const char *command;
    const char *baseName;
    int line;
    const char *expected;
};

// When gtest prints a failing parameter, it shows only the label.
void PrintTo(const ExpandCase &c, std::ostream *out)
{
    *out << c.label;
}

// gtest test names allow only letters, digits and underscores, so any other character becomes '_':
// "other percent" becomes other_percent.
std::string caseName(const ::testing::TestParamInfo<ExpandCase> &param)
{
    std::string name = param.param.label;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class ExpandCommandLineCases : public ::testing::TestWithParam<ExpandCase> { };

TEST_P(ExpandCommandLineCases, replacesThePlaceholders)
{
    const ExpandCase &c = GetParam();
    const ExpandedCommand expanded
        = ExpandCommandLine(QString::fromUtf8(c.command), QString::fromUtf8(c.baseName), c.line);
    EXPECT_EQ(expanded.command, QString::fromUtf8(c.expected));
    EXPECT_TRUE(expanded.error.isEmpty());
}

// In these cases, %% before f gives a percent sign and then the name, while %d and a lone % stay
// as they are. A name with blanks outside quotes is wrapped in quotes before the suffix. A quote
// in the name becomes three quotes inside quoted text. A %n that comes from the name is not
// replaced.
INSTANTIATE_TEST_SUITE_P(Design, ExpandCommandLineCases,
    ::testing::Values(ExpandCase { "plain", "latex %f.tex", "thesis", 42, "latex thesis.tex" },
        ExpandCase { "twice", "%f%f", "thesis", 1, "thesisthesis" },
        ExpandCase { "line", "yap -1 -s %n%f.tex %f", "thesis", 42, "yap -1 -s 42thesis.tex thesis" },
        ExpandCase { "other percent", "tool %d %%f 100%", "a", 0, "tool %d %a 100%" },
        ExpandCase { "no placeholder", "xdvi", "a", 3, "xdvi" },
        ExpandCase { "quoted", "pdflatex \"%f.tex\"", "my thesis", 0, "pdflatex \"my thesis.tex\"" },
        ExpandCase { "blank outside quotes", "latex %f.tex", "my thesis", 0, "latex \"my thesis\".tex" },
        ExpandCase { "quote outside quotes", "latex %f", "a\"b", 0, "latex \"a\"\"\"b\"" },
        ExpandCase { "quote inside quotes", "latex \"%f.tex\"", "a\"b", 0, "latex \"a\"\"\"b.tex\"" },
        ExpandCase { "line number in the name stays", "x \"%f\" %n", "a%nb", 7, "x \"a%nb\" 7" }),
    caseName);

TEST(ExpandCommandLine, refusesANameHoldingThePlaceholder)
{
    // A name containing %f is refused: the error is set and %f is left in place, while %n is still
    // replaced with 5.
    const ExpandedCommand expanded
        = ExpandCommandLine(QStringLiteral("latex %f.tex %n"), QStringLiteral("a%fb"), 5);
    EXPECT_EQ(expanded.error, QStringLiteral("Invalid filename! No '%f' allowed."));
    EXPECT_EQ(expanded.command, QStringLiteral("latex %f.tex 5"));
}

// Whatever the name, splitting the expanded line gives it back as one argument.
TEST(ExpandCommandLine, nameSurvivesSplittingAsOneArgument)
{
    // The names contain blanks, a tab, quotes, shell characters and non-ASCII letters.
    const QString names[] = {
        QStringLiteral("plain"),
        QStringLiteral("two words"),
        QStringLiteral("tab\there"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("\"\"\""),
        QStringLiteral("a;rm -rf x"),
        QStringLiteral("$(touch pwned) `id` 'q'"),
        QStringLiteral("ümlaut & | > <"),
    };
    const QString commands[] = {
        QStringLiteral("tool \"%f.tex\" end"),
        QStringLiteral("tool %f.tex end"),
        QStringLiteral("tool pre%f end"),
        QStringLiteral("tool \"pre %f\" end"),
    };
    for (const QString &command : commands) {
        // The expected argument is the name plus whatever the template joins to it: "pre " inside
        // quotes, "pre" directly before it, and ".tex" after it.
        const QString prefix = command.contains(QLatin1String("pre %f")) ? QStringLiteral("pre ")
            : command.contains(QLatin1String("pre%f"))                   ? QStringLiteral("pre")
                                                                         : QString();
        const QString suffix = command.contains(QLatin1String("%f.tex")) ? QStringLiteral(".tex") : QString();
        for (const QString &name : names) {
            const QString line = ExpandCommandLine(command, name, 0).command;
            // QProcess::splitCommand must give back exactly three arguments, with the name whole
            // in the middle.
            const QStringList arguments = QProcess::splitCommand(line);
            EXPECT_EQ(arguments,
                QStringList({ QStringLiteral("tool"), prefix + name + suffix, QStringLiteral("end") }))
                << command.toStdString() << " / " << name.toStdString() << " -> " << line.toStdString();
        }
    }
}

TEST(ProgramFileOf, isTheFirstArgument)
{
    // An empty command gives an empty name. A quoted first argument loses its quotes, and an
    // unclosed quote runs to the end.
    EXPECT_EQ(ProgramFileOf(QString()), QString());
    EXPECT_EQ(ProgramFileOf(QStringLiteral("latex -x \"%f\"")), QStringLiteral("latex"));
    EXPECT_EQ(ProgramFileOf(QStringLiteral("\"my tool\" arg")), QStringLiteral("my tool"));
    EXPECT_EQ(ProgramFileOf(QStringLiteral("\"unterminated tool")), QStringLiteral("unterminated tool"));
    EXPECT_EQ(ProgramFileOf(QStringLiteral("/opt/tex/bin/latex a")), QStringLiteral("/opt/tex/bin/latex"));
}

TEST(FindProgramFile, looksUpBareNamesOnThePathAndOthersFromTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tools")));
    const QString tool = dir.filePath(QStringLiteral("tools/my tool"));
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));

    // A relative name with a folder is found against the given folder. A bare name such as sh is
    // looked up on the search path, as QStandardPaths::findExecutable does. A missing or empty
    // name gives an empty string.
    EXPECT_EQ(FindProgramFile(QStringLiteral("\"tools/my tool\" x"), dir.path()), tool);
    EXPECT_EQ(FindProgramFile(QStringLiteral("\"") + tool + QStringLiteral("\""), QStringLiteral("/")), tool);
    EXPECT_EQ(FindProgramFile(QStringLiteral("tools/missing"), dir.path()), QString());
    EXPECT_EQ(FindProgramFile(QStringLiteral("sh -c x"), dir.path()),
        QStandardPaths::findExecutable(QStringLiteral("sh")));
    EXPECT_EQ(FindProgramFile(QStringLiteral("no-such-program-anywhere"), dir.path()), QString());
    EXPECT_EQ(FindProgramFile(QString(), dir.path()), QString());
}

TEST(InternalPdfFile, namesTheFileOnlyForTheInternalViewer)
{
    // The folder has a blank and a trailing slash, which the joined paths must handle.
    const QString folder = QStringLiteral("/doc folder/");
    const struct {
        const char *expanded;
        const char *file; // empty: another program
    } cases[] = {
        { "tavrel:pdfview \"my thesis.pdf\"", "/doc folder/my thesis.pdf" },
        { "tavrel:pdfview main.pdf", "/doc folder/main.pdf" },
        { "tavrel:pdfview /elsewhere/./main.pdf", "/elsewhere/main.pdf" },
        { "zathura \"main.pdf\"", "" },
        { "tavrel:pdfview", "" }, // no file
        { "tavrel:pdfview a.pdf b.pdf", "" },
        { "\"tavrel:pdfview x\" main.pdf", "" },
    };
    // Only a first argument that is exactly tavrel:pdfview, followed by exactly one file, names a
    // file. A relative file is joined to the folder and an absolute one keeps its own folder, with
    // ./ removed in both cases. Anything else gives an empty string.
    for (const auto &c : cases)
        EXPECT_EQ(InternalPdfFile(QLatin1String(c.expanded), folder), QLatin1String(c.file)) << c.expanded;
}

} // namespace
