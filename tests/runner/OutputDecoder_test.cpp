#include "runner/OutputDecoder.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputDecoder, joinsCharactersSplitBetweenPieces)
{
    const QByteArray text = QStringLiteral("Überfüll € 𝄞 done").toUtf8();
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        OutputDecoder decoder;
        QString joined = decoder.decode(text.left(cut));
        joined += decoder.decode(text.mid(cut));
        joined += decoder.flush();
        EXPECT_EQ(joined, QStringLiteral("Überfüll € 𝄞 done")) << cut;
    }
}

TEST(OutputDecoder, readsAPieceThatIsNoUtf8AsLatin1)
{
    OutputDecoder decoder;
    EXPECT_EQ(decoder.decode("Gr\xfc\xdf"
                             "e\n"),
        QStringLiteral("Grüße\n"));
    // A Latin-1 letter at the end waits for the next piece, then shows.
    EXPECT_EQ(decoder.decode("caf\xe9"), QStringLiteral("caf"));
    EXPECT_EQ(decoder.decode(" ok"), QStringLiteral("é ok"));
    EXPECT_EQ(decoder.decode("\xe9"), QString());
    EXPECT_EQ(decoder.flush(), QStringLiteral("é"));
}

TEST(OutputDecoder, dropsZeroBytes)
{
    OutputDecoder decoder;
    EXPECT_EQ(decoder.decode(QByteArray("a\0b", 3)), QStringLiteral("ab"));
}

} // namespace
