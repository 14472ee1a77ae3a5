/*
 * Checks how AppPaths picks its folders on a Unix-like system: the data and settings folders from
 * HOME and the XDG variables, the program folder that the test support can name, whether a folder
 * counts as private, and the runtime folder with its fallback under TMPDIR. Each test builds its
 * folders inside a QTemporaryDir and points the environment at them through ScopedEnv, so nothing
 * outside that folder is read or changed. The runtime tests share a fixture that gives every test
 * its own TMPDIR.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets (or, with no value, unsets) one environment variable for the scope.
class ScopedEnv {
public:
    // Saves the old value and whether the variable existed at all before changing it, since an
    // empty value and an unset variable differ and the destructor must bring back the right one.
    ScopedEnv(const char *name, const std::optional<QString> &value)
        : name_(name), old_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // Copying is deleted because each copy's destructor would restore the variable again, possibly
    // after a later ScopedEnv had changed it.
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char *name_;
    QByteArray old_;
    bool wasSet_;
};

// Creates the folder with any missing parents, then sets its mode exactly, so the result does not
// depend on the process umask; false if either step fails.
bool makeFolder(const QString &path, mode_t mode)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// One row of the XDG table: std::nullopt leaves a variable unset, an empty QString sets it to
// empty text, and an absolute value is placed below the temporary home folder.
struct FolderCase {
    const char *name;
    std::optional<QString> dataHome; // XDG_DATA_HOME, relative to the home folder
    std::optional<QString> configHome; // XDG_CONFIG_HOME, relative to the home folder
    QString userDir; // expected, relative to the home folder
    QString windowsDir;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const FolderCase &c, std::ostream *out)
{
    *out << c.name;
}

class AppPathsFolders : public ::testing::TestWithParam<FolderCase> { };

TEST_P(AppPathsFolders, followTheXdgVariables)
{
    const FolderCase &c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Only absolute values are moved below the temporary home; unset, empty and relative values
    // pass through unchanged, so the "relative" row sets XDG_DATA_HOME to "rel/data" itself.
    const auto below = [&](const std::optional<QString> &path) -> std::optional<QString> {
        if (!path || path->isEmpty() || !path->startsWith(QLatin1Char('/')))
            return path;
        return home.path() + *path;
    };
    // The ScopedEnv objects are destroyed in reverse order when the test ends, so each variable
    // gets back its value from before the test.
    const ScopedEnv homeVar("HOME", home.path());
    const ScopedEnv data("XDG_DATA_HOME", below(c.dataHome));
    const ScopedEnv config("XDG_CONFIG_HOME", below(c.configHome));

    // For the "set" row, "/c/" becomes <home>/c/ and windowsDir is expected as <home>/c/Tavrel,
    // with no doubled slash.
    EXPECT_EQ(AppPaths::userDir(), home.path() + c.userDir);
    EXPECT_EQ(AppPaths::windowsDir(), home.path() + c.windowsDir);
    // settingsFile lies inside windowsDir, so each row checks it through that row's windowsDir.
    EXPECT_EQ(AppPaths::settingsFile(), home.path() + c.windowsDir + QStringLiteral("/Tavrel2000.ini"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AppPathsFolders,
    ::testing::Values(FolderCase { "set", QStringLiteral("/d"), QStringLiteral("/c/"),
                          QStringLiteral("/d/Tavrel"), QStringLiteral("/c/Tavrel") },
        FolderCase { "unset", std::nullopt, std::nullopt, QStringLiteral("/.local/share/Tavrel"),
            QStringLiteral("/.config/Tavrel") },
        FolderCase { "empty", QString(), QString(), QStringLiteral("/.local/share/Tavrel"),
            QStringLiteral("/.config/Tavrel") },
        // Relative values are invalid by the XDG rules and ignored.
        FolderCase { "relative", QStringLiteral("rel/data"), QStringLiteral("rel/config"),
            QStringLiteral("/.local/share/Tavrel"), QStringLiteral("/.config/Tavrel") }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.name); });

// Test binaries lie apart from the shipped files, so the test support names
// the build's program folder; clearing the name brings back the search
// beside the executable.
TEST(AppPathsProgramDir, aNamedFolderHoldsUntilTheNameIsCleared)
{
    // At this point programDir holds the folder named by the test support, so the shipped defaults
    // file must be found there.
    const QString build = AppPaths::programDir();
    EXPECT_TRUE(QFile::exists(build + QStringLiteral("/TVRL_DEFAULTS.REG"))) << build.toStdString();

    // setProgramDir stores a cleaned path: the "./" and the trailing slash are dropped.
    AppPaths::setProgramDir(QStringLiteral("/opt/tavrel/./shipped/"));
    EXPECT_EQ(AppPaths::programDir(), QStringLiteral("/opt/tavrel/shipped"));
    // An empty name clears the setting, and programDir falls back to share/tavrel one level above
    // the executable's folder, with the ".." resolved.
    AppPaths::setProgramDir(QString());
    EXPECT_EQ(AppPaths::programDir(),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tavrel")));

    // Puts the build folder back for later tests in this binary; a failed EXPECT above does not
    // end the test, so this step still runs.
    AppPaths::setProgramDir(build);
}

TEST(AppPathsPrivateFolder, onlyAnOwnFolderClosedToOthersCounts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only mode 0700 counts as private: any group or other bit, even execute alone as in 0701,
    // makes the folder fail.
    const struct {
        const char *name;
        mode_t mode;
        bool expected;
    } folders[] = {
        { "d700", 0700, true },
        { "d755", 0755, false },
        { "d750", 0750, false },
        { "d701", 0701, false },
        { "d770", 0770, false },
    };
    for (const auto &f : folders) {
        const QString path = dir.filePath(QLatin1String(f.name));
        ASSERT_TRUE(makeFolder(path, f.mode));
        EXPECT_EQ(AppPaths::isPrivateFolder(path), f.expected) << f.name;
    }

    // A file with owner-only mode is still refused because it is not a folder, and a path that
    // does not exist is refused too.
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_FALSE(AppPaths::isPrivateFolder(file));
    EXPECT_FALSE(AppPaths::isPrivateFolder(dir.filePath(QStringLiteral("missing"))));
}

// The fallback of runtimeDir() lies in the temporary folder; each test
// gets its own, so a fallback made by one test is not seen by another.
class AppPathsRuntimeDir : public ::testing::Test {
protected:
    // The private tmp folder exists before TMPDIR points at it, so runtimeDir's fallback is made
    // inside it.
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(makeFolder(tmp(), 0700));
        tmpVar_.emplace("TMPDIR", tmp());
    }

    QString tmp() const { return root_.path() + QStringLiteral("/tmp"); }
    QString fallback() const
    {
        // Expected fallback name, e.g. <root>/tmp/tavrel-runtime-1000 for user id 1000.
        return tmp() + QStringLiteral("/tavrel-runtime-") + QString::number(::getuid());
    }

    QTemporaryDir root_;
    // Held in std::optional because ScopedEnv can be neither copied nor assigned and TMPDIR can
    // only be set once tmp() exists; declared after root_, it is destroyed first, restoring TMPDIR
    // before the temporary folder goes.
    std::optional<ScopedEnv> tmpVar_;
};

TEST_F(AppPathsRuntimeDir, privateXdgRuntimeDirIsUsed)
{
    const QString runtime = root_.path() + QStringLiteral("/runtime");
    ASSERT_TRUE(makeFolder(runtime, 0700));
    const ScopedEnv var("XDG_RUNTIME_DIR", runtime);

    EXPECT_EQ(AppPaths::runtimeDir(), runtime);
}

// An XDG_RUNTIME_DIR open to others is not used; runtimeDir makes the per-user fallback instead,
// and that fallback must be private.
TEST_F(AppPathsRuntimeDir, openXdgRuntimeDirIsRefusedForAPrivateFallback)
{
    const QString open = root_.path() + QStringLiteral("/open");
    ASSERT_TRUE(makeFolder(open, 0755));
    const ScopedEnv var("XDG_RUNTIME_DIR", open);

    const QString dir = AppPaths::runtimeDir();

    EXPECT_NE(dir, open);
    EXPECT_EQ(dir, fallback());
    EXPECT_TRUE(AppPaths::isPrivateFolder(dir));
}

TEST_F(AppPathsRuntimeDir, missingXdgRuntimeDirUsesThePrivateFallback)
{
    const ScopedEnv var("XDG_RUNTIME_DIR", std::nullopt);

    EXPECT_EQ(AppPaths::runtimeDir(), fallback());
    // The fallback did not exist before the call, since each test has a fresh TMPDIR, so
    // runtimeDir both creates it and makes it private.
    EXPECT_TRUE(AppPaths::isPrivateFolder(fallback()));
}

TEST_F(AppPathsRuntimeDir, fallbackOpenedToOthersGivesNoFolder)
{
    const QString open = root_.path() + QStringLiteral("/open");
    ASSERT_TRUE(makeFolder(open, 0755));
    // When the fallback already exists but is open to others, runtimeDir gives an empty string
    // instead of a folder.
    ASSERT_TRUE(makeFolder(fallback(), 0755));
    const ScopedEnv var("XDG_RUNTIME_DIR", open);

    EXPECT_EQ(AppPaths::runtimeDir(), QString());
}

} // namespace
