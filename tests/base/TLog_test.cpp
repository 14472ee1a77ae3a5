/*
 * Tests TLog, the program's log writer, in two groups. formatLine is checked as a pure function
 * under several default locales. A fixture gives each remaining test its own temporary folder,
 * time stamps off and a failure handler that records every report. Those tests cover appending to
 * an existing file, which lines the debug switch lets through, writing nothing without a file
 * name, and reporting a failed write without stopping.
 */
#include "base/TLog.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A fixed instant keeps the stamp the same on every run; the time zone is fixed as UTC so no local
// offset shifts it.
const QDateTime fixedTime(QDate(2024, 2, 5), QTime(13, 4, 5), Qt::UTC);

TEST(TLogFormat, withoutTimeStampsTheBracketsStayEmpty)
{
    // With stamps off, the brackets are still written so every line keeps the same shape.
    EXPECT_EQ(TLog::formatLine(QStringLiteral("msg"), fixedTime, false), QStringLiteral("[] msg"));
}

TEST(TLogFormat, timeStampHasDateAndTimeButNoTimeZone)
{
    const QLocale saved;
    for (const char *name : { "C", "de_DE", "en_US", "fr_FR" }) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QLatin1String(name)));
        const QString line = TLog::formatLine(QStringLiteral("msg"), fixedTime, true);

        EXPECT_TRUE(line.startsWith(QLatin1Char('['))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QStringLiteral("] msg"))) << line.toStdString();
        // Only minutes and seconds are checked, so both 12- and 24-hour clock formats pass.
        EXPECT_TRUE(line.contains(QStringLiteral("04:05"))) << line.toStdString();
        // Checks only the last two digits so that locales that print a two-digit year also pass.
        EXPECT_TRUE(line.contains(QStringLiteral("24"))) << line.toStdString(); // the year
        EXPECT_FALSE(line.contains(QStringLiteral("UTC"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("GMT"))) << line.toStdString();
    }
    QLocale::setDefault(saved);
}

// A log on a file of its own, with time stamps off so lines can be compared.
class TLogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        log_.setTimeStamps(false);
        // Failures go into failures_ instead of wherever the log would report them, so each test
        // can count them.
        log_.setFailureHandler([this](const QString &text) { failures_.append(text); });
    }

    QString file() const { return dir_.filePath(QStringLiteral("Tavrel.log")); }
    QString contents() const
    {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        // Line ends are reduced to "\n" so the expected strings hold on every platform.
        return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    QTemporaryDir dir_;
    TLog log_;
    QStringList failures_;
};

TEST_F(TLogFile, debugSwitchDecidesOnStepLinesOnly)
{
    const struct {
        bool debug;
        QString expected;
    } cases[] = {
        { false, QStringLiteral("old line\n[] error 1\n[] error 2\n") },
        { true, QStringLiteral("old line\n[] step 1\n[] error 1\n[] step 2\n[] error 2\n") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.debug ? "debug on" : "debug off");
        {
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("old line\n");
        }
        log_.setFileName(file());
        log_.setDebug(c.debug);

        log_.Add(QStringLiteral("step 1"), true);
        log_.Add(QStringLiteral("error 1"), false);
        // With no second argument the line counts as a step line: it appears only in the debug-on
        // case.
        log_.Add(QStringLiteral("step 2"));
        log_.Add(QStringLiteral("error 2"), false);

        EXPECT_EQ(contents(), c.expected);
    }
    EXPECT_TRUE(failures_.isEmpty());
}

TEST_F(TLogFile, emptyFileNameWritesNothing)
{
    const QString saved = QDir::currentPath();
    // The working folder becomes the temporary one, so a write to a relative path would leave a
    // file there and fail the check below.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    log_.setDebug(true);

    log_.Add(QStringLiteral("step"), true);
    log_.Add(QStringLiteral("error"), false);

    EXPECT_TRUE(
        QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(failures_.isEmpty());
    QDir::setCurrent(saved);
}

TEST_F(TLogFile, failedWriteReportsEveryLineAndGoesOn)
{
    // Neither target can be opened as a file: the first lies in a folder that does not exist, the
    // second is a folder.
    for (const QString &target : { dir_.filePath(QStringLiteral("missing/Tavrel.log")), dir_.path() }) {
        SCOPED_TRACE(target.toStdString());
        failures_.clear();
        log_.setFileName(target);
        log_.setDebug(false);

        log_.Add(QStringLiteral("step"), true); // not written, so nothing fails
        log_.Add(QStringLiteral("error 1"), false);
        log_.Add(QStringLiteral("error 2"), false);

        // Two error lines give exactly two reports; each failed write is reported on its own and
        // the log keeps going.
        ASSERT_EQ(failures_.size(), 2);
        for (const QString &text : failures_) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler beim Zugriff auf Datei \"") + target))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Message: "))) << text.toStdString();
        }
    }
}

} // namespace
