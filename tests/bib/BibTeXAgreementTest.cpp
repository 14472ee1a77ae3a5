// Real databases as BibTeX itself reads them: every entry BibTeX finds with
// \nocite{*} comes back from the reader, as an entry the forms edit or as a
// piece kept aside, and a write followed by a read keeps them all.
#include "BibTestHelpers.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace BibTest;

namespace {

// The databases TeX Live ships that are written by hand over decades: many
// types, @string, @preamble, comments, odd values.
QStringList realDatabases()
{
    QStringList found;
    const QString root = QStringLiteral("/usr/share/texlive/texmf-dist/bibtex/bib/");
    for (const QString &name : QDir(root + QStringLiteral("beebe")).entryList({ QStringLiteral("*.bib") }, QDir::Files))
        found << root + QStringLiteral("beebe/") + name;
    const QString examples = root + QStringLiteral("biblatex/biblatex/biblatex-examples.bib");
    if (QFileInfo::exists(examples))
        found << examples;
    return found;
}

// The keys of the \bibitems BibTeX writes for \nocite{*}.
QSet<QString> keysBibTeXReads(const QString &database, const QString &bibtex)
{
    QTemporaryDir dir;
    QFile aux(dir.filePath(QStringLiteral("all.aux")));
    EXPECT_TRUE(aux.open(QIODevice::WriteOnly));
    aux.write("\\citation{*}\n\\bibstyle{plain}\n\\bibdata{"
        + QFile::encodeName(QFileInfo(database).absolutePath() + u'/' + QFileInfo(database).completeBaseName())
        + "}\n");
    aux.close();
    QProcess run;
    run.setWorkingDirectory(dir.path());
    run.start(bibtex, { QStringLiteral("all") });
    EXPECT_TRUE(run.waitForFinished(60000));
    QFile bbl(dir.filePath(QStringLiteral("all.bbl")));
    EXPECT_TRUE(bbl.open(QIODevice::ReadOnly)) << database.toStdString();
    const QString text = QString::fromLatin1(bbl.readAll());
    static const QRegularExpression item(QStringLiteral("\\\\bibitem(?:\\[[^\\]]*\\])?\\{([^}]*)\\}"));
    QSet<QString> keys;
    for (auto it = item.globalMatch(text); it.hasNext();)
        keys.insert(it.next().captured(1).toLower());
    return keys;
}

QSet<QString> keysReadBack(const QString &database)
{
    QList<TBibEntry> entries;
    QList<TBibPiece> pieces;
    QString error;
    EXPECT_TRUE(ReadBibFile(database, entries, &error, nullptr, {}, &pieces)) << error.toStdString();
    QSet<QString> keys;
    for (const TBibEntry &entry : entries) {
        const int pair = FieldIndexOf(entry.Record, u"cite key");
        if (pair >= 0)
            keys.insert(entry.Record.Fields[2 * pair + 1].Text.toLower());
    }
    for (const TBibPiece &piece : pieces)
        if (!piece.Key.isEmpty())
            keys.insert(piece.Key.toLower());
    return keys;
}

TEST(BibTeXAgreement, everyEntryBibTeXReadsComesBackAndSurvivesAWrite)
{
    const QString bibtex = QStandardPaths::findExecutable(QStringLiteral("bibtex"));
    const QStringList databases = realDatabases();
    if (bibtex.isEmpty() || databases.isEmpty())
        GTEST_SKIP() << "needs bibtex and TeX Live's databases (texlive-bibtex-extra)";
    QTemporaryDir dir;
    for (const QString &database : databases) {
        const QSet<QString> expected = keysBibTeXReads(database, bibtex);
        EXPECT_FALSE(expected.isEmpty()) << database.toStdString();
        const QSet<QString> read = keysReadBack(database);
        QStringList missing;
        for (const QString &key : expected)
            if (!read.contains(key))
                missing << key;
        EXPECT_TRUE(missing.isEmpty()) << database.toStdString() << ": " << expected.size() << " keys, "
                                       << missing.size() << " not read back, e.g. "
                                       << missing.mid(0, 5).join(u' ').toStdString();

        QList<TBibEntry> entries;
        QList<TBibPiece> pieces;
        TBibEncoding encoding = TBibEncoding::Utf8;
        ASSERT_TRUE(ReadBibFile(database, entries, nullptr, &encoding, {}, &pieces));
        const QString written = dir.filePath(QFileInfo(database).fileName());
        ASSERT_TRUE(WriteBibFile(written, entries, encoding, nullptr, pieces));
        EXPECT_EQ(keysReadBack(written), read) << database.toStdString();
    }
}

} // namespace
