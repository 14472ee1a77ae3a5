#include "runner/ProgramKind.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void put(QByteArray &image, qsizetype offset, quint64 value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i)
        image[offset + (bigEndian ? bytes - 1 - i : i)] = char((value >> (8 * i)) & 0xFF);
}

// A minimal dynamically linked ELF file: one loadable segment over the
// whole file, a dynamic segment and the string table it names by address.
QByteArray elfImage(bool wide, bool bigEndian, const QStringList &needed)
{
    const int header = wide ? 64 : 52, phent = wide ? 56 : 32, dynent = wide ? 16 : 8, word = wide ? 8 : 4;
    const quint64 base = 0x400000;

    QByteArray strtab(1, '\0');
    QList<quint64> names;
    for (const QString &name : needed) {
        names.append(strtab.size());
        strtab += name.toUtf8() + '\0';
    }
    const qsizetype strOffset = header + 2 * phent;
    const qsizetype dynOffset = strOffset + strtab.size();
    const qsizetype dynCount = names.size() + 3;
    QByteArray image(dynOffset + dynCount * dynent, '\0');
    image.replace(strOffset, strtab.size(), strtab);

    image.replace(0, 4,
        "\x7f"
        "ELF");
    image[4] = wide ? 2 : 1;
    image[5] = bigEndian ? 2 : 1;
    image[6] = 1;
    const auto at
        = [&](qsizetype offset, quint64 value, int bytes) { put(image, offset, value, bytes, bigEndian); };
    at(wide ? 32 : 28, quint64(header), word); // e_phoff
    at(wide ? 54 : 42, quint64(phent), 2);
    at(wide ? 56 : 44, 2, 2);

    const auto segment = [&](qsizetype ph, quint32 type, quint64 offset, quint64 vaddr, quint64 size) {
        at(ph, type, 4);
        at(ph + (wide ? 8 : 4), offset, word);
        at(ph + (wide ? 16 : 8), vaddr, word);
        at(ph + (wide ? 32 : 16), size, word);
    };
    segment(header, 1, 0, base, quint64(image.size()));
    segment(header + phent, 2, quint64(dynOffset), base + quint64(dynOffset), quint64(dynCount * dynent));

    qsizetype d = dynOffset;
    const auto dyn = [&](quint64 tag, quint64 value) {
        at(d, tag, word);
        at(d + word, value, word);
        d += dynent;
    };
    for (quint64 offset : names)
        dyn(1, offset);
    dyn(5, base + quint64(strOffset));
    dyn(10, quint64(strtab.size()));
    dyn(0, 0);
    return image;
}

TEST(ElfNeededLibraries, readsEveryClassAndByteOrder)
{
    const QStringList needed = { QStringLiteral("libc.so.6"), QStringLiteral("libX11.so.6") };
    for (const bool wide : { true, false })
        for (const bool big : { false, true })
            EXPECT_EQ(ElfNeededLibraries(elfImage(wide, big, needed)), needed) << wide << big;
    EXPECT_TRUE(ElfNeededLibraries(elfImage(true, false, {})).isEmpty());
}

TEST(ElfNeededLibraries, damagedImagesGiveNothingAndAreNeverOverread)
{
    const QByteArray image = elfImage(true, false, { QStringLiteral("libgtk-3.so.0") });
    // Every truncation: read through a copy of exactly that size, so a
    // read past the end would be caught by the sanitizer builds.
    for (qsizetype size = 0; size < image.size(); ++size) {
        const QByteArray cut = image.left(size);
        EXPECT_TRUE(ElfNeededLibraries(cut).isEmpty()) << size;
    }
    // Every byte set to 0xFF in turn: no crash, and at most the real name.
    for (qsizetype i = 0; i < image.size(); ++i) {
        QByteArray broken = image;
        broken[i] = char(0xFF);
        const QStringList found = ElfNeededLibraries(broken);
        EXPECT_LE(found.size(), 1) << i;
    }
    EXPECT_TRUE(ElfNeededLibraries("#!/bin/sh\necho hi\n").isEmpty());
}

TEST(IsDisplayLibrary, knowsTheDisplayAndToolkitLibraries)
{
    for (const char *name : { "libX11.so.6", "libxcb.so.1", "libwayland-client.so.0", "libgtk-3.so.0",
             "libgtk-x11-2.0.so.0", "libgtk-4.so.1", "libQt6Gui.so.6", "libQt5Gui.so.5" })
        EXPECT_TRUE(IsDisplayLibrary(QLatin1String(name))) << name;
    for (const char *name : { "libc.so.6", "libQt6Core.so.6", "libkpathsea.so.6", "libX11-xcb.so.1x",
             "libxcbfoo", "mylibX11.so.6" })
        EXPECT_FALSE(IsDisplayLibrary(QLatin1String(name))) << name;
}

TEST(IsWindowedProgram, tellsRealProgramsApart)
{
    EXPECT_FALSE(IsWindowedProgram(QCoreApplication::applicationFilePath())) << "links no GUI library";
    EXPECT_FALSE(IsWindowedProgram(QStringLiteral("/no/such/program")));
    EXPECT_FALSE(IsWindowedProgram(QString()));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile script(dir.filePath(QStringLiteral("viewer")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec xdvi-xaw \"$@\"\n");
    script.close();
    EXPECT_FALSE(IsWindowedProgram(script.fileName())) << "scripts are console tools";

    QFile gui(dir.filePath(QStringLiteral("gui")));
    ASSERT_TRUE(gui.open(QIODevice::WriteOnly));
    gui.write(elfImage(true, false, { QStringLiteral("libQt6Gui.so.6") }));
    gui.close();
    EXPECT_TRUE(IsWindowedProgram(gui.fileName()));
    ASSERT_TRUE(QFile::link(gui.fileName(), dir.filePath(QStringLiteral("link"))));
    EXPECT_TRUE(IsWindowedProgram(dir.filePath(QStringLiteral("link"))));
}

// The viewers of the default program list, where they are installed.
TEST(IsWindowedProgram, classesTheInstalledViewersAndTeX)
{
    bool any = false;
    for (const char *viewer : { "zathura", "xdvi.bin" }) {
        const QString file = QStandardPaths::findExecutable(QLatin1String(viewer));
        if (file.isEmpty())
            continue;
        any = true;
        EXPECT_TRUE(IsWindowedProgram(file)) << viewer;
    }
    for (const char *tool : { "pdflatex", "bibtex" }) {
        const QString file = QStandardPaths::findExecutable(QLatin1String(tool));
        if (!file.isEmpty()) {
            EXPECT_FALSE(IsWindowedProgram(file)) << tool;
        }
    }
    if (!any)
        GTEST_SKIP() << "no viewer installed";
}

} // namespace
