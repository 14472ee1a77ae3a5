#include "runner/OutputDecoder.h"

#include <QStringDecoder>

namespace {

// The length of an incomplete UTF-8 sequence at the end of bytes, 0 when
// the end is complete (or is no UTF-8 at all, which decoding then finds).
qsizetype incompleteTail(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = quint8(bytes.at(size - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        qsizetype length = 1;
        if ((byte & 0xE0) == 0xC0)
            length = 2;
        else if ((byte & 0xF0) == 0xE0)
            length = 3;
        else if ((byte & 0xF8) == 0xF0)
            length = 4;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

QString OutputDecoder::decode(QByteArrayView bytes)
{
    pending_.append(bytes);
    pending_.removeIf([](char c) { return c == '\0'; });
    const qsizetype keep = incompleteTail(pending_);
    const QByteArray complete = pending_.first(pending_.size() - keep);
    pending_.remove(0, complete.size());

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(complete);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: the held-back bytes were no sequence start either.
    const QString latin1 = QString::fromLatin1(complete + pending_);
    pending_.clear();
    return latin1;
}

QString OutputDecoder::flush()
{
    const QString rest = QString::fromLatin1(pending_);
    pending_.clear();
    return rest;
}
