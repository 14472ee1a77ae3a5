/*
 * Checks spelling with Hunspell for one language at a time. Each word is converted to the
 * dictionary's byte encoding and back. Around it sit an ignore set, a list of user words kept in a
 * file, and a cache of answers. isCorrect decodes the word's TeX, asks the user words and then
 * Hunspell, and caches the answer under the word as written. Loading, unloading, ignoring and
 * changing the user words all pass through changed, which empties the cache and advances a
 * generation counter.
 */
#include "editor/SpellChecker.h"

#include "editor/SpellParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

#include <algorithm>

namespace {

// Hunspell's spellings of encodings that Qt knows by another name.
QString qtEncodingName(const QString &declared)
{
    // Compared trimmed and upper-cased; a name not listed here is returned upper-cased for
    // QStringEncoder to judge.
    const QString upper = declared.trimmed().toUpper();
    if (upper.isEmpty())
        return QStringLiteral("ISO-8859-1"); // Hunspell's own default
    if (upper == QLatin1String("MICROSOFT-CP1251"))
        return QStringLiteral("windows-1251");
    if (upper == QLatin1String("ISCII-DEVANAGARI"))
        return QStringLiteral("ISCII");
    return upper;
}

} // namespace

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::dictionaryFolders()
{
    QStringList folders;
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &folder : data)
        folders.append(folder + QStringLiteral("/hunspell"));
    // The system folder is added last, so the standard locations come first in load's search.
    if (!folders.contains(QStringLiteral("/usr/share/hunspell")))
        folders.append(QStringLiteral("/usr/share/hunspell"));
    return folders;
}

QStringList SpellChecker::installedLanguages(const QStringList &folders)
{
    QStringList languages;
    for (const QString &folder : folders) {
        const QStringList dics = QDir(folder).entryList({ QStringLiteral("*.dic") }, QDir::Files | QDir::Readable);
        for (const QString &dic : dics) {
            // A name that is already listed comes from an earlier folder and counts once.
            const QString language = QFileInfo(dic).completeBaseName();
            // Hyphenation patterns (hyph_*) share the folder on some systems.
            if (language.startsWith(QLatin1String("hyph_")) || languages.contains(language))
                continue;
            // A .dic without its .aff beside it is not listed.
            if (QFileInfo::exists(folder + QLatin1Char('/') + language + QStringLiteral(".aff")))
                languages.append(language);
        }
    }
    languages.sort();
    return languages;
}

QString SpellChecker::defaultLanguage(const QStringList &installed, const QString &localeName)
{
    if (installed.isEmpty())
        return {};
    // An exact locale match wins, then any language with the same language prefix, then en_US,
    // then the first installed one.
    const QString locale = localeName.section(QLatin1Char('.'), 0, 0); // "de_DE.UTF-8"
    if (installed.contains(locale))
        return locale;
    const QString prefix = locale.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    // An empty locale gives the prefix "_" (size 1), so it and the C and POSIX locales skip the
    // prefix step.
    if (prefix.size() > 1 && locale != QLatin1String("C") && locale != QLatin1String("POSIX")) {
        for (const QString &language : installed)
            if (language.startsWith(prefix))
                return language;
    }
    if (installed.contains(QStringLiteral("en_US")))
        return QStringLiteral("en_US");
    return installed.first();
}

bool SpellChecker::load(const QString &language, QString *error, const QStringList &folders)
{
    // The old dictionary goes first, so after a failed load none is loaded and isCorrect accepts
    // every word.
    unload();
    // The first folder holding both files wins.
    for (const QString &folder : folders) {
        const QString aff = folder + QLatin1Char('/') + language + QStringLiteral(".aff");
        const QString dic = folder + QLatin1Char('/') + language + QStringLiteral(".dic");
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
            continue;
        hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        encoding_ = qtEncodingName(QString::fromStdString(hunspell_->get_dict_encoding()));
        // A dictionary whose encoding Qt cannot convert is refused, since no word could be passed
        // to it.
        if (!QStringEncoder(encoding_.toLatin1().constData()).isValid()) {
            hunspell_.reset();
            if (error)
                *error = QObject::tr("The dictionary \"%1\" uses the encoding %2, which this program cannot write.")
                             .arg(dic, encoding_);
            return false;
        }
        language_ = language;
        return true;
    }
    // Reached only when no folder held both files; an empty language name gets the message for
    // having no dictionary at all.
    if (error) {
        *error = language.isEmpty()
            ? QObject::tr("No spelling dictionary is installed. Install one, for example with "
                          "\"apt-get install hunspell-en-us\", and choose it in the spelling options.")
            : QObject::tr("The spelling dictionary \"%1\" is not installed (looked for %1.aff and %1.dic in %2). "
                          "Install it, for example with \"apt-get install hunspell-en-us\", or choose another "
                          "language in the spelling options.")
                  .arg(language, folders.join(QStringLiteral(", ")));
    }
    return false;
}

void SpellChecker::unload()
{
    hunspell_.reset();
    language_.clear();
    changed();
}

