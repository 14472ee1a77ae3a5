// TextStream: reading, writing and appending text files.
#include "vbscript/stdlib/FileSystem.h"

#include "vbscript/stdlib/BuiltinSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vbs {

namespace {

// Script error numbers passed to throwError. requireMode raises ErrBadFileNameOrNumber on a closed
// stream and ErrBadFileMode on a call of the wrong direction. Each reading member raises
// ErrPastEnd once m_pos reaches the end of the text.
constexpr int ErrBadFileNameOrNumber = 52;
constexpr int ErrFileNotFound = 53;
constexpr int ErrBadFileMode = 54;
constexpr int ErrPastEnd = 62;
constexpr int ErrPermissionDenied = 70;
constexpr int ErrPathNotFound = 76;

// WriteLine ends lines as the platform does, like vbNewLine.
#ifdef Q_OS_WIN
const QLatin1StringView lineEnd("\r\n");
#else
const QLatin1StringView lineEnd("\n");
#endif

// Both bounds are inclusive, so checkArgs(args, 0, 1) accepts no argument or one, which lets
// WriteLine be called bare; any other count raises ErrWrongArgCount.
void checkArgs(const std::vector<Variant> &args, std::size_t min, std::size_t max)
{
    if (args.size() < min || args.size() > max)
        throwError(ErrWrongArgCount);
}

// Text files are UTF-8 when their bytes are valid UTF-8, else Latin-1;
// with a UTF-16 byte-order mark (or as Unicode) UTF-16.
QString decode(const QByteArray &bytes, bool unicode)
{
    // An explicit Unicode request wins over any mark. The FF FE mark is stripped only when
    // present, so a Unicode file without one decodes from its first byte. Example: bytes FF FE 41
    // 00 give "A".
    if (unicode || bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return decoder(bytes.startsWith("\xFF\xFE") ? bytes.mid(2) : bytes);
    }
    // The UTF-8 mark is dropped before the validity test so it never becomes a leading character;
    // the same stripped body is reused for the Latin-1 fallback.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    // One invalid sequence anywhere in the buffer sends the whole file to Latin-1, which maps each
    // byte to one character and cannot fail.
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

// Non-Unicode output is always UTF-8 without a mark, which decode reads back as UTF-8. Only close
// in Write mode asks for the mark; Append writes it once when the file is new, then encodes each
// chunk without it.
QByteArray encode(const QString &text, bool unicode, bool withBom)
{
    if (!unicode)
        return text.toUtf8();
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    QByteArray bytes = encoder(text);
    return withBom ? QByteArray("\xFF\xFE") + bytes : bytes;
}

// The length of the line break at text[i], or 0.
qsizetype breakAt(const QString &text, qsizetype i)
{
    // At i == size this returns 0, which stops the scanning loops at the end of the text. CR
    // followed by LF is one break of two characters; a lone CR or LF is a break of one.
    if (i >= text.size())
        return 0;
    if (text[i] == QLatin1Char('\r'))
        return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
    return text[i] == QLatin1Char('\n') ? 1 : 0;
}

} // namespace

TextStream::TextStream(const QString &path, Mode mode, bool unicode)
    : m_path(path), m_mode(mode), m_unicode(unicode)
{
    // These checks apply to every mode before anything is opened: a missing parent folder gives
    // ErrPathNotFound and a directory gives ErrPermissionDenied.
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throwError(ErrPathNotFound);
    if (info.isDir())
        throwError(ErrPermissionDenied);
    // Writing replaces the file by a rename, which would put a regular file
    // in place of a pipe or a device (and appending to a pipe would wait for
    // a reader): only regular files are written.
    if (mode != Mode::Read && info.exists() && !info.isFile())
        throwError(ErrPermissionDenied);
    if (mode == Mode::Read) {
        QFile file(path);
        // When an open fails, an existing file means the stream has no access to it; a missing
        // file means not found.
        if (!file.open(QIODevice::ReadOnly))
            throwError(info.exists() ? ErrPermissionDenied : ErrFileNotFound);
        // The whole file is decoded into m_text at once, and later reads only move m_pos over it,
        // so changes made to the file afterwards are not seen.
        m_text = decode(file.readAll(), unicode);
        return;
    }
    if (mode == Mode::Append) {
        // An existing empty file counts as new, so a Unicode append to it still starts with the
        // mark, while a non-empty file never gets a second one.
        const bool isNew = !info.exists() || info.size() == 0;
        m_appendFile = std::make_unique<QFile>(path);
        if (!m_appendFile->open(QIODevice::WriteOnly | QIODevice::Append))
            throwError(ErrPermissionDenied);
        if (isNew && unicode)
            m_appendFile->write("\xFF\xFE");
        return;
    }
    // Writing: the file appears at once, as in VBScript, but its content is
    // replaced only when the stream is closed.
    if (info.exists()) {
        // An existing file is only tested for writability here, so its old content survives until
        // close.
        if (!info.isWritable())
            throwError(ErrPermissionDenied);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throwError(ErrPermissionDenied);
    }
}

TextStream::~TextStream()
{
    // A stream let go without Close still saves what was written.
    try {
        // A destructor must not throw, so a save that fails at this point raises nothing.
        close();
    } catch (const ScriptError &) {
    }
}

void TextStream::requireMode(bool reading) const
{
    // The closed test comes first, so a closed stream reports ErrBadFileNameOrNumber whatever the
    // mode of the call.
    if (m_closed)
        throwError(ErrBadFileNameOrNumber);
    if (reading != (m_mode == Mode::Read))
        throwError(ErrBadFileMode);
}

void TextStream::write(const QString &text)
{
    requireMode(false);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = breakAt(text, i);
        if (n) {
            ++m_line;
            m_column = 1;
            i += n;
        } else {
            ++m_column;
            ++i;
        }
    }
    // Append mode writes at once, and a short write counts as denied; Write mode only buffers into
    // m_text until close.
    if (m_appendFile) {
        const QByteArray bytes = encode(text, m_unicode, false);
        if (m_appendFile->write(bytes) != bytes.size())
            throwError(ErrPermissionDenied);
    } else {
        m_text += text;
    }
}

