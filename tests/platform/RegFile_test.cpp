/*
 * Tests RegFile, which writes settings as text in the registry export format and reads such text
 * back. write turns ordered name/value pairs into text under one of two headers and the settings
 * key; decode turns file bytes into text; parse keeps the string values of that key and lists in
 * skipped what it passed over. The tests check round trips under both headers, the accepted
 * encodings, which entries are taken or reported, refusal of text without a known header, and that
 * the shipped defaults file parses with nothing skipped.
 */
#include "platform/RegFile.h"

#include <QFile>
#include <QStringEncoder>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The key text, used to build the expected section lines.
const QString key = QLatin1String(RegFile::SettingsKey);

// Joins lines with CRLF and ends the last line with one too, as exported files do.
QString lines(const QStringList &list)
{
    return list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Values a real settings key holds: folder paths with backslashes, command
// lines with quotes, an empty text and non-ASCII letters.
const RegFile::Values awkwardValues = {
    { QStringLiteral("Path"), QStringLiteral("C:\\Program Files\\Tavrel\\") },
    { QStringLiteral("TeXProgsCommand1"), QStringLiteral("latex \"%f\" -src \\\\ end") },
    { QStringLiteral("odd \"name\" \\ here"), QStringLiteral("\"") },
    { QStringLiteral("Empty"), QString() },
    { QStringLiteral("Umlaut"), QStringLiteral("Grüße – €") },
};

struct HeaderCase {
    const char *name;
    RegFile::Header header;
};

void PrintTo(const HeaderCase &c, std::ostream *out)
{
    *out << c.name;
}

class RegFileRoundTrip : public ::testing::TestWithParam<HeaderCase> { };

TEST_P(RegFileRoundTrip, writtenTextReadsBackTheSameValuesInOrder)
{
    const QString text = RegFile::write(awkwardValues, GetParam().header);

    // Parsing what write produced must give the same pairs in the same order, so quotes,
    // backslashes, the empty value and non-ASCII letters survive both ways.
    const RegFile::ReadResult read = RegFile::parse(text);

    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.values, awkwardValues);
    EXPECT_TRUE(read.skipped.isEmpty()) << read.skipped.join(QLatin1Char('\n')).toStdString();
}

TEST_P(RegFileRoundTrip, writesHeaderKeyAndCrLfLineEnds)
{
    const QString text = RegFile::write({ { QStringLiteral("a"), QStringLiteral("b") } }, GetParam().header);

    // Version5 writes the long header line; Regedit4 writes "REGEDIT4".
    const QString header = GetParam().header == RegFile::Header::Version5
        ? QStringLiteral("Windows Registry Editor Version 5.00")
        : QStringLiteral("REGEDIT4");
    // Expected start: the header, a blank line, then the key in brackets, each line ended by CRLF.
    EXPECT_TRUE(text.startsWith(header + QStringLiteral("\r\n\r\n[") + key + QStringLiteral("]\r\n")))
        << text.toStdString();
    // Each line feed counted as part of a CRLF, equal counts mean there is no bare line feed
    // anywhere.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
}

INSTANTIATE_TEST_SUITE_P(BothHeaders, RegFileRoundTrip,
    ::testing::Values(HeaderCase { "Version5", RegFile::Header::Version5 },
        HeaderCase { "Regedit4", RegFile::Header::Regedit4 }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.name); });

TEST(RegFileDecode, readsUtf16WithByteOrderMarkUtf8AndLatin1)
{
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\"Ä\"=\"€\"\r\n");
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16Bytes = utf16(text);
    // Makes sure the encoder really wrote the byte order mark before decode is tried on these
    // bytes.
    ASSERT_TRUE(utf16Bytes.startsWith("\xFF\xFE"));

    EXPECT_EQ(RegFile::decode(utf16Bytes), text);
    EXPECT_EQ(RegFile::decode(text.toUtf8()), text);
    // The same UTF-8 text with the UTF-8 byte order mark in front must decode to the same text,
    // with the mark dropped.
    EXPECT_EQ(RegFile::decode("\xEF\xBB\xBF" + text.toUtf8()), text);
    // Not valid UTF-8: the bytes are taken as Latin-1.
    EXPECT_EQ(RegFile::decode(QByteArray("\"Gr\xFC\xDF\"")), QStringLiteral("\"Grüß\""));
}

