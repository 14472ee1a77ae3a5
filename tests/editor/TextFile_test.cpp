// Reading and writing documents: encodings, line ends, soft line breaks and
// writes that fail without harming the old file.
#include "editor/TextFile.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

// Declared at global scope next to QByteArray, so gtest finds it by argument-dependent lookup.
// Printable ASCII is printed as is; every other byte, and the backslash, is printed as \xHH, so a
// literal backslash (shown as \x5C) cannot be confused with an escape.
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '\\')
            *out << c;
        else
            *out << "\\x"
                 << "0123456789ABCDEF"[u >> 4] << "0123456789ABCDEF"[u & 15];
    }
    *out << '"';
}

namespace {

using TextFile::Encoding;
using TextFile::LineEnd;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A marker in place of an empty array, so a file that cannot be opened never matches an
    // expected empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(TextFile, unchangedTextRoundTripsByteForByte)
{
    // Each row gives the file bytes, the format that decode must detect and the UTF-8 text (with
    // LF line ends only) the editor gets. Bytes that are not valid UTF-8 make the file Latin-1,
    // where each byte becomes U+00xx; the overlong 0xC0 0xAF, for example, becomes C3 80 C2 AF. A
    // file without any line end reports LF.
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
        LineEnd lineEnd;
        bool bom;
        QByteArray text; // what the editor gets
    } cases[] = {
        { "utf8 LF", "\\section{\xC3\x84}\n\xE2\x82\xAC 5\n", Encoding::Utf8, LineEnd::LF, false,
            "\\section{\xC3\x84}\n\xE2\x82\xAC 5\n" },
        { "utf8 BOM CRLF", "\xEF\xBB\xBF"
                           "a\r\n\xF0\x9D\x84\x9E\r\n",
            Encoding::Utf8, LineEnd::CRLF, true,
            "a\n\xF0\x9D\x84\x9E\n" },
        { "utf8 CR", "a\rb\r\rc", Encoding::Utf8, LineEnd::CR, false, "a\nb\n\nc" },
        { "latin1 LF", "Gr\xFC\xDF"
                       "e\n",
            Encoding::Latin1, LineEnd::LF, false, "Gr\xC3\xBC\xC3\x9F"
                                                  "e\n" },
        { "latin1 CRLF", "\xE9t\xE9\r\n\r\n", Encoding::Latin1, LineEnd::CRLF, false,
            "\xC3\xA9t\xC3\xA9\n\n" },
        { "latin1 CR", "\xA7 1\r", Encoding::Latin1, LineEnd::CR, false, "\xC2\xA7 1\n" },
        // Byte sequences that look like UTF-8 but are not valid.
        { "overlong", "a\xC0\xAF\n", Encoding::Latin1, LineEnd::LF, false, "a\xC3\x80\xC2\xAF\n" },
        { "surrogate", "\xED\xA0\x80", Encoding::Latin1, LineEnd::LF, false, "\xC3\xAD\xC2\xA0\xC2\x80" },
        { "cut at the end", "x\xE2\x82", Encoding::Latin1, LineEnd::LF, false, "x\xC3\xA2\xC2\x82" },
        { "BOM then invalid", "\xEF\xBB\xBF\xFF", Encoding::Latin1, LineEnd::LF, false,
            "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xBF" },
        { "empty", "", Encoding::Utf8, LineEnd::LF, false, "" },
        { "embedded NUL", QByteArray("a\0b\r\n", 5), Encoding::Utf8, LineEnd::CRLF, false,
            QByteArray("a\0b\n", 4) },
    };
    for (const auto &c : cases) {
        // Names the row in any failure inside this loop iteration.
        SCOPED_TRACE(c.name);
        const TextFile::Loaded loaded = TextFile::decode(c.bytes);
        EXPECT_EQ(loaded.format.encoding, c.encoding);
        EXPECT_EQ(loaded.format.lineEnd, c.lineEnd);
        EXPECT_EQ(loaded.format.byteOrderMark, c.bom);
        EXPECT_EQ(loaded.utf8, c.text);
        // Passed as a copy because encode may change the format, as the Latin-1 test below shows;
        // here the encoding must come back unchanged so that the bytes match exactly.
        TextFile::Format format = loaded.format;
        EXPECT_EQ(TextFile::encode(loaded.utf8, format), c.bytes);
        EXPECT_EQ(format.encoding, c.encoding);
    }
}

