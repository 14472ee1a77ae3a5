#pragma once

#include <QByteArray>
#include <QString>

// Turns a program's output into text as it arrives in pieces: each piece
// is read as UTF-8 when it is valid UTF-8, else as Latin-1 (TeX prints
// either, depending on the input). A character split between two pieces is
// held back until its rest arrives. Zero bytes are dropped.
class OutputDecoder {
public:
    QString decode(QByteArrayView bytes);
    // Whatever is still held back, as Latin-1; call when the output ends.
    QString flush();

private:
    QByteArray pending_;
};
