#include "config/FileTypes.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <initializer_list>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

const QStringList texAndProject = { QStringLiteral("text/x-tex"), QStringLiteral("text/x-tavrel-project") };

// A mimeapps.list before and after an edit of the .tex and .tvp lines.
struct MimeAppsEdit {
    const char *name;
    const char *before;
    const char *after;
};

void expectEdits(QByteArray (*edit)(const QByteArray &, const QStringList &), std::initializer_list<MimeAppsEdit> cases)
{
    for (const MimeAppsEdit &c : cases)
        EXPECT_EQ(edit(QByteArray(c.before), texAndProject), QByteArray(c.after)) << c.name;
}

// A user's data and config folders in a temporary tree.
struct UserTree {
    QTemporaryDir dir;
    FileTypes::Folders folders { dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("config")) };
    QString mimeApps = folders.configHome + QStringLiteral("/mimeapps.list");
};

TEST(FileTypesTest, defaultsAreSetAndEverythingElseKept)
{
    expectEdits(FileTypes::withDefaults, {
                                             { "no file", "", "[Default Applications]\ntext/x-tex=tavrel.desktop;\ntext/x-tavrel-project=tavrel.desktop;\n" },
                                             { "another program's default stays behind ours", "[Added Associations]\ntext/x-tex=gedit.desktop;\n\n[Default Applications]\nimage/png=eog.desktop\n"
                                                                                              "text/x-tex=texworks.desktop;gedit.desktop;\n",
                                                 "[Added Associations]\ntext/x-tex=gedit.desktop;\n\n[Default Applications]\nimage/png=eog.desktop\n"
                                                 "text/x-tex=tavrel.desktop;texworks.desktop;gedit.desktop;\ntext/x-tavrel-project=tavrel.desktop;\n" },
                                             { "the group ends before the next one", "[Default Applications]\nimage/png=eog.desktop\n\n[Removed Associations]\ntext/x-tex=kile.desktop\n", "[Default Applications]\nimage/png=eog.desktop\ntext/x-tex=tavrel.desktop;\n"
                                                                                                                                                                                           "text/x-tavrel-project=tavrel.desktop;\n\n[Removed Associations]\ntext/x-tex=kile.desktop\n" },
                                             { "registered again: no doubles", "[Default Applications]\ntext/x-tex=tavrel.desktop;\ntext/x-tavrel-project=tavrel.desktop;\n", "[Default Applications]\ntext/x-tex=tavrel.desktop;\ntext/x-tavrel-project=tavrel.desktop;\n" },
                                             { "a group of others only", "[Added Associations]\nimage/png=eog.desktop;", "[Added Associations]\nimage/png=eog.desktop;\n\n[Default Applications]\ntext/x-tex=tavrel.desktop;\n"
                                                                                                                         "text/x-tavrel-project=tavrel.desktop;\n" },
                                         });
}

