/*
 * Checks the error-log helpers. errorText joins an exception class, a message and an optional
 * sender in brackets. line puts a C-locale weekday, date and time in front of such a text. append
 * adds one UTF-8 line ended by CR LF and does not fail on a path it cannot write. path is expected
 * directly under XDG_DATA_HOME.
 */
#include "app/ErrorFile.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorFileText, senderIsNamedInBracketsWhenKnown)
{
    EXPECT_EQ(ErrorFile::errorText(QStringLiteral("EAccessViolation"), QStringLiteral("Access violation"),
                  QStringLiteral("MainEdit")),
        QStringLiteral("EAccessViolation: Access violation [MainEdit]"));
    // An empty sender drops both the brackets and the blank before them.
    EXPECT_EQ(
        ErrorFile::errorText(QStringLiteral("EConvertError"), QStringLiteral("'x' is not valid"), QString()),
        QStringLiteral("EConvertError: 'x' is not valid"));
}

TEST(ErrorFileText, lineStartsWithDayDateAndTime)
{
    // The default locale is saved and then forced to C, so the day and month names are the English
    // abbreviations expected below. EXPECT failures do not return early, so the restore at the end
    // always runs.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const QDateTime when(QDate(2024, 2, 5), QTime(13, 4, 5));

    EXPECT_EQ(ErrorFile::line(when, QStringLiteral("E: m [MainEdit]")),
        QStringLiteral("Mon 05-Feb-2024 13:04:05 - E: m [MainEdit]"));
    // Day and hour are padded to two digits, so midnight reads 00:00:09.
    EXPECT_EQ(ErrorFile::line(QDateTime(QDate(2023, 11, 30), QTime(0, 0, 9)), QStringLiteral("x")),
        QStringLiteral("Thu 30-Nov-2023 00:00:09 - x"));
    QLocale::setDefault(saved);
}

TEST(ErrorFileWrite, appendsLinesWithCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Tavrel.err"));

    ErrorFile::append(file, QStringLiteral("first"));
    // The second call must add to the file rather than replace it, and the non-ASCII letter checks
    // that the file is written as UTF-8.
    ErrorFile::append(file, QStringLiteral("second ü"));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("first\r\nsecond ü\r\n"));

    // A file that cannot be written is ignored: the report must go on.
    ErrorFile::append(dir.filePath(QStringLiteral("missing/Tavrel.err")), QStringLiteral("lost"));
}

TEST(ErrorFileWrite, fileLiesInTheUserFolder)
{
    // The comparison uses the variable as it stands, so the test follows whatever data folder the
    // environment sets.
    EXPECT_EQ(
        ErrorFile::path(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrel/Tavrel.err"));
}

} // namespace