TEST(RegFileDecode, utf16ExportOfTheWindowsToolImports)
{
    // Each doubled backslash in the file text becomes one backslash in the value read back.
    const QString text = lines({ QStringLiteral("Windows Registry Editor Version 5.00"), QString(),
        QLatin1Char('[') + key + QLatin1Char(']'), QStringLiteral("\"LastDir\"=\"C:\\\\Users\\\\Jörg\"") });
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);

    const RegFile::ReadResult read = RegFile::parse(RegFile::decode(utf16(text)));

    ASSERT_TRUE(read.ok);
    const RegFile::Values expected = { { QStringLiteral("LastDir"), QStringLiteral("C:\\Users\\Jörg") } };
    EXPECT_EQ(read.values, expected);
}

TEST(RegFileParse, takesOnlyStringValuesOfTheKeyAndReportsTheRest)
{
    const QString text = lines({
        QStringLiteral("REGEDIT4"),
        QString(),
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\Other]"),
        QStringLiteral("\"OtherValue\"=\"not ours\""),
        QString(),
        QLatin1Char('[') + key + QLatin1Char(']'),
        QStringLiteral("\"First\"=\"1\""),
        QStringLiteral("\"Count\"=dword:00000005"),
        QStringLiteral("\"Blob\"=hex:01,02,03,\\"),
        QStringLiteral("  04,05,\\"),
        QStringLiteral("  06"),
        QStringLiteral("\"AfterBlob\"=\"2\""),
        QStringLiteral("\"Gone\"=-"),
        QStringLiteral("\"Multi\"=hex(7):41,00,00,00"),
        QStringLiteral("@=\"default\""),
        QStringLiteral("; a comment"),
        QStringLiteral("\"Last\"=\"3\""),
        QString(),
        QLatin1Char('[') + key + QStringLiteral("\\Sub]"),
        QStringLiteral("\"InSubKey\"=\"x\""),
        QString(),
        QStringLiteral("[hkey_current_user\\software\\TAVREL2000]"),
        QStringLiteral("\"OtherCase\"=\"4\""),
    });

    // The hex value's continuation lines, each ended by a backslash, are consumed with it, so
    // "AfterBlob" is still read as a string; the "@" default value is not among the values.
    const RegFile::ReadResult read = RegFile::parse(text);

    ASSERT_TRUE(read.ok) << read.error.toStdString();
    // Only string values of the key's own section are kept, in file order; the last section
    // differs from the key only in letter case and still counts.
    const RegFile::Values expected = {
        { QStringLiteral("First"), QStringLiteral("1") },
        { QStringLiteral("AfterBlob"), QStringLiteral("2") },
        { QStringLiteral("Last"), QStringLiteral("3") },
        { QStringLiteral("OtherCase"), QStringLiteral("4") },
    };
    EXPECT_EQ(read.values, expected);
    const QString report = read.skipped.join(QLatin1Char('\n'));
    // Other keys and subkeys are reported by name, and skipped non-string values by their value
    // name.
    for (const char *mention : { "Software\\Other", "Count", "Blob", "Gone", "Multi", "Tavrel2000\\Sub" })
        EXPECT_TRUE(report.contains(QLatin1String(mention))) << mention << " not in:\n"
                                                             << report.toStdString();
    // The report names the other key's section but not each value inside it.
    EXPECT_FALSE(report.contains(QStringLiteral("OtherValue")));
}

TEST(RegFileParse, refusesTextWithoutHeader)
{
    const QString body = QLatin1Char('[') + key + QStringLiteral("]\r\n\"a\"=\"b\"\r\n");
    // Refused: empty text, a body with no header, and the near-miss headers "REGEDIT5" and version
    // 4.00.
    for (const QString &text : { QString(), body, QStringLiteral("REGEDIT5\r\n") + body,
             QStringLiteral("Windows Registry Editor Version 4.00\r\n") + body }) {
        const RegFile::ReadResult read = RegFile::parse(text);
        EXPECT_FALSE(read.ok) << text.toStdString();
        // A refusal carries an error text and no values, even though the body holds a valid pair.
        EXPECT_FALSE(read.error.isEmpty());
        EXPECT_TRUE(read.values.isEmpty());
    }
}

TEST(RegFileParse, shippedDefaultsReadWithoutSkips)
{
    QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/data/TVRL_DEFAULTS.REG"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    // Every entry of the defaults file must be a string value of the settings key, since any
    // skipped entry fails the test.
    const RegFile::ReadResult read = RegFile::parse(RegFile::decode(file.readAll()));

    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_FALSE(read.values.isEmpty());
    EXPECT_TRUE(read.skipped.isEmpty()) << read.skipped.join(QLatin1Char('\n')).toStdString();
}

} // namespace
