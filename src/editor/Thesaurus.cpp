/*
 * Finds a MyThes index and data pair for one language and looks words up in it. load walks the
 * folders in order, trying the "_v2" name before the plain one in each, and keeps the first pair
 * whose two files both exist. It also records the file's character encoding, which lookupExact
 * uses both to encode the word and to decode the meanings MyThes returns. lookup returns nothing
 * until a load has succeeded.
 */
#include "editor/Thesaurus.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <mythes.hxx>

Thesaurus::Thesaurus() = default;
Thesaurus::~Thesaurus() = default;

QStringList Thesaurus::thesaurusFolders()
{
    QStringList folders;
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &folder : data)
        folders.append(folder + QStringLiteral("/mythes"));
    // The system folder goes last, and only when the standard locations did not already yield it,
    // so it is never searched twice.
    if (!folders.contains(QStringLiteral("/usr/share/mythes")))
        folders.append(QStringLiteral("/usr/share/mythes"));
    return folders;
}

bool Thesaurus::load(const QString &language, QString *error, const QStringList &folders)
{
    // The old thesaurus is dropped first, so a failed load leaves nothing loaded: isLoaded is
    // false and lookup returns empty.
    thes_.reset();
    language_.clear();
    for (const QString &folder : folders) {
        // For "en_US" each folder is tried for th_en_US_v2 and then th_en_US, so folder order
        // comes before name order.
        for (const QString &base : { QStringLiteral("/th_") + language + QStringLiteral("_v2"),
                 QStringLiteral("/th_") + language }) {
            const QString idx = folder + base + QStringLiteral(".idx");
            const QString dat = folder + base + QStringLiteral(".dat");
            if (!QFileInfo::exists(idx) || !QFileInfo::exists(dat))
                continue;
            thes_ = std::make_unique<MyThes>(QFile::encodeName(idx).constData(), QFile::encodeName(dat).constData());
            const char *encoding = thes_->get_th_encoding();
            // A file that names no encoding is read as UTF-8. A named one is trimmed and
            // upper-cased before Qt is asked for it.
            encoding_ = encoding ? QString::fromLatin1(encoding).trimmed().toUpper() : QStringLiteral("UTF-8");
            if (!QStringEncoder(encoding_.toLatin1().constData()).isValid())
                encoding_ = QStringLiteral("ISO-8859-1");
            language_ = language;
            return true;
        }
    }
    if (error)
        *error = QObject::tr("No thesaurus is installed for the language %1. Install one, for example with "
                             "\"apt-get install mythes-en-us\".")
                     .arg(language);
    return false;
}

QList<Thesaurus::Meaning> Thesaurus::lookupExact(const QString &word) const
{
    QStringEncoder encoder(encoding_.toLatin1().constData());
    const QByteArray bytes = encoder.encode(word);
    // A word the encoding cannot represent, or one that encodes to no bytes, is never looked up.
    if (encoder.hasError() || bytes.isEmpty())
        return {};
    mentry *entries = nullptr;
    const int count = thes_->Lookup(bytes.constData(), int(bytes.size()), &entries);
    QList<Meaning> meanings;
    QStringDecoder decoder(encoding_.toLatin1().constData());
    for (int i = 0; i < count; ++i) {
        Meaning meaning;
        // A null definition becomes an empty string.
        meaning.definition = decoder.decode(QByteArrayView(entries[i].defn ? entries[i].defn : ""));
        for (int k = 0; k < entries[i].count; ++k)
            meaning.synonyms.append(decoder.decode(QByteArrayView(entries[i].psyns[k])));
        meanings.append(meaning);
    }
    // The entries are freed only when MyThes returned some; by then every meaning holds decoded
    // copies.
    if (count > 0)
        thes_->CleanUpAfterLookup(&entries, count);
    return meanings;
}

QList<Thesaurus::Meaning> Thesaurus::lookup(const QString &word) const
{
    if (!thes_ || word.trimmed().isEmpty())
        return {};
    const QString trimmed = word.trimmed();
    QList<Meaning> meanings = lookupExact(trimmed);
    // The lower-case retry runs only when it differs, e.g. "House" then "house".
    if (meanings.isEmpty() && trimmed != trimmed.toLower())
        meanings = lookupExact(trimmed.toLower());
    return meanings;
}
