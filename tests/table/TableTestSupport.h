/*
 * Shared helpers for the table tests. Fixtures are read from the test data folder under the source
 * directory and parsed into models. PrintTo lets GoogleTest show a TTableModel as compact JSON
 * whenever an equality check fails.
 */
#pragma once

#include "table/TableJson.h"
#include "table/TableModel.h"

#include <QFile>
#include <QJsonDocument>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Fixtures of the table tests and readable failure output for the model.

inline QByteArray readTableFixture(const QString &name)
{
    QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/table/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

inline TTableModel tableModelFixture(const QString &name)
{
    QString why;
    const std::optional<TTableModel> model = TableModelFromJson(readTableFixture(name), why);
    EXPECT_TRUE(model.has_value()) << name.toStdString() << ": " << why.toStdString();
    // An unreadable fixture is already reported above, so an empty model is returned to let the
    // test go on.
    return model.value_or(TTableModel());
}

inline void PrintTo(const TTableModel &model, std::ostream *out)
{
    *out << QJsonDocument(TableModelToJson(model)).toJson(QJsonDocument::Compact).toStdString();
}
