// Scripting.FileSystemObject and TextStream on a temporary folder.
#include "stdlib_support.h"

#include "vbscript/Object.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace stdlibtest;
using vbs::InvokeKind;

namespace {

// WriteLine ends lines as the platform does.
#ifdef Q_OS_WIN
const QByteArray nl("\r\n");
#else
const QByteArray nl("\n");
#endif

class FileSystem : public CLocale {
protected:
    void SetUp() override
    {
        CLocale::SetUp();
        ASSERT_TRUE(dir.isValid());
        fso = vbs::createBuiltinObject(QStringLiteral("Scripting.FileSystemObject"));
        ASSERT_TRUE(fso);
    }

    // Builds an absolute path for a file inside the temporary folder; P wraps the same path as a
    // script string argument.
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    Variant P(const char *name) const { return Variant(path(name)); }

    // ASSERT_TRUE here returns only from this helper, so a failed open leaves the test running
    // with the file unwritten.
    void writeBytes(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The "<missing>" marker makes a comparison with expected content fail visibly instead of
    // matching an empty file.
    QByteArray readBytes(const char *name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Extra arguments follow the path in the order OpenTextFile takes them (the tests pass a mode,
    // a create flag and a format). Anything that is not an object, such as a returned error, gives
    // nullptr.
    std::shared_ptr<vbs::Object> open(const char *name, std::vector<Variant> more = {}) const
    {
        std::vector<Variant> args { P(name) };
        args.insert(args.end(), more.begin(), more.end());
        const Variant v = member(fso, "OpenTextFile", args, InvokeKind::Get);
        return v.isObject() ? v.objectValue() : nullptr;
    }

    // Created in the fixture and removed with it, so every test starts from an empty folder.
    QTemporaryDir dir;
    std::shared_ptr<vbs::Object> fso;
};

TEST_F(FileSystem, WriteThenRead)
{
    // Only the path is passed, so the file is created with the default settings.
    auto out = member(fso, "CreateTextFile", { P("a.txt") }).objectValue();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->typeName(), "TextStream");
    member(out, "WriteLine", { S("first") }, InvokeKind::Method);
    member(out, "Write", { S("sec") }, InvokeKind::Method);
    member(out, "WriteLine", { S("ond") }, InvokeKind::Method);
    // Write does not end the line, so "sec" and "ond" join into one line "second", and
    // WriteBlankLines adds one empty line after it.
    member(out, "WriteBlankLines", { I(1) }, InvokeKind::Method);
    member(out, "Write", { S("ä€") }, InvokeKind::Method);
    EXPECT_EQ(shown(member(out, "Line")), "Long 4");
    EXPECT_EQ(shown(member(out, "ReadLine")), "error 54") << "a writing stream cannot read";
    member(out, "Close", {}, InvokeKind::Method);
    // nl is the platform line end, so the expected bytes match on every system; the last two
    // characters must arrive in UTF-8 with no byte-order mark.
    EXPECT_EQ(readBytes("a.txt"), "first" + nl + "second" + nl + nl + "\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(shown(member(out, "Write", { S("x") })), "error 52") << "closed";

    // open passes no mode, so the default mode is used and the stream reads.
    auto in = open("a.txt");
    ASSERT_TRUE(in);
    EXPECT_EQ(shown(member(in, "ReadLine")), "String first");
    EXPECT_EQ(shown(member(in, "Line")), "Long 2");
    // Read(3) takes three characters from "second" and leaves the stream in the middle of that
    // line, which is why AtEndOfLine is False.
    EXPECT_EQ(shown(member(in, "Read", { I(3) })), "String sec");
    EXPECT_EQ(shown(member(in, "AtEndOfLine")), "Boolean False");
    EXPECT_EQ(shown(member(in, "ReadLine")), "String ond");
    EXPECT_EQ(shown(member(in, "AtEndOfStream")), "Boolean False");
    // SkipLine passes over the blank line, so ReadAll returns only the last, unterminated text.
    member(in, "SkipLine", {}, InvokeKind::Method);
    EXPECT_EQ(shown(member(in, "ReadAll")), "String ä€");
    EXPECT_EQ(shown(member(in, "AtEndOfStream")), "Boolean True");
    // At the end of the stream every read fails with error 62; writing to a reading stream fails
    // with error 54, mirroring the writer above.
    EXPECT_EQ(shown(member(in, "ReadLine")), "error 62");
    EXPECT_EQ(shown(member(in, "ReadAll")), "error 62");
    EXPECT_EQ(shown(member(in, "Write", { S("x") })), "error 54");
}

TEST_F(FileSystem, ReadingLineEndsAndEncodings)
{
    // A CR alone, a CRLF pair and a LF alone each end one line, and none of them shows up in the
    // text ReadLine returns.
    writeBytes("crlf.txt", "one\r\ntwo\rthree\n");
    auto in = open("crlf.txt");
    EXPECT_EQ(shown(member(in, "ReadLine")), "String one");
    EXPECT_EQ(shown(member(in, "ReadLine")), "String two");
    EXPECT_EQ(shown(member(in, "ReadLine")), "String three");
    EXPECT_EQ(shown(member(in, "AtEndOfStream")), "Boolean True");

    // The byte after "caf" is not valid UTF-8, so the whole file is decoded as Latin-1.
    writeBytes("latin1.txt", "caf\xE9");
    EXPECT_EQ(shown(member(open("latin1.txt"), "ReadAll")), "String café") << "not UTF-8: Latin-1";
    // The three leading bytes form the UTF-8 byte-order mark; it is dropped from the text.
    writeBytes("bom.txt", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(shown(member(open("bom.txt"), "ReadAll")), "String été");

    // The two true flags are overwrite and Unicode, so the file is written in UTF-16 with a
    // byte-order mark; readBytes checks all four bytes.
    auto u = member(fso, "CreateTextFile", { P("u16.txt"), B(true), B(true) }).objectValue();
    member(u, "Write", { S("Ω") }, InvokeKind::Method);
    member(u, "Close", {}, InvokeKind::Method);
    EXPECT_EQ(readBytes("u16.txt"), QByteArray("\xFF\xFE\xA9\x03", 4));
    // Mode 1, no create, and format -1 ask for a Unicode read, which gives back the single
    // character.
    EXPECT_EQ(shown(member(open("u16.txt", { I(1), B(false), I(-1) }), "ReadAll")), "String Ω");

    writeBytes("empty.txt", "");
    EXPECT_EQ(shown(member(open("empty.txt"), "ReadAll")), "error 62") << "as in VBScript";
}

TEST_F(FileSystem, WritingReplacesOnlyOnClose)
{
    writeBytes("keep.txt", "old");
    // Mode 2 opens the existing file for writing.
    auto out = open("keep.txt", { I(2) });
    ASSERT_TRUE(out);
    member(out, "Write", { S("new") }, InvokeKind::Method);
    // Until Close the new text is held apart and the file still has its old bytes.
    EXPECT_EQ(readBytes("keep.txt"), "old") << "a failed macro leaves the old content";
    member(out, "Close", {}, InvokeKind::Method);
    EXPECT_EQ(readBytes("keep.txt"), "new");

    // Mode 8 appends: the earlier content stays and the new line follows it.
    auto more = open("keep.txt", { I(8) });
    member(more, "WriteLine", { S("+") }, InvokeKind::Method);
    member(more, "Close", {}, InvokeKind::Method);
    EXPECT_EQ(readBytes("keep.txt"), "new+" + nl);

    {
        // Released without Close: still saved.
        auto dropped = member(fso, "CreateTextFile", { P("dropped.txt") }).objectValue();
        // The stream's last reference ends with this block; the check after it shows the text was
        // written without a Close call.
        member(dropped, "Write", { S("kept") }, InvokeKind::Method);
    }
    EXPECT_EQ(readBytes("dropped.txt"), "kept");
}

TEST_F(FileSystem, OpeningErrors)
{
    writeBytes("exists.txt", "x");
    // Opening for reading (the default) and for appending (mode 8) both need an existing file
    // unless creation is asked for.
    EXPECT_EQ(shown(member(fso, "OpenTextFile", { P("missing.txt") })), "error 53");
    EXPECT_EQ(shown(member(fso, "OpenTextFile", { P("missing.txt"), I(8) })), "error 53")
        << "append without create";
    // The parent folder does not exist, so even with create set the result is error 76 rather than
    // 53.
    EXPECT_EQ(shown(member(fso, "OpenTextFile", { P("nofolder/a.txt"), I(2), B(true) })), "error 76");
    // Mode 3 is none of the accepted modes and gives error 5.
    EXPECT_EQ(shown(member(fso, "OpenTextFile", { P("exists.txt"), I(3) })), "error 5");
    // With overwrite false, an existing file refuses CreateTextFile with error 58.
    EXPECT_EQ(shown(member(fso, "CreateTextFile", { P("exists.txt"), B(false) })), "error 58");
    // Append with create set makes a file that did not exist.
    EXPECT_TRUE(member(fso, "OpenTextFile", { P("made.txt"), I(8), B(true) }).isObject());
    EXPECT_EQ(shown(member(fso, "FileExists", { P("made.txt") })), "Boolean True");
}

TEST_F(FileSystem, FilesAndFolders)
{
    EXPECT_EQ(shown(member(fso, "FolderExists", { Variant(dir.path()) })), "Boolean True");
    auto sub = member(fso, "CreateFolder", { P("sub") }).objectValue();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->typeName(), "Folder");
    // Creating a folder that already exists fails with error 58, as for files; a missing parent
    // gives 76.
    EXPECT_EQ(shown(member(fso, "CreateFolder", { P("sub") })), "error 58");
    EXPECT_EQ(shown(member(fso, "CreateFolder", { P("no/such") })), "error 76");
    writeBytes("b.tex", "12345");
    writeBytes("a.tex", "1");
    writeBytes("sub/c.aux", "123");

    auto folder = member(fso, "GetFolder", { Variant(dir.path()) }).objectValue();
    // Files lists only the files directly in the folder, sorted by name, so sub/c.aux is left out;
    // walked joins the items with "|".
    EXPECT_EQ(walked(member(folder, "Files")), path("a.tex") + "|" + path("b.tex"));
    EXPECT_EQ(walked(member(folder, "SubFolders")), path("sub"));
    EXPECT_EQ(shown(member(member(folder, "Files").objectValue(), "Count")), "Long 2");
    // Size counts subfolders too: 5 + 1 + 3 = 9 bytes.
    EXPECT_EQ(shown(member(folder, "Size")), "Long 9");
    // Item looks a file up by its bare name within the collection.
    auto file = member(member(folder, "Files").objectValue(), "Item", { S("b.tex") }).objectValue();
    EXPECT_EQ(shown(member(file, "Name")), "String b.tex");
    EXPECT_EQ(shown(member(file, "Size")), "Long 5");
    EXPECT_EQ(shown(member(file, "Path")), "String " + path("b.tex"));
    EXPECT_EQ(member(file, "DateLastModified").type(), vbs::vbDate);
    EXPECT_EQ(shown(member(fso, "GetFile", { P("none.tex") })), "error 53");
    EXPECT_EQ(shown(member(fso, "GetFolder", { P("none") })), "error 76");
}

TEST_F(FileSystem, CopyMoveDelete)
{
    writeBytes("a.aux", "a");
    writeBytes("b.aux", "b");
    writeBytes("main.tex", "t");
    member(fso, "CreateFolder", { P("out") });

    // The wildcard copies both .aux files, and the trailing "/" marks the target as a folder, so
    // each copy keeps its name.
    member(fso, "CopyFile", { P("*.aux"), Variant(path("out") + "/") }, InvokeKind::Method);
    EXPECT_EQ(readBytes("out/a.aux"), "a");
    EXPECT_EQ(readBytes("out/b.aux"), "b");
    // A third argument of false forbids overwriting, so an existing target gives error 58.
    EXPECT_EQ(shown(member(fso, "CopyFile", { P("main.tex"), P("out/a.aux"), B(false) }, InvokeKind::Method)),
        "error 58");
    member(fso, "CopyFile", { P("main.tex"), P("out/a.aux") }, InvokeKind::Method);
    EXPECT_EQ(readBytes("out/a.aux"), "t") << "overwrites by default";
    EXPECT_EQ(shown(member(fso, "CopyFile", { P("none.tex"), P("x.tex") }, InvokeKind::Method)), "error 53");

    // MoveFile refuses an existing target even though CopyFile overwrites by default.
    EXPECT_EQ(
        shown(member(fso, "MoveFile", { P("main.tex"), P("out/a.aux") }, InvokeKind::Method)), "error 58");
    member(fso, "MoveFile", { P("main.tex"), P("moved.tex") }, InvokeKind::Method);
    EXPECT_EQ(readBytes("moved.tex"), "t");
    EXPECT_EQ(shown(member(fso, "FileExists", { P("main.tex") })), "Boolean False");

    // The pattern removes both .aux files in the top folder and leaves moved.tex; a second call
    // finds no match and fails with error 53.
    member(fso, "DeleteFile", { P("*.aux") }, InvokeKind::Method);
    EXPECT_EQ(shown(member(fso, "FileExists", { P("a.aux") })), "Boolean False");
    EXPECT_EQ(shown(member(fso, "FileExists", { P("moved.tex") })), "Boolean True");
    EXPECT_EQ(shown(member(fso, "DeleteFile", { P("*.aux") }, InvokeKind::Method)), "error 53");
    member(fso, "DeleteFolder", { P("out") }, InvokeKind::Method);
    EXPECT_EQ(shown(member(fso, "FolderExists", { P("out") })), "Boolean False");
    EXPECT_EQ(shown(member(fso, "DeleteFolder", { P("out") }, InvokeKind::Method)), "error 76");
}

// Every entry below a folder with its permission bits, to show that a
// refused delete changed nothing.
QStringList snapshot(const QString &root)
{
    // Each entry is "relative/path permissions" with the bits in hex, so a changed mode shows as a
    // changed string.
    QStringList entries;
    QDirIterator it(
        root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    // Hidden entries are included and the list is sorted, so the result does not depend on the
    // order the iterator visits entries in.
    while (it.hasNext()) {
        it.next();
        entries.append(QDir(root).relativeFilePath(it.filePath())
            + QStringLiteral(" %1").arg(int(it.fileInfo().permissions()), 0, 16));
    }
    entries.sort();
    return entries;
}

// Read-only entries go only with force. Without it the delete stops before
// anything is gone, wildcard matches included, and leaves every permission
// as it was. The checks read the permission bits, so they hold as root too.
TEST_F(FileSystem, DeletingReadOnlyEntriesTakesForce)
{
    using Delete = std::function<Variant(const QString &root, bool force)>;
    // Builds a deletion that calls an FSO method on a path below root, passing force as the second
    // argument.
    const auto fsoCall = [this](const char *method, const char *name) -> Delete {
        return [this, method, name](const QString &root, bool force) {
            return member(fso, method, { Variant(root + "/" + name), B(force) }, InvokeKind::Method);
        };
    };
    // Builds a deletion through a File or Folder object; if the getter fails, its error is
    // returned in place of the Delete result.
    const auto itemCall = [this](const char *getter, const char *name) -> Delete {
        return [this, getter, name](const QString &root, bool force) {
            const Variant item = member(fso, getter, { Variant(root + "/" + name) });
            return item.isObject() ? member(item.objectValue(), "Delete", { B(force) }, InvokeKind::Method)
                                   : item;
        };
    };
    // goneWithForce names top-level entries; everything below them is expected to go with them.
    const struct Case {
        const char *what;
        Delete del;
        QStringList goneWithForce;
    } cases[] = {
        { "DeleteFile on a pattern with a read-only match", fsoCall("DeleteFile", "*.aux"),
            { "plain.aux", "ro.aux" } },
        { "DeleteFolder on a pattern, read-only file deep inside one", fsoCall("DeleteFolder", "d*"),
            { "d1", "d2", "d3" } },
        { "DeleteFolder with a read-only folder inside", fsoCall("DeleteFolder", "d3"), { "d3" } },
        { "File.Delete on a read-only file", itemCall("GetFile", "ro.aux"), { "ro.aux" } },
        { "Folder.Delete with a read-only file inside", itemCall("GetFolder", "d2"), { "d2" } },
    };
    // Read bits only, with no write bits, for the owner, the user and the group.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup;
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own tree (case0, case1, …), so one case's deletions cannot touch the
        // next.
        const QString root = path("case") + QString::number(n++);
        ASSERT_TRUE(QDir().mkpath(root + "/d1") && QDir().mkpath(root + "/d2/sub")
            && QDir().mkpath(root + "/d3/locked"));
        for (const char *name :
            { "plain.aux", "ro.aux", "d1/plain.tex", "d2/sub/ro.tex", "d3/locked/a.tex" }) {
            QFile f(root + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(root + "/ro.aux", readOnly);
        QFile::setPermissions(root + "/d2/sub/ro.tex", readOnly);
        // The locked folder keeps its execute bits, so it can still be entered and listed but not
        // changed.
        QFile::setPermissions(root + "/d3/locked", readOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        const QStringList before = snapshot(root);

        // Without force every case must fail with error 70 and leave the tree exactly as the
        // snapshot recorded it.
        EXPECT_EQ(shown(c.del(root, false)), "error 70") << c.what;
        EXPECT_EQ(snapshot(root), before) << c.what;

        // With force exactly the named entries go; the rest keeps its permissions.
        QStringList left = before;
        left.removeIf([&c](const QString &entry) {
            return std::any_of(c.goneWithForce.begin(), c.goneWithForce.end(), [&entry](const QString &gone) {
                // Matching on the name plus " " or "/" removes an entry and everything below it
                // without catching longer names that only share its start.
                return entry.startsWith(gone + " ") || entry.startsWith(gone + "/");
            });
        });
        // With force the deletion succeeds, giving Empty, and exactly the expected entries are
        // gone.
        EXPECT_EQ(shown(c.del(root, true)), "Empty") << c.what;
        EXPECT_EQ(snapshot(root), left) << c.what;
    }
}

#ifdef Q_OS_UNIX
// Writing replaces a file by a rename: a named pipe, like a device, is
// refused rather than turned into a regular file.
TEST_F(FileSystem, PipesAreNotWrittenOver)
{
    writeBytes("a.txt", "a");
    // The name is encoded for the file system because mkfifo and stat take native bytes.
    const QByteArray pipe = QFile::encodeName(path("pipe"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);
    // A reader, so that a faulty open for writing does not wait forever.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    // The reader opened without blocking lets a writer's open return instead of waiting for a
    // reader to appear.
    ASSERT_GE(reader, 0);
    const struct {
        const char *what;
        const char *method;
        std::vector<Variant> args;
    } cases[] = {
        { "create", "CreateTextFile", { P("pipe") } },
        { "open for writing", "OpenTextFile", { P("pipe"), I(2) } },
        { "open for appending", "OpenTextFile", { P("pipe"), I(8) } },
        { "copy onto", "CopyFile", { P("a.txt"), P("pipe") } },
    };
    for (const auto &c : cases) {
        // Every way of writing is refused with error 70, and the stat check confirms the pipe is
        // still a FIFO afterwards.
        EXPECT_EQ(shown(member(fso, c.method, c.args)), "error 70") << c.what;
        struct stat st { };
        EXPECT_TRUE(::stat(pipe.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << c.what;
    }
    ::close(reader);
}
#endif

TEST_F(FileSystem, NamesAreTakenLiterally)
{
    // Shell characters in a name are just characters.
    const char *odd = "a;b $(touch x) `y` *.txt";
    // CreateTextFile treats "*" as part of the name here, not as a pattern.
    auto out = member(fso, "CreateTextFile", { P(odd) }).objectValue();
    ASSERT_TRUE(out);
    member(out, "Close", {}, InvokeKind::Method);
    EXPECT_TRUE(QFile::exists(path(odd)));
    // No file x appears, which shows that no shell ran the name.
    EXPECT_FALSE(QFile::exists(path("x")));
}

TEST_F(FileSystem, PathText)
{
    struct Case {
        const char *method;
        const char *argument;
        const char *expected;
    } cases[] = {
        { "GetFileName", "/home/user/doc.tex", "doc.tex" },
        { "GetFileName", "/home/user/", "user" },
        { "GetBaseName", "/home/user/doc.backup.tex", "doc.backup" },
        { "GetBaseName", "README", "README" },
        { "GetExtensionName", "/home/user/doc.TeX", "TeX" },
        { "GetExtensionName", "/home/user/README", "" },
        { "GetParentFolderName", "/home/user/doc.tex", "/home/user" },
        { "GetParentFolderName", "/doc.tex", "/" },
        { "GetParentFolderName", "doc.tex", "" },
    };
    // GetFileName ignores a trailing separator; GetBaseName and GetExtensionName split at the last
    // dot and keep the extension's case; a bare file name has an empty parent.
    for (const Case &c : cases)
        EXPECT_EQ(shown(member(fso, c.method, { S(c.argument) })), QStringLiteral("String ") + c.expected)
            << c.method << " " << c.argument;
    EXPECT_EQ(
        shown(member(fso, "BuildPath", { S("/home/user"), S("doc.tex") })), "String /home/user/doc.tex");
    // BuildPath joins with a single separator even when both parts already bring one.
    EXPECT_EQ(
        shown(member(fso, "BuildPath", { S("/home/user/"), S("/doc.tex") })), "String /home/user/doc.tex");
    // ".." is resolved, and the relative path is taken from the process's current directory.
    EXPECT_EQ(shown(member(fso, "GetAbsolutePathName", { S("a/../b.tex") })),
        "String " + QDir::current().absoluteFilePath("b.tex"));
    EXPECT_TRUE(
        QRegularExpression("^rad[0-9A-F]{5}\\.tmp$").match(member(fso, "GetTempName").toString()).hasMatch());
}

} // namespace