TEST(TextFile, mixedLineEndsAreSavedInTheStyleOfTheFirst)
{
    // The first line end (CRLF) sets the style; the LF and the lone CR also become "\n" in the
    // text, and saving writes every line end as CRLF, so the original bytes are not restored here.
    const TextFile::Loaded loaded = TextFile::decode("a\r\nb\nc\rd\r\n");
    EXPECT_EQ(loaded.utf8, QByteArray("a\nb\nc\nd\n"));
    EXPECT_EQ(loaded.format.lineEnd, LineEnd::CRLF);
    TextFile::Format format = loaded.format;
    EXPECT_EQ(TextFile::encode(loaded.utf8, format), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
}

TEST(TextFile, latin1TextWithACharacterBeyondLatin1IsSavedAsUtf8)
{
    const TextFile::Loaded loaded = TextFile::decode("caf\xE9\r\n");
    ASSERT_EQ(loaded.format.encoding, Encoding::Latin1);

    // Still Latin-1 while every character fits.
    TextFile::Format format = loaded.format;
    // The appended ü (UTF-8 C3 BC) still fits in Latin-1, so it is written as the single byte FC
    // and the format stays Latin-1.
    EXPECT_EQ(TextFile::encode(loaded.utf8 + "\xC3\xBC", format), QByteArray("caf\xE9\r\n\xFC"));
    EXPECT_EQ(format.encoding, Encoding::Latin1);

    const QByteArray typed = loaded.utf8 + "5 \xE2\x82\xAC\n"; // "5 €"
    // The euro sign has no Latin-1 byte, so encode switches the format to UTF-8 and writes the
    // whole file that way, including the earlier é as C3 A9, while keeping the CRLF line ends.
    const QByteArray saved = TextFile::encode(typed, format);
    EXPECT_EQ(format.encoding, Encoding::Utf8);
    EXPECT_EQ(format.lineEnd, LineEnd::CRLF);
    EXPECT_EQ(saved, QByteArray("caf\xC3\xA9\r\n5 \xE2\x82\xAC\r\n"));
    // Decoding the saved bytes gives back exactly the typed text.
    EXPECT_EQ(TextFile::decode(saved).utf8, typed);
}

TEST(TextFile, softLineBreakMarkerGoesWithTheCharacterAfterIt)
{
    const struct {
        const char *name;
        QByteArray text, expected;
    } cases[] = {
        { "at line end joins lines", "first %%@\nsecond\nthird%%@\nfourth", "first second\nthirdfourth" },
        { "before a multi-byte character", "a%%@\xE2\x82\xAC"
                                           "b",
            "ab" },
        { "before a four-byte character", "a%%@\xF0\x9D\x84\x9E"
                                          "b",
            "ab" },
        { "at the very end", "end%%@", "end" },
        { "one character after the marker only", "x%%@ab", "xb" },
        { "a longer run of percent signs", "%%%@\nx", "%x" },
        { "joined text is not searched again", "%%%%@x@", "%%@" },
        { "double percent alone stays", "50%% and %%\n@", "50%% and %%\n@" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextFile::removeSoftLineBreaks(c.text), c.expected) << c.name;
}

TEST(TextFile, writeReplacesTheFileAndReadDecodesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.tex"));
    // The old content is longer than the new one, so a write that did not replace the file whole
    // would leave old bytes behind the new ones.
    ASSERT_TRUE(writeBytes(path, "old old old old old\r\n"));

    QString error;
    ASSERT_TRUE(TextFile::write(path, "new\r\n", error)) << error.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("new\r\n"));

    TextFile::Loaded loaded;
    ASSERT_TRUE(TextFile::read(path, loaded, error));
    EXPECT_EQ(loaded.utf8, QByteArray("new\n"));
    EXPECT_EQ(loaded.format.lineEnd, LineEnd::CRLF);

    // A missing file makes read fail and fill in the error text.
    EXPECT_FALSE(TextFile::read(dir.filePath(QStringLiteral("missing.tex")), loaded, error));
    EXPECT_FALSE(error.isEmpty());
}

// Tests run as root, where folder permissions are not enforced; a folder
// that is a regular file fails for everyone.
TEST(TextFile, writeIntoAFolderThatCannotHoldFilesFailsWithAReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAFolder = dir.filePath(QStringLiteral("file.txt"));
    ASSERT_TRUE(writeBytes(notAFolder, "keep"));

    QString error;
    // The path runs through a regular file, and the exact error names that file.
    EXPECT_FALSE(TextFile::write(notAFolder + QStringLiteral("/doc.tex"), "text", error));
    EXPECT_EQ(error, notAFolder + QStringLiteral(" is not a folder."));
    EXPECT_EQ(readBytes(notAFolder), QByteArray("keep"));
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // A folder that does not exist gets a different exact message naming the folder.
    EXPECT_FALSE(TextFile::write(gone + QStringLiteral("/doc.tex"), "text", error));
    EXPECT_EQ(error, QStringLiteral("The folder %1 does not exist.").arg(gone));
}

#ifdef Q_OS_UNIX
// A write that breaks off half-way (here at a file-size limit, which binds
// root too) must leave the old file whole, not truncated.
TEST(TextFile, writeThatBreaksOffLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.tex"));
    const QByteArray old = "\\documentclass{article}\n";
    ASSERT_TRUE(writeBytes(path, old));

    rlimit saved {};
    // The file-size limit is set to 4096 bytes. Exceeding it raises SIGXFSZ, which terminates the
    // process by default, so the signal is ignored and the write fails with an error instead.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    QString error;
    // A 1 MiB write (1048576 bytes) goes far past the 4096-byte limit.
    const bool written = TextFile::write(path, QByteArray(1 << 20, 'x'), error);

    // The limit and handler are restored before any check, so the rest of the test run writes
    // files without the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), old);
    // QDir::Hidden is included so that a leftover hidden temporary file would be listed too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("doc.tex") })
        << "the temporary file is removed";
}
#endif

} // namespace
