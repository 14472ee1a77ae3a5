/*
 * Checks that ListTemplates lists only the regular files of a folder whose extension is tex in any
 * case. Other extensions, a bare trailing dot and a folder named like a template are skipped. Each
 * entry is captioned with its name up to the first dot, so a.b.tex gives a, and entries come in
 * caption order ignoring case. A missing folder gives an empty list.
 */
#include "config/TemplateList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// What File > New lists from the template folder, and where each opens.
TEST(TemplateList, listsTeXFilesByNameWithTheirOwnPaths)
{
    QTemporaryDir dir;
    for (const char *name : { "Report.Tex", "a.b.tex", "Demo.tex", "notes.txt", "letter.", "upper.TEX" }) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.tex")));

    const QList<DocumentTemplate> templates = ListTemplates(dir.path());
    QStringList listed;
    for (const DocumentTemplate &entry : templates)
        listed << entry.caption + QStringLiteral(" <- ") + QFileInfo(entry.path).fileName();
    EXPECT_EQ(listed,
        QStringList({ QStringLiteral("a <- a.b.tex"), QStringLiteral("Demo <- Demo.tex"),
            QStringLiteral("Report <- Report.Tex"), QStringLiteral("upper <- upper.TEX") }));
    for (const DocumentTemplate &entry : templates)
        EXPECT_TRUE(QFileInfo(entry.path).isFile()) << entry.path.toStdString();

    EXPECT_TRUE(ListTemplates(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

} // namespace
