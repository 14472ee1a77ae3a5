/*
 * Checks the JSON form of the table model in both directions. A fixture model written to compact
 * JSON and parsed back must compare equal, and malformed input must give no model plus a message
 * naming the first faulty place. TableModelToJson returns a QJsonObject that QJsonDocument turns
 * into bytes, while TableModelFromJson takes bytes and a QString it fills with the reason for a
 * refusal. The fault test first proves its well-formed base parses, so each case fails only
 * because of its own change.
 */
#include "table/TableJson.h"

#include "QtPrinters.h"
#include "TableTestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(TableJson, modelSurvivesItsJson)
{
    const TTableModel model = tableModelFixture(QStringLiteral("mixed.json"));
    QString why;
    const QByteArray json = QJsonDocument(TableModelToJson(model)).toJson(QJsonDocument::Compact);
    // The parser's reason is streamed, so a failed round trip shows where parsing stopped instead
    // of only the two printed models.
    EXPECT_EQ(TableModelFromJson(json, why), model) << why.toStdString();
}

// A bad model is refused with the place of its first fault.
TEST(TableJson, faultsAreNamed)
{
    const char *cell
        = R"({"text": "", "left": true, "top": true, "right": true, "bottom": true, "halign": 1, "valign": 2})";
    // Builds a model object from raw fragments, so each case can break one member while the rest
    // stay well formed; e.g. counts "cols": 1, "rows": 1 give {"cols": 1, "rows": 1, "widths":
    // [1], "heights": [2], "cells": [[...]]}.
    const auto model = [&](const char *counts, const char *sizes, const QByteArray &cells) {
        return QByteArray("{") + counts + ", " + sizes + R"(, "cells": )" + cells + "}";
    };
    const QByteArray row = QByteArray("[") + cell + "]";
    // One column and one row: one width, one height and one row of one cell, with every case below
    // differing from it in one spot.
    const QByteArray good
        = model(R"("cols": 1, "rows": 1)", R"("widths": [1], "heights": [2])", "[" + row + "]");
    // Each expected message is only a prefix, checked with startsWith, so the text after the named
    // place may say more.
    const struct {
        QByteArray json;
        const char *why;
    } cases[] = {
        { "{", "not valid JSON" },
        { "[1]", "expected a JSON object" },
        { model(R"("cols": 0, "rows": 1)", R"("widths": [], "heights": [2])", "[[]]"),
            "cols: expected a whole number" },
        { model(R"("cols": 1, "rows": 101)", R"("widths": [1], "heights": [])", "[]"),
            "rows: expected a whole number" },
        { model(R"("cols": 1.5, "rows": 1)", R"("widths": [1], "heights": [2])", "[" + row + "]"),
            "cols: expected" },
        { model(R"("cols": 1, "rows": 1)", R"("widths": [1, 2], "heights": [2])", "[" + row + "]"),
            "widths: expected a list of 1" },
        { model(R"("cols": 1, "rows": 1)", R"("widths": [-1], "heights": [2])", "[" + row + "]"),
            "widths[0]: expected a size" },
        { model(R"("cols": 1, "rows": 1)", R"("widths": [1], "heights": ["2"])", "[" + row + "]"),
            "heights[0]: expected a size" },
        { model(R"("cols": 1, "rows": 1)", R"("widths": [1], "heights": [2])", "[[]]"),
            "cells[0]: expected a list of 1" },
        { model(R"("cols": 1, "rows": 1)", R"("widths": [1], "heights": [2])", "[[1]]"),
            "cells[0][0]: expected an object" },
        { QByteArray(good).replace(R"("halign": 1)", R"("halign": 3)"),
            "cells[0][0].halign: expected 0, 1 or 2" },
        { QByteArray(good).replace(R"("top": true)", R"("top": 1)"),
            "cells[0][0].top: expected true or false" },
        { QByteArray(good).replace(R"("text": "")", R"("txt": "")"), "cells[0][0].text: expected a string" },
    };
    QString why;
    // If the base failed, every case would fail as well and prove nothing.
    ASSERT_TRUE(TableModelFromJson(good, why).has_value()) << why.toStdString();
    for (const auto &c : cases) {
        // The same why is reused by every case, so it is cleared to keep an earlier message from
        // satisfying startsWith.
        why.clear();
        EXPECT_EQ(TableModelFromJson(c.json, why), std::nullopt) << c.json.toStdString();
        EXPECT_TRUE(why.startsWith(QLatin1String(c.why))) << why.toStdString();
    }
}

} // namespace