TEST(FileTypesTest, registrationInAnXdgTreeKeepsOtherProgramsEntries)
{
    const UserTree tree;
    ASSERT_TRUE(tree.dir.isValid());
    const FileTypes::Folders &folders = tree.folders;
    const QString &mimeApps = tree.mimeApps;
    writeFile(mimeApps, "[Default Applications]\ntext/x-tex=texworks.desktop\ntext/x-bibtex=jabref.desktop\n");
    writeFile(tree.dir.filePath(QStringLiteral("icons/tavrel.png")), "png");

    const QList<FileTypes::FileType> types = { FileTypes::all().at(0), FileTypes::all().at(2) }; // .tex, .tvp
    const QString program = tree.dir.filePath(QStringLiteral("my bin/Tavrel"));
    EXPECT_EQ(FileTypes::registerTypes(folders, types, program, tree.dir.filePath(QStringLiteral("icons"))), QString());

    EXPECT_TRUE(FileTypes::isRegistered(folders, QStringLiteral("text/x-tex")));
    EXPECT_TRUE(FileTypes::isRegistered(folders, QStringLiteral("text/x-tavrel-project")));
    EXPECT_FALSE(FileTypes::isRegistered(folders, QStringLiteral("text/x-bibtex")));
    const QByteArray list = readFile(mimeApps);
    EXPECT_TRUE(list.contains("text/x-bibtex=jabref.desktop\n")) << list.constData();
    EXPECT_TRUE(list.contains("text/x-tex=tavrel.desktop;texworks.desktop;\n")) << list.constData();

    const QByteArray entry = readFile(folders.dataHome + QStringLiteral("/applications/tavrel.desktop"));
    EXPECT_TRUE(entry.contains("Exec=\"" + program.toUtf8() + "\" %F\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("text/x-tavrel-macro")) << entry.constData();
    EXPECT_EQ(readFile(folders.dataHome + QStringLiteral("/mime/packages/tavrel.xml")), FileTypes::mimePackage());
    EXPECT_EQ(readFile(folders.dataHome + QStringLiteral("/icons/hicolor/48x48/mimetypes/text-x-tavrel-project.png")),
        QByteArray("png"));
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(readFile(folders.dataHome + QStringLiteral("/mime/globs2")).contains("text/x-tavrel-project:*.tvp"));
    }
}

TEST(FileTypesTest, unregisteringTakesOnlyOurEntryOut)
{
    expectEdits(FileTypes::withoutDefaults, {
                                                { "another application stays on the line", "[Default Applications]\ntext/x-tex=tavrel.desktop;texworks.desktop;\nimage/png=eog.desktop\n", "[Default Applications]\ntext/x-tex=texworks.desktop;\nimage/png=eog.desktop\n" },
                                                { "the line goes when we were alone on it", "[Default Applications]\ntext/x-tex = tavrel.desktop\ntext/x-tavrel-project=tavrel.desktop;\n"
                                                                                            "text/x-bibtex=tavrel.desktop;\n",
                                                    "[Default Applications]\ntext/x-bibtex=tavrel.desktop;\n" },
                                                { "other groups and other applications' defaults are left as they are", "[Added Associations]\ntext/x-tex=tavrel.desktop;\n\n[Default Applications]\ntext/x-tex=texworks.desktop", "[Added Associations]\ntext/x-tex=tavrel.desktop;\n\n[Default Applications]\ntext/x-tex=texworks.desktop" },
                                                { "no file", "", "" },
                                            });
}

TEST(FileTypesTest, unregisteringInAnXdgTreeUndoesOnlyOurDefault)
{
    const UserTree tree;
    ASSERT_TRUE(tree.dir.isValid());
    const FileTypes::Folders &folders = tree.folders;
    const QString &mimeApps = tree.mimeApps;

    // Nothing registered, not even a mimeapps.list: nothing to undo.
    EXPECT_EQ(FileTypes::unregisterTypes(folders, FileTypes::all()), QString());
    EXPECT_FALSE(QFile::exists(mimeApps));

    writeFile(mimeApps, "[Default Applications]\ntext/x-tex=texworks.desktop;\n");
    ASSERT_EQ(FileTypes::registerTypes(folders, FileTypes::all(), QStringLiteral("/usr/bin/Tavrel"), QString()),
        QString());
    const QList<FileTypes::FileType> dropped = { FileTypes::all().at(0), FileTypes::all().at(2) }; // .tex, .tvp
    EXPECT_EQ(FileTypes::unregisterTypes(folders, dropped), QString());

    EXPECT_FALSE(FileTypes::isRegistered(folders, QStringLiteral("text/x-tex")));
    EXPECT_FALSE(FileTypes::isRegistered(folders, QStringLiteral("text/x-tavrel-project")));
    EXPECT_TRUE(FileTypes::isRegistered(folders, QStringLiteral("text/x-bibtex")));
    EXPECT_TRUE(FileTypes::isRegistered(folders, QStringLiteral("text/x-tavrel-macro")));
    const QByteArray list = readFile(mimeApps);
    EXPECT_TRUE(list.contains("\ntext/x-tex=texworks.desktop;\n")) << list.constData();
    EXPECT_FALSE(list.contains("text/x-tavrel-project")) << list.constData();
    // The type itself stays known to the desktop.
    EXPECT_EQ(readFile(folders.dataHome + QStringLiteral("/mime/packages/tavrel.xml")), FileTypes::mimePackage());
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(readFile(folders.dataHome + QStringLiteral("/mime/globs2")).contains("text/x-tavrel-project:*.tvp"));
    }
}

TEST(FileTypesTest, aFailedRegistrationSaysWhy)
{
    const UserTree tree;
    ASSERT_TRUE(tree.dir.isValid());
    const FileTypes::Folders &folders = tree.folders;
    writeFile(folders.configHome, "a file where the folder should be");
    const QString why = FileTypes::registerTypes(folders, FileTypes::all(), QStringLiteral("/usr/bin/Tavrel"), QString());
    EXPECT_TRUE(why.startsWith(QStringLiteral("The file types could not be registered."))) << why.toStdString();
    EXPECT_TRUE(why.contains(folders.configHome)) << why.toStdString();
    EXPECT_FALSE(FileTypes::isRegistered(folders, QStringLiteral("text/x-tex")));
}

TEST(FileTypesTest, aFailedUnregistrationSaysWhy)
{
    const UserTree tree;
    ASSERT_TRUE(tree.dir.isValid());
    QDir().mkpath(tree.mimeApps); // a folder: cannot be read
    const QString why = FileTypes::unregisterTypes(tree.folders, FileTypes::all());
    EXPECT_TRUE(why.startsWith(QStringLiteral("The file types could not be unregistered."))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("mimeapps.list"))) << why.toStdString();
}

TEST(FileTypesTest, theDesktopEntryQuotesWhatItsExecKeyWouldMisread)
{
    const struct {
        const char *program;
        const char *exec;
    } cases[] = {
        { "/usr/bin/Tavrel", "Exec=/usr/bin/Tavrel %F\n" },
        { "/opt/my tex/Tavrel", "Exec=\"/opt/my tex/Tavrel\" %F\n" },
        { "/opt/100%/Tavrel", "Exec=/opt/100%%/Tavrel %F\n" },
        { "/opt/a$b/Tavrel", "Exec=\"/opt/a\\\\$b/Tavrel\" %F\n" },
    };
    for (const auto &c : cases)
        EXPECT_TRUE(FileTypes::desktopEntry(QLatin1String(c.program), { QStringLiteral("text/x-tex") }).contains(c.exec))
            << c.program;
}

TEST(FileTypesTest, theInstalledMimePackageIsTheOneRegistered)
{
    EXPECT_EQ(readFile(QStringLiteral(TAVREL_SOURCE_DIR "/desktop/tavrel-mime.xml")), FileTypes::mimePackage());
}

} // namespace