QByteArray SpellChecker::encode(const QString &word, bool *ok) const
{
    // The common encodings without a converter per word.
    if (encoding_ == QLatin1String("UTF-8")) {
        *ok = true;
        return word.toUtf8();
    }
    // Latin-1 is checked by code point, because toLatin1 turns a character above 255 into '?' and
    // would check a different word: "ł" (U+0142) gives ok = false.
    if (encoding_ == QLatin1String("ISO8859-1") || encoding_ == QLatin1String("ISO-8859-1")) {
        *ok = std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() < 256; });
        return word.toLatin1();
    }
    // Any other encoding gets a new encoder per word; hasError shows that a character had no byte.
    QStringEncoder encoder(encoding_.toLatin1().constData());
    QByteArray bytes = encoder.encode(word);
    *ok = !encoder.hasError();
    return bytes;
}

QString SpellChecker::decode(const std::string &bytes) const
{
    if (encoding_ == QLatin1String("UTF-8"))
        return QString::fromStdString(bytes);
    // Suggestions come back in the dictionary's encoding and are converted back the same way.
    QStringDecoder decoder(encoding_.toLatin1().constData());
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool SpellChecker::spell(const QString &word) const
{
    bool ok = false;
    const QByteArray bytes = encode(word, &ok);
    // A letter the dictionary's encoding lacks cannot be in it.
    return ok && hunspell_->spell(bytes.toStdString());
}

bool SpellChecker::isCorrect(const QString &word)
{
    // With no dictionary, or for an ignored word, the answer is correct, and no cache entry is
    // made.
    if (!hunspell_ || ignored_.contains(word))
        return true;
    // The cache is keyed by the word as it stands in the text, TeX included, and changed() clears
    // it.
    const auto known = answers_.constFind(word);
    if (known != answers_.cend())
        return *known;
    // The user words and Hunspell both see the word after SpellWords::decodeTeX.
    const QString plain = SpellWords::decodeTeX(word);
    bool correct = userWords_.contains(plain) || spell(plain);
    // A leading apostrophe and a possessive "'s" are no part of the word.
    if (!correct && plain.size() > 1) {
        // "John's" is tried as "John", and "'tis" as "tis"; a leading apostrophe is removed before
        // the "'s" test.
        QString bare = plain;
        if (bare.startsWith(QLatin1Char('\'')))
            bare.remove(0, 1);
        if (bare.endsWith(QLatin1String("'s")) && bare.size() > 2)
            bare.chop(2);
        if (bare != plain && !bare.isEmpty())
            correct = userWords_.contains(bare) || spell(bare);
    }
    // Failures are cached as well, so a word that recurs is looked up only once.
    answers_.insert(word, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString &word)
{
    if (!hunspell_)
        return {};
    bool ok = false;
    const QByteArray bytes = encode(SpellWords::decodeTeX(word), &ok);
    if (!ok)
        return {};
    QStringList result;
    // Hunspell's suggestions, in its order, converted back from the dictionary's encoding.
    for (const std::string &suggestion : hunspell_->suggest(bytes.toStdString()))
        result.append(decode(suggestion));
    return result;
}

void SpellChecker::ignoreAll(const QString &word)
{
    // Ignored in its written form, TeX included, while the user words hold the decoded form.
    ignored_.insert(word);
    changed();
}

void SpellChecker::setUserDictionary(const QString &path)
{
    userPath_ = path;
    userOrder_.clear();
    userWords_.clear();
    QFile file(path);
    // A missing or unreadable file leaves the list empty but keeps the path, so the first word
    // added creates the file.
    if (file.open(QIODevice::ReadOnly)) {
        // One word per line in UTF-8; blank lines and repeats are dropped, and each word keeps its
        // first place.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            line = line.trimmed();
            if (!line.isEmpty() && !userWords_.contains(line)) {
                userWords_.insert(line);
                userOrder_.append(line);
            }
        }
    }
    changed();
}

QStringList SpellChecker::userWords() const
{
    return userOrder_;
}

bool SpellChecker::writeUserWords(QString *error) const
{
    // With no path the words live only in memory, and that counts as written.
    if (userPath_.isEmpty())
        return true;
    // The folder is made first; QSaveFile replaces the old file only on commit, so a failed write
    // leaves the previous list.
    QDir().mkpath(QFileInfo(userPath_).absolutePath());
    QSaveFile file(userPath_);
    QByteArray bytes;
    for (const QString &word : userOrder_)
        bytes += word.toUtf8() + '\n';
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QObject::tr("Cannot write the user dictionary \"%1\": %2").arg(userPath_, file.errorString());
    return false;
}

bool SpellChecker::addToUserDictionary(const QString &word, QString *error)
{
    const QString plain = SpellWords::decodeTeX(word);
    // An empty word, or one already listed, causes neither a change nor a write.
    if (plain.isEmpty() || userWords_.contains(plain))
        return true;
    // The word is known from here on even when the write below fails; only the error reports that
    // failure.
    userWords_.insert(plain);
    userOrder_.append(plain);
    changed();
    return writeUserWords(error);
}

bool SpellChecker::removeFromUserDictionary(const QString &word, QString *error)
{
    // The word is taken as given, not TeX-decoded, so it must match an entry of userWords().
    if (!userWords_.remove(word))
        return true;
    userOrder_.removeAll(word);
    changed();
    return writeUserWords(error);
}

void SpellChecker::changed()
{
    // Every cached answer may now be out of date; the counter advances with each such change.
    answers_.clear();
    ++generation_;
}
