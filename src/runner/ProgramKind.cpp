/*
 * Decides whether a program file is a windowed one by reading the shared libraries its ELF image
 * needs and matching their names against display libraries. ElfImage wraps the bytes with
 * bounds-checked reads in the image's own width and byte order. ElfNeededLibraries walks the
 * program headers to find the load segments and the first dynamic segment, then collects the
 * needed-name offsets and the string table's address from the dynamic entries. It turns that
 * address into a file offset through a load segment and reads each name, giving an empty list on
 * any unreadable field. IsWindowedProgram maps the file, runs that walk and unmaps it before
 * matching.
 */
#include "runner/ProgramKind.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

constexpr quint32 PtLoad = 1;
constexpr quint32 PtDynamic = 2;
constexpr quint64 DtNull = 0;
constexpr quint64 DtNeeded = 1;
constexpr quint64 DtStrTab = 5;
constexpr quint64 DtStrSz = 10;

// Bounds-checked reads of the image's fields in its own byte order and width.
class ElfImage {
public:
    explicit ElfImage(QByteArrayView image) : data_(image)
    {
        // 52 bytes holds a 32-bit header; the larger 64-bit header is checked below once the class
        // is known.
        if (image.size() < 52
            || !image.startsWith("\x7f"
                                 "ELF"))
            return;
        const char elfClass = image[4];
        const char encoding = image[5];
        // An unknown class or byte order leaves valid_ false, so every later lookup is refused.
        if ((elfClass != 1 && elfClass != 2) || (encoding != 1 && encoding != 2))
            return;
        wide_ = elfClass == 2;
        bigEndian_ = encoding == 2;
        valid_ = !wide_ || image.size() >= 64;
    }

    bool valid() const { return valid_; }
    // Whether [offset, offset + length) lies inside the image.
    bool fits(quint64 offset, quint64 length) const
    {
        // Compared by subtraction so that offset + length cannot overflow.
        return offset <= quint64(data_.size()) && length <= quint64(data_.size()) - offset;
    }
    bool wide() const { return wide_; }

