/*
 * Checks FileNames: clean turns a path into one absolute, normalized name with native separators,
 * resolving relative paths against a base folder or the current folder, and case comparison
 * follows the platform's file system.
 */
#include "platform/FileNames.h"

#include <QDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, cleanMakesOneNamePerFile)
{
    struct Case {
        const char *path;
        const char *base;
        QString expected;
    };
    // A relative path with an empty base is resolved against the current folder; an absolute path
    // ignores the base, and an empty path gives an empty string.
    const QString current = QDir::currentPath();
    const Case cases[] = {
        { "/a/b/../c/./d.tex", "", QStringLiteral("/a/c/d.tex") },
        { "/a//b.tex", "/elsewhere", QStringLiteral("/a/b.tex") },
        { "ch1.tex", "/book", QStringLiteral("/book/ch1.tex") },
        { "./sub/../ch1.tex", "/book/", QStringLiteral("/book/ch1.tex") },
        { "../shared/refs.bib", "/book/thesis", QStringLiteral("/book/shared/refs.bib") },
        { "main.tex", "", current + QStringLiteral("/main.tex") },
        { "", "/book", QString() },
    };
    // E.g. "../shared/refs.bib" from "/book/thesis" goes up to "/book" and gives
    // "/book/shared/refs.bib".
    for (const Case &c : cases)
        EXPECT_EQ(FileNames::clean(QString::fromUtf8(c.path), QString::fromUtf8(c.base)),
            QDir::toNativeSeparators(c.expected))
            << c.path << " from " << c.base;
}

TEST(FileNames, caseFollowsTheFileSystem)
{
    const bool sensitive = FileNames::caseSensitivity() == Qt::CaseSensitive;
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    EXPECT_FALSE(sensitive);
#else
    EXPECT_TRUE(sensitive);
#endif
    EXPECT_TRUE(FileNames::same(QStringLiteral("/x/a.tex"), QStringLiteral("/x/a.tex")));
    EXPECT_EQ(FileNames::same(QStringLiteral("/x/a.tex"), QStringLiteral("/x/A.TEX")), !sensitive);
    // Equal keys mean the same file, so names differing only in letter case share a key only where
    // names are not case sensitive.
    EXPECT_EQ(FileNames::key(QStringLiteral("/x/a.tex")) == FileNames::key(QStringLiteral("/X/A.tex")), !sensitive);
}

} // namespace
