/*
 * Wraps the SyncTeX parser for one PDF. open() stores the PDF's folder, path and data-file time,
 * then hands the PDF's absolute path to the parser, which reads the data in full. The parser
 * handle lives in the private Scanner and is freed when scanner_ is reset or the index is
 * destroyed. forward() and inverse() each run one parser query and then walk its results. Recorded
 * source names are resolved against the PDF's folder, so sources(), forward() and inverse() spell
 * a file the same way, and isCurrent() compares the stored time with a fresh dataStamp().
 */
#include "pdf/SyncTeXIndex.h"

#include <QDir>
#include <QFileInfo>

#include <synctex_parser.h>

// Owns the parser handle; its destructor frees it only when set, so resetting the unique_ptr in
// close() or destroying the index releases it exactly once.
struct SyncTeXIndex::Scanner {
    synctex_scanner_p p = nullptr;
    ~Scanner()
    {
        if (p)
            synctex_scanner_free(p);
    }
};

SyncTeXIndex::SyncTeXIndex() = default;
SyncTeXIndex::~SyncTeXIndex() = default;

QDateTime SyncTeXIndex::dataStamp(const QString &pdfPath)
{
    const QFileInfo pdf(pdfPath);
    const QString base = pdf.absolutePath() + QLatin1Char('/') + pdf.completeBaseName();
    // ".synctex.gz" is tried first, so when both files exist the compressed one's time counts;
    // with neither, the default QDateTime returned is invalid.
    for (const char *extension : { ".synctex.gz", ".synctex" }) {
        const QFileInfo data(base + QLatin1String(extension));
        if (data.exists())
            return data.lastModified();
    }
    return {};
}

bool SyncTeXIndex::isCurrent() const
{
    // Two invalid times compare equal, so an index whose PDF had no data stays current until a
    // data file appears.
    return dataStamp(pdf_) == stamp_;
}

bool SyncTeXIndex::open(const QString &pdfPath)
{
    // Closing first means a failed open leaves no scanner from an earlier PDF; folder_, pdf_ and
    // stamp_ are set even when the parse then fails.
    close();
    const QFileInfo info(pdfPath);
    folder_ = info.absolutePath();
    pdf_ = pdfPath;
    // The time is taken before parsing, so data rewritten while the parser reads make isCurrent()
    // false afterwards.
    stamp_ = dataStamp(pdfPath);
    const QByteArray output = QFile::encodeName(info.absoluteFilePath());
    // parse = 1: the whole file is read now, so the look-ups are quick.
    synctex_scanner_p p = synctex_scanner_new_with_output_file(output.constData(), nullptr, 1);
    if (!p)
        return false;
    scanner_ = std::make_unique<Scanner>();
    scanner_->p = p;
    return true;
}

bool SyncTeXIndex::isOpen() const
{
    return scanner_ != nullptr;
}

void SyncTeXIndex::close()
{
    scanner_.reset();
}

QString SyncTeXIndex::absoluteSource(const char *recorded) const
{
    if (!recorded)
        return {};
    // Relative names are taken from the PDF's folder and cleanPath drops "./" steps, e.g.
    // "./chapter.tex" recorded for /doc/paper.pdf gives /doc/chapter.tex.
    const QString name = QFile::decodeName(recorded);
    return QDir::cleanPath(QDir(folder_).absoluteFilePath(name));
}

QStringList SyncTeXIndex::sources() const
{
    QStringList result;
    if (!scanner_)
        return result;
    // The run's inputs form a sibling list of nodes; each node's tag looks up the name as
    // recorded.
    for (synctex_node_p input = synctex_scanner_input(scanner_->p); input; input = synctex_node_sibling(input))
        result.append(absoluteSource(synctex_scanner_get_name(scanner_->p, synctex_node_tag(input))));
    return result;
}

QByteArray SyncTeXIndex::recordedName(const QString &sourceFile) const
{
    // TeX records the names as it was given them ("./chapter.tex",
    // "chapter", an absolute path); the one naming the same file counts.
    const QString wanted = QDir::cleanPath(QFileInfo(sourceFile).absoluteFilePath());
    // Requires an open scanner; forward() checks that before calling.
    for (synctex_node_p input = synctex_scanner_input(scanner_->p); input; input = synctex_node_sibling(input)) {
        const char *name = synctex_scanner_get_name(scanner_->p, synctex_node_tag(input));
        if (!name)
            continue;
        const QString absolute = absoluteSource(name);
        // The second test matches a name recorded without extension: "chapter" resolves to
        // /doc/chapter, and with ".tex" added equals /doc/chapter.tex. The raw recorded bytes are
        // returned because the parser's query wants the name as it was recorded.
        if (absolute == wanted || absolute + QStringLiteral(".tex") == wanted)
            return QByteArray(name);
    }
    return {};
}

SyncTeXIndex::Place SyncTeXIndex::forward(const QString &sourceFile, int line, int column) const
{
    Place place;
    if (!scanner_ || line < 1)
        return place;
    const QByteArray name = recordedName(sourceFile);
    if (name.isEmpty())
        return place;
    // A result count of zero or less means the line left nothing, and page stays -1.
    if (synctex_display_query(scanner_->p, name.constData(), line, column, -1) <= 0)
        return place;
    while (synctex_node_p node = synctex_scanner_next_result(scanner_->p)) {
        // The parser counts pages from 1, the index from 0.
        const int page = synctex_node_page(node) - 1;
        // The first result fixes the page; later results on other pages are skipped, so all boxes
        // lie on that one page.
        if (place.page < 0)
            place.page = page;
        if (page != place.page)
            continue;
        const float h = synctex_node_box_visible_h(node);
        const float v = synctex_node_box_visible_v(node);
        const float width = synctex_node_box_visible_width(node);
        const float height = synctex_node_box_visible_height(node);
        const float depth = synctex_node_box_visible_depth(node);
        // SyncTeX's v is the baseline, with height above it and depth below: v 700, height 10,
        // depth 3 give top 690 and height 13; normalized() turns negative sizes positive.
        place.boxes.append(QRectF(h, v - height, width, height + depth).normalized());
    }
    return place;
}

SyncTeXIndex::Source SyncTeXIndex::inverse(int page, QPointF point) const
{
    Source source;
    if (!scanner_ || page < 0)
        return source;
    // The page goes to the parser 1-based again.
    if (synctex_edit_query(scanner_->p, page + 1, float(point.x()), float(point.y())) <= 0)
        return source;
    // Only the first result of the query is used.
    if (synctex_node_p node = synctex_scanner_next_result(scanner_->p)) {
        source.file = absoluteSource(synctex_scanner_get_name(scanner_->p, synctex_node_tag(node)));
        source.line = synctex_node_line(node);
        // A tag with no recorded name gives an empty file, and the line is then set back to -1 so
        // callers see "nothing there".
        if (source.file.isEmpty())
            source.line = -1;
    }
    return source;
}