    std::optional<quint64> read(quint64 offset, int bytes) const
    {
        if (offset > quint64(data_.size()) || quint64(data_.size()) - offset < quint64(bytes))
            return std::nullopt;
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            // Little-endian images are read from their last byte, so the most significant byte is
            // always shifted in first: bytes 01 02 give 0x0201.
            const quint64 byte = quint8(data_[qsizetype(offset) + (bigEndian_ ? i : bytes - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }
    // A field that is 4 bytes in 32-bit files and 8 in 64-bit ones.
    std::optional<quint64> word(quint64 offset) const { return read(offset, wide_ ? 8 : 4); }

    // The zero-terminated text at offset within [start, start + size).
    std::optional<QString> text(quint64 start, quint64 size, quint64 offset) const
    {
        // The offset must fall inside the table, the table inside the image, and the name must end
        // with a zero inside the table.
        if (offset >= size || !fits(start, size))
            return std::nullopt;
        const QByteArrayView table = data_.sliced(qsizetype(start), qsizetype(size));
        const qsizetype end = table.indexOf('\0', qsizetype(offset));
        if (end < 0)
            return std::nullopt;
        return QString::fromUtf8(table.sliced(qsizetype(offset), end - qsizetype(offset)));
    }

private:
    QByteArrayView data_;
    bool valid_ = false;
    bool wide_ = false;
    bool bigEndian_ = false;
};

struct Segment {
    quint32 type = 0;
    quint64 offset = 0, vaddr = 0, filesz = 0;
};

std::optional<Segment> segment(const ElfImage &elf, quint64 header)
{
    Segment s;
    const auto type = elf.read(header, 4);
    const auto offset = elf.wide() ? elf.read(header + 8, 8) : elf.read(header + 4, 4);
    const auto vaddr = elf.wide() ? elf.read(header + 16, 8) : elf.read(header + 8, 4);
    const auto filesz = elf.wide() ? elf.read(header + 32, 8) : elf.read(header + 16, 4);
    if (!type || !offset || !vaddr || !filesz)
        return std::nullopt;
    return Segment { quint32(*type), *offset, *vaddr, *filesz };
}

} // namespace

QStringList ElfNeededLibraries(QByteArrayView image)
{
    const ElfImage elf(image);
    if (!elf.valid())
        return {};
    const auto phoff = elf.word(elf.wide() ? 32 : 28);
    const auto phentsize = elf.read(elf.wide() ? 54 : 42, 2);
    const auto phnum = elf.read(elf.wide() ? 56 : 44, 2);
    // Both counts are 16-bit, so their product cannot overflow; a short entry size is refused so
    // each header's fields stay within its own entry.
    if (!phoff || !phentsize || !phnum || *phentsize < (elf.wide() ? 56u : 32u)
        || !elf.fits(*phoff, *phnum * *phentsize))
        return {};

    QList<Segment> loads;
    std::optional<Segment> dynamic;
    // One unreadable header discards the whole result.
    for (quint64 i = 0; i < *phnum; ++i) {
        const auto s = segment(elf, *phoff + i * *phentsize);
        if (!s)
            return {};
        if (s->type == PtLoad)
            loads.append(*s);
        else if (s->type == PtDynamic && !dynamic)
            dynamic = s;
    }
    if (!dynamic || !elf.fits(dynamic->offset, dynamic->filesz))
        return {};

    // The dynamic entries name the string table by its address in memory.
    QList<quint64> needed;
    std::optional<quint64> strtab, strsz;
    const quint64 entrySize = elf.wide() ? 16 : 8;
    // Each entry is a tag word followed by a value word; the walk stops at the null tag or the
    // segment's end.
    for (quint64 at = 0; at + entrySize <= dynamic->filesz; at += entrySize) {
        const auto tag = elf.word(dynamic->offset + at);
        const auto value = elf.word(dynamic->offset + at + entrySize / 2);
        if (!tag || !value)
            return {};
        if (*tag == DtNull)
            break;
        if (*tag == DtNeeded)
            needed.append(*value);
        else if (*tag == DtStrTab)
            strtab = *value;
        else if (*tag == DtStrSz)
            strsz = *value;
    }
    if (!strtab || !strsz)
        return {};
    std::optional<quint64> tableOffset;
    // The string table's address is translated through the load segment that holds it: with vaddr
    // 0x400000, offset 0 and strtab 0x400300 the table starts at file offset 0x300.
    for (const Segment &load : loads)
        if (*strtab >= load.vaddr && *strtab - load.vaddr < load.filesz
            && elf.fits(load.offset, *strtab - load.vaddr)) {
            tableOffset = *strtab - load.vaddr + load.offset;
            break;
        }
    if (!tableOffset)
        return {};

    QStringList names;
    for (const quint64 offset : needed) {
        // Any name that cannot be read empties the whole list.
        const auto name = elf.text(*tableOffset, *strsz, offset);
        if (!name)
            return {};
        names.append(*name);
    }
    return names;
}

bool IsDisplayLibrary(const QString &soname)
{
    // Matches sonames with or without a version suffix, such as libX11.so.6 or libQt6Gui.so.6.
    static const QRegularExpression display(
        QStringLiteral(R"(^lib(X11|xcb|wayland-client|gtk[^/]*|Qt\d*Gui)\.so(\..*)?$)"));
    return display.match(soname).hasMatch();
}

bool IsWindowedProgram(const QString &programFile)
{
    // The canonical path is empty when the file does not exist, which gives false.
    QFile file(QFileInfo(programFile).canonicalFilePath());
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // An empty file is not mapped and counts as not windowed.
    const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped)
        return false;
    const QStringList libraries
        = ElfNeededLibraries(QByteArrayView(reinterpret_cast<const char *>(mapped), qsizetype(size)));
    file.unmap(const_cast<uchar *>(mapped));
    return std::any_of(libraries.cbegin(), libraries.cend(), IsDisplayLibrary);
}
