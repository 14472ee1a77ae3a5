#include "base/SettingsFileCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray readBytes(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

struct FileCase {
    const char *label;
    // Makes the settings file (or what stands in its place) under root;
    // gives the file name.
    std::function<QString(const QString &root)> make;
    // Which finding names what; empty: none expected.
    const char *unreadable;
    const char *damaged;
    const char *unwritable;
};

void PrintTo(const FileCase &c, std::ostream *out)
{
    *out << c.label;
}

class SettingsFileFindings : public ::testing::TestWithParam<FileCase> {
protected:
    QTemporaryDir dir_;
};

TEST_P(SettingsFileFindings, nameTheFileAndWhy)
{
    const FileCase &c = GetParam();
    const QString file = c.make(dir_.path());
    const SettingsFileCheck::Findings findings = SettingsFileCheck::check(file);
    const auto expect = [&file](const QString &finding, const char *why) {
        if (!why) {
            EXPECT_TRUE(finding.isEmpty()) << finding.toStdString();
            return;
        }
        EXPECT_TRUE(finding.contains(QLatin1Char('\'') + file + QLatin1Char('\''))) << finding.toStdString();
        EXPECT_TRUE(finding.contains(QLatin1String(why))) << finding.toStdString();
    };
    expect(findings.unreadable, c.unreadable);
    expect(findings.damaged, c.damaged);
    expect(findings.unwritable, c.unwritable);
}

const QByteArray settings("[Tavrel2000]\nWidth=800\n");

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileFindings,
    ::testing::Values(
        FileCase { "missing file in a folder yet to be made",
            [](const QString &root) { return root + QStringLiteral("/config/Tavrel/Tavrel2000.ini"); }, nullptr,
            nullptr, nullptr },
        FileCase { "settings",
            [](const QString &root) {
                writeBytes(root + QStringLiteral("/Tavrel2000.ini"), settings);
                return root + QStringLiteral("/Tavrel2000.ini");
            },
            nullptr, nullptr, nullptr },
        FileCase { "empty file",
            [](const QString &root) {
                writeBytes(root + QStringLiteral("/Tavrel2000.ini"), "\n \n");
                return root + QStringLiteral("/Tavrel2000.ini");
            },
            nullptr, nullptr, nullptr },
        FileCase { "section after other groups, Windows line ends",
            [](const QString &root) {
                writeBytes(root + QStringLiteral("/Tavrel2000.ini"), "[General]\r\nx=1\r\n[Tavrel2000]\r\nWidth=8\r\n");
                return root + QStringLiteral("/Tavrel2000.ini");
            },
            nullptr, nullptr, nullptr },
        FileCase { "a folder where the file should be",
            [](const QString &root) {
                QDir().mkpath(root + QStringLiteral("/Tavrel2000.ini"));
                return root + QStringLiteral("/Tavrel2000.ini");
            },
            "cannot be read: it is a folder", nullptr, nullptr },
        FileCase { "junk without the section",
            [](const QString &root) {
                writeBytes(root + QStringLiteral("/Tavrel2000.ini"), QByteArray("\x89PNG\r\n\x1a\n\0\0junk", 14));
                return root + QStringLiteral("/Tavrel2000.ini");
            },
            nullptr, "Tavrel2000.ini.damaged", nullptr },
        FileCase { "a file where the folder should be",
            [](const QString &root) {
                writeBytes(root + QStringLiteral("/config"), "not a folder");
                return root + QStringLiteral("/config/Tavrel2000.ini");
            },
            nullptr, nullptr, "is a file, not a folder" }));

// The damaged file is kept as it was, and a second start keeps the newest.
TEST(SettingsFileCheckDamaged, keepsTheDamagedBytesAside)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tavrel2000.ini"));
    writeBytes(file, "Width=800\nsomething a user may want back\n");
    EXPECT_FALSE(SettingsFileCheck::check(file).damaged.isEmpty());
    EXPECT_EQ(readBytes(SettingsFileCheck::damagedCopyName(file)), "Width=800\nsomething a user may want back\n");
    EXPECT_EQ(readBytes(file), "Width=800\nsomething a user may want back\n");

    writeBytes(file, "later junk");
    EXPECT_FALSE(SettingsFileCheck::check(file).damaged.isEmpty());
    EXPECT_EQ(readBytes(SettingsFileCheck::damagedCopyName(file)), "later junk");
}

} // namespace