QString TextStream::readLine()
{
    // The scan stops at the next break or at the end. The break is left out of the line but
    // skipped: "a\r\nb" from m_pos 0 returns "a" and leaves m_pos at 3.
    qsizetype end = m_pos;
    while (end < m_text.size() && !breakAt(m_text, end))
        ++end;
    QString line = m_text.mid(m_pos, end - m_pos);
    m_pos = end + breakAt(m_text, end);
    ++m_line;
    m_column = 1;
    return line;
}

void TextStream::close()
{
    if (m_closed)
        return;
    // Marking the stream closed before saving means a failed save still leaves it closed, so the
    // destructor does not try again.
    m_closed = true;
    if (m_mode == Mode::Write) {
        // QSaveFile writes to a temporary file and renames it on commit, so the old content stays
        // unless every step succeeds.
        QSaveFile file(m_path);
        const QByteArray bytes = encode(m_text, m_unicode, true);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throwError(ErrPermissionDenied);
    } else if (m_appendFile) {
        const bool ok = m_appendFile->flush();
        // Resetting the pointer closes the file whether or not the flush succeeded.
        m_appendFile.reset();
        if (!ok)
            throwError(ErrPermissionDenied);
    }
    m_text.clear();
}

Variant TextStream::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    // Assigning to any member raises ErrNoSuchMember.
    if (kind == InvokeKind::Let || kind == InvokeKind::Set)
        throwError(ErrNoSuchMember);
    const auto is = [&name](const char *member) { return sameName(name, QLatin1StringView(member)); };
    if (is("ReadLine")) {
        checkArgs(args, 0, 0);
        requireMode(true);
        if (m_pos >= m_text.size())
            throwError(ErrPastEnd);
        return Variant(readLine());
    }
    if (is("Read")) {
        checkArgs(args, 1, 1);
        const std::int32_t n = args[0].toLong();
        requireMode(true);
        if (n < 0)
            throwError(ErrInvalidCall);
        if (m_pos >= m_text.size())
            throwError(ErrPastEnd);
        // mid clips at the end, so a count larger than what remains returns the rest. Only LF
        // advances Line here, so CRLF counts once.
        const QString part = m_text.mid(m_pos, n);
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (part[i] == QLatin1Char('\n')) {
                ++m_line;
                m_column = 1;
            } else {
                ++m_column;
            }
        }
        m_pos += part.size();
        return Variant(part);
    }
    if (is("ReadAll")) {
        checkArgs(args, 0, 0);
        requireMode(true);
        if (m_pos >= m_text.size())
            throwError(ErrPastEnd);
        const QString rest = m_text.mid(m_pos);
        m_line += int(rest.count(QLatin1Char('\n')));
        m_pos = m_text.size();
        return Variant(rest);
    }
    if (is("SkipLine")) {
        checkArgs(args, 0, 0);
        requireMode(true);
        if (m_pos >= m_text.size())
            throwError(ErrPastEnd);
        readLine();
        return Variant();
    }
    if (is("Skip")) {
        checkArgs(args, 1, 1);
        const std::int32_t n = args[0].toLong();
        requireMode(true);
        if (n < 0)
            throwError(ErrInvalidCall);
        // Skip advances through Read, so Line and Column follow the skipped text. At the end it
        // does nothing, where Read would raise ErrPastEnd.
        std::vector<Variant> count { Variant::fromLong(n) };
        if (m_pos < m_text.size())
            invoke(QStringLiteral("Read"), count, InvokeKind::Method);
        return Variant();
    }
    if (is("AtEndOfStream")) {
        checkArgs(args, 0, 0);
        requireMode(true);
        return Variant::fromBool(m_pos >= m_text.size());
    }
    if (is("AtEndOfLine")) {
        checkArgs(args, 0, 0);
        requireMode(true);
        // This is true at the end of the text or when m_pos sits on a CR or an LF.
        return Variant::fromBool(m_pos >= m_text.size() || breakAt(m_text, m_pos) > 0);
    }
    if (is("Line") || is("Column")) {
        checkArgs(args, 0, 0);
        // Line and Column answer in any mode, but not after Close.
        if (m_closed)
            throwError(ErrBadFileNameOrNumber);
        return Variant::fromLong(is("Line") ? m_line : m_column);
    }
    if (is("Write")) {
        checkArgs(args, 1, 1);
        write(args[0].toString());
        return Variant();
    }
    if (is("WriteLine")) {
        checkArgs(args, 0, 1);
        write((hasArg(args, 0) ? args[0].toString() : QString()) + lineEnd);
        return Variant();
    }
    if (is("WriteBlankLines")) {
        checkArgs(args, 1, 1);
        const std::int32_t n = args[0].toLong();
        if (n < 0)
            throwError(ErrInvalidCall);
        // The length is checked before the string is built. Example: n = 3 with a two-character
        // lineEnd gives 6 characters.
        checkBuiltLength(std::int64_t(n) * lineEnd.size());
        write(QString(lineEnd).repeated(n));
        return Variant();
    }
    if (is("Close")) {
        checkArgs(args, 0, 0);
        close();
        return Variant();
    }
    throwError(ErrNoSuchMember);
}

} // namespace vbs
