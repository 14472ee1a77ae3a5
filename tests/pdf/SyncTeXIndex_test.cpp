// The SyncTeX look-ups both ways on a two-file document compiled here by
// pdflatex -synctex=1 (skipped when no pdflatex is installed).
#include "pdf/SyncTeXIndex.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString fixtureDir = QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/pdf/");

class SyncTeXIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            GTEST_SKIP() << "pdflatex is not installed; the SyncTeX fixture cannot be compiled";
        ASSERT_TRUE(dir_.isValid());
        for (const char *name : { "main.tex", "chapter.tex" })
            ASSERT_TRUE(QFile::copy(fixtureDir + QLatin1String(name), dir_.filePath(QLatin1String(name))));
        QProcess tex;
        tex.setWorkingDirectory(dir_.path());
        tex.start(QStringLiteral("pdflatex"),
            { QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-synctex=1"), QStringLiteral("main.tex") });
        ASSERT_TRUE(tex.waitForFinished(60000));
        ASSERT_EQ(tex.exitCode(), 0) << tex.readAllStandardOutput().toStdString();
        pdf_ = dir_.filePath(QStringLiteral("main.pdf"));
    }

    QString source(const char *name) const { return dir_.filePath(QLatin1String(name)); }

    QTemporaryDir dir_;
    QString pdf_;
};

TEST_F(SyncTeXIndexTest, ForwardAndBackLandOnTheSameLine)
{
    SyncTeXIndex index;
    ASSERT_TRUE(index.open(pdf_));
    struct Case {
        const char *file;
        int line;
        int page; // \include starts the chapter on a page of its own
    };
    const Case cases[] = { { "main.tex", 5, 0 }, { "chapter.tex", 4, 1 }, { "chapter.tex", 6, 1 },
        { "main.tex", 8, 2 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ":" + std::to_string(c.line));
        const SyncTeXIndex::Place place = index.forward(source(c.file), c.line);
        ASSERT_EQ(place.page, c.page);
        ASSERT_FALSE(place.boxes.isEmpty());
        const SyncTeXIndex::Source back = index.inverse(place.page, place.boxes.first().center());
        EXPECT_EQ(back.file, QDir::cleanPath(source(c.file)));
        EXPECT_EQ(back.line, c.line);
    }
}

TEST_F(SyncTeXIndexTest, KnowsWhenARunWroteTheDataAnew)
{
    SyncTeXIndex index;
    ASSERT_TRUE(index.open(pdf_));
    EXPECT_TRUE(index.isCurrent());
    QFile data(dir_.filePath(QStringLiteral("main.synctex.gz")));
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    ASSERT_TRUE(data.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    data.close();
    EXPECT_FALSE(index.isCurrent());
}

TEST_F(SyncTeXIndexTest, NamesTheSourcesCleanAndAbsolute)
{
    SyncTeXIndex index;
    ASSERT_TRUE(index.open(pdf_));
    const QStringList sources = index.sources();
    EXPECT_TRUE(sources.contains(QDir::cleanPath(source("main.tex"))));
    EXPECT_TRUE(sources.contains(QDir::cleanPath(source("chapter.tex"))));
}

TEST_F(SyncTeXIndexTest, AnswersNothingWhereThereIsNothing)
{
    SyncTeXIndex index;
    ASSERT_TRUE(index.open(pdf_));
    EXPECT_EQ(index.forward(source("other.tex"), 3).page, -1); // not read by the run
    EXPECT_EQ(index.forward(source("chapter.tex"), 0).page, -1);
    EXPECT_EQ(index.inverse(-1, QPointF(100, 100)).line, -1);
    EXPECT_EQ(index.inverse(99, QPointF(100, 100)).line, -1);

    ASSERT_TRUE(QFile::remove(dir_.filePath(QStringLiteral("main.synctex.gz"))));
    SyncTeXIndex without;
    EXPECT_FALSE(without.open(pdf_));
    EXPECT_EQ(without.forward(source("main.tex"), 5).page, -1);
}

} // namespace
