// Reading a PDF that a run may still be writing, and where the pages sit.
#include "pdf/PageLayout.h"
#include "pdf/PdfFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PdfFile, TellsAFinishedFileFromOneStillWritten)
{
    struct Case {
        QByteArray bytes;
        bool complete;
    };
    const QByteArray body = "%PDF-1.5\n" + QByteArray(4000, 'x');
    const Case cases[] = {
        { body + "\n%%EOF\n", true },
        { body + "\n%%EOF", true },
        { body + "\n%%EOF\n" + QByteArray(200, '\n'), true }, // padding after the marker
        { body, false }, // cut off before the end
        { "%PDF-1.5\n%%EOF\n" + QByteArray(2000, 'x'), false }, // an old marker of an update being appended
        { "not a pdf at all", true }, // for the reader to refuse, not to wait for
    };
    for (const Case &c : cases)
        EXPECT_EQ(PdfFile::looksComplete(c.bytes), c.complete) << c.bytes.left(40).toStdString();
}

TEST(PdfFile, ReadsStates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    EXPECT_EQ(PdfFile::read(path).state, PdfFile::State::Missing);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(PdfFile::read(path).state, PdfFile::State::Incomplete); // created, nothing written yet

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n1 0 obj\n");
    file.close();
    EXPECT_EQ(PdfFile::read(path).state, PdfFile::State::Incomplete);

    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("endobj\n%%EOF\n");
    file.close();
    const PdfFile read = PdfFile::read(path);
    EXPECT_EQ(read.state, PdfFile::State::Read);
    EXPECT_EQ(read.size, read.bytes.size());
}

TEST(PageLayout, MapsPointsAndPixelsBothWays)
{
    const QList<QSizeF> pages = { QSizeF(600, 800), QSizeF(400, 500), QSizeF(600, 800) };
    PageLayout layout;
    layout.layout(pages, 0.5, 1000);
    EXPECT_EQ(layout.pageRect(0), QRect((1000 - 300) / 2, PageLayout::Margin, 300, 400));
    EXPECT_EQ(layout.pageRect(1).top(), layout.pageRect(0).bottom() + 1 + PageLayout::Gap);
    EXPECT_EQ(layout.contentSize().height(), layout.pageRect(2).bottom() + 1 + PageLayout::Margin);

    const QRect second = layout.pageRect(1);
    EXPECT_EQ(layout.pageAt(second.center()), 1);
    EXPECT_EQ(layout.pageAt(QPoint(second.center().x(), second.bottom() + 2)), -1); // the gap
    EXPECT_EQ(layout.pageAt(QPoint(2, second.center().y())), -1); // the margin
    EXPECT_EQ(layout.pageAtHeight(second.bottom() + 2), 1);
    EXPECT_EQ(layout.pageAtHeight(100000), 2);
    EXPECT_EQ(layout.pagesIn(QRect(0, second.top() + 10, 1000, second.height() + 50)), QList<int>({ 1, 2 }));

    const QPointF point = layout.toPage(1, second.topLeft() + QPoint(50, 100));
    EXPECT_DOUBLE_EQ(point.x(), 100);
    EXPECT_DOUBLE_EQ(point.y(), 200);
    EXPECT_EQ(layout.toContent(1, QRectF(100, 200, 20, 10)), QRect(second.topLeft() + QPoint(50, 100), QSize(10, 5)));
}

TEST(PageLayout, FitsWidthAndPage)
{
    const QList<QSizeF> pages = { QSizeF(600, 800), QSizeF(300, 400) };
    EXPECT_DOUBLE_EQ(PageLayout::fitWidthScale(pages, 600 + 2 * PageLayout::Margin), 1.0);
    EXPECT_DOUBLE_EQ(PageLayout::fitPageScale(pages, QSize(1200 + 2 * PageLayout::Margin, 400 + 2 * PageLayout::Margin)),
        0.5);
    EXPECT_DOUBLE_EQ(PageLayout::fitWidthScale({}, 500), 1.0);
    EXPECT_DOUBLE_EQ(PageLayout::fitWidthScale(pages, 0), PageLayout::MinScale);
}

} // namespace
