#pragma once

#include "table/TableModel.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The table model as JSON, the form tavrel-cli reads and writes:
//   {"cols": C, "rows": R, "widths": [ex, ...], "heights": [ex, ...],
//    "cells": [[{"text": "...", "left": b, "top": b, "right": b, "bottom": b,
//                "halign": 0|1|2, "valign": 0|1|2}, ...], ...]}
// with the cells row by row. Every key is required.

QJsonObject TableModelToJson(const TTableModel &model);

// The model a JSON document describes; nullopt with the reason in why when it
// is not valid JSON or not a model (counts outside 1 ... 100, lists of the
// wrong length, sizes that are negative or not numbers, wrong types).
std::optional<TTableModel> TableModelFromJson(const QByteArray &json, QString &why);
