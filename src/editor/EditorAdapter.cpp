#include "editor/EditorAdapter.h"

#include "editor/EditorText.h"
#include "editor/HighlightLexer.h"
#include "editor/TypingRules.h"

// The QScintilla headers use the plain keywords "signals" and "slots",
// which the project switches off (QT_NO_KEYWORDS).
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

// Scintilla holds the text as UTF-8 and counts in bytes. The program counts
// in characters as QString does (UTF-16 code units; a line break is one,
// since the editor holds LF only). Scintilla's UTF-16 line index turns one
// into the other in O(log lines); an all-ASCII text skips even that. The
// index is built on the first conversion after a load, not during it.
//
// Two QScintilla costs that grow with the caret's distance from the start
// are kept out (each was about 100 ms per key near the end of a 20 MB
// document): its accessibility object counts every character up to the
// caret on each UI update, and its text-change notification does the same
// for every edit. So the control gets a plain accessible (editable text,
// without the text interface), and Scintilla reports only the "before
// insert/delete" notifications, which take neither path.

namespace {

constexpr int kBookmarkCount = 10; // markers 0-9 are bookmarks 0-9
constexpr int kBookmarkMask = (1 << kBookmarkCount) - 1;
constexpr int kRowColourMarker = 10;
constexpr int kRowColourIndicator = 20;
constexpr int kSpellIndicator = 21;
constexpr int kFlashIndicator = 22;
constexpr int kLineNumberMargin = 0;
constexpr int kBookmarkMargin = 1;
constexpr int kUtf16 = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;

QAccessibleInterface *plainAccessible(const QString &, QObject *object)
{
    if (object && object->isWidgetType() && object->inherits("QsciScintillaBase"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    return nullptr;
}

// Qt asks the factory installed last first, so this one has to come after
// the one that QScintilla installs when its first widget is made.
void installPlainAccessible()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(plainAccessible);
        installed = true;
    }
}

QFont editorFont()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : { QStringLiteral("Courier New"), QStringLiteral("Liberation Mono") }) {
        if (families.contains(family)) {
            QFont font(family, 10);
            font.setFixedPitch(true);
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

QString withLfOnly(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// Forwards the events the adapter reports without the header having to
// declare an event filter.
class EventHook : public QObject {
public:
    // onKey may take a key press before the control sees it (true: taken).
    EventHook(QObject *parent, std::function<void(QEvent::Type)> onEvent, std::function<bool(QKeyEvent *)> onKey)
        : QObject(parent), onEvent_(std::move(onEvent)), onKey_(std::move(onKey))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && onKey_(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress)
            onEvent_(event->type());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QEvent::Type)> onEvent_;
    std::function<bool(QKeyEvent *)> onKey_;
};

} // namespace

struct EditorAdapter::Private {
    QsciScintilla *sci = nullptr;

    mutable long units = 0; // the text's length in UTF-16 code units
    mutable bool unitsValid = false;
    mutable bool indexed = false; // Scintilla keeps the UTF-16 line index

    // Changes are reported from the event loop, once per burst: Scintilla
    // forbids touching the document from inside its notifications.
    bool textPending = false; // the text changed since the last report
    // The rows (0-based, in the text as it is now) the changes since the
    // last report touched; none when editFirst < 0.
    long editFirst = -1;
    long editLast = -1;
    bool reportQueued = false;
    long reportedCaret = 0; // caret and anchor (bytes) at the last report
    long reportedAnchor = 0;
    bool loading = false;
    bool forcedModified = false; // setModified(true) without an edit
    bool reportedModified = false;
    bool reportedInsert = true;
    bool rowColoured = false;
    int gutterDigits = 0;
    QFont font;
    HighlightLexer *lexer = nullptr;
    QTimer *flashTimer = nullptr;
    long flashedByte = -1;
    TextLooks teXLooks = HighlightLooks::teXDefaults(HighlightLooks::darkDesktop());

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return sci->SendScintilla(message, wParam, lParam);
    }
    long bytes() const { return send(QsciScintillaBase::SCI_GETLENGTH); }
    long lineStartByte(long line) const { return send(QsciScintillaBase::SCI_POSITIONFROMLINE, line); }
    long lineEndByte(long line) const { return send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line); }
    long lineOfByte(long position) const { return send(QsciScintillaBase::SCI_LINEFROMPOSITION, position); }
    long lines() const { return send(QsciScintillaBase::SCI_GETLINECOUNT); }

    // Paints left after a jump to the end in which the caret is brought into
    // view again (see jumpToEnd).
    int settlePaints = 0;

    // Ctrl+End as the control does it first lays out every wrapped row from
    // the first one not yet laid out to the end: on a long document still
    // being wrapped in idle time that blocks for a second and more. Moving
    // the caret there directly scrolls by the rows known so far; the rows
    // shown are laid out as they are painted, after which the caret is
    // brought into view once more, as their heights are then known.
    void jumpToEnd(bool extend)
    {
        const long end = bytes();
        if (extend)
            send(QsciScintillaBase::SCI_SETSEL, send(QsciScintillaBase::SCI_GETANCHOR), end);
        else
            send(QsciScintillaBase::SCI_GOTOPOS, end);
        send(QsciScintillaBase::SCI_CHOOSECARETX);
        settlePaints = 2;
    }

    long unitsBetween(long from, long to) const
    {
        return from == to ? 0 : send(QsciScintillaBase::SCI_COUNTCODEUNITS, from, to);
    }

    // The offset of a line's first character; builds the index on first use.
    long lineStartUnits(long line) const
    {
        if (!indexed) {
            send(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, kUtf16);
            indexed = true;
        }
        return send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, kUtf16);
    }

    long length() const
    {
        if (!unitsValid) {
            const long last = lines() - 1;
            units = lineStartUnits(last) + unitsBetween(lineStartByte(last), bytes());
            unitsValid = true;
        }
        return units;
    }
    bool ascii() const { return length() == bytes(); }

    long toByte(long offset) const
    {
        offset = qBound(0L, offset, length());
        if (ascii())
            return offset;
        const long line = send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, offset, kUtf16);
        const long rest = offset - lineStartUnits(line);
        const long start = lineStartByte(line);
        return rest == 0 ? start : send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, start, rest);
    }

    long toOffset(long position) const
    {
        if (ascii())
            return position;
        const long line = lineOfByte(position);
        return lineStartUnits(line) + unitsBetween(lineStartByte(line), position);
    }

    QByteArray range(long from, long to) const
    {
        if (to <= from)
            return {};
        QByteArray text(to - from, Qt::Uninitialized); // GETTEXTRANGE also writes the terminator
        sci->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, text.data());
        return text;
    }

    void updateGutter()
    {
        int digits = 1;
        for (long n = lines(); n >= 10; n /= 10)
            ++digits;
        digits = qMax(digits, 3);
        if (digits != gutterDigits) {
            gutterDigits = digits;
            sci->setMarginWidth(kLineNumberMargin, QString(digits + 1, QLatin1Char('9')));
        }
    }

    bool modified() const { return forcedModified || send(QsciScintillaBase::SCI_GETMODIFY) != 0; }

    void applyLooks()
    {
        if (!lexer)
            return;
        const bool dark = HighlightLooks::darkDesktop();
        const TextLooks looks
            = lexer->kind() == HighlightLexer::Language::TeX ? teXLooks : HighlightLooks::vbScriptDefaults(dark);
        lexer->setLooks(looks, HighlightLooks::paper(dark), font);
        if (!looks.isEmpty())
            sci->setCaretForegroundColor(looks.first().foreground);
        if (dark) { // the margins' default grey would glare beside dark paper
            sci->setMarginsBackgroundColor(QColor(0x2b, 0x2b, 0x2b));
            sci->setMarginsForegroundColor(QColor(0x9a, 0x9a, 0x9a));
        }
    }

    // Widens the rows touched by the changes to hold an edit: rows after it
    // move by the lines it adds or removes. Scintilla tells an insertion
    // before it happens and without its text, so its lines are counted
    // once it is in: at the next change or at the report.
    long insertAt = -1;
    long insertLength = 0;
    void noteInsert(long position, long length)
    {
        resolveInsert();
        insertAt = position;
        insertLength = length;
    }
    void resolveInsert()
    {
        if (insertAt < 0)
            return;
        const long row = lineOfByte(insertAt);
        const long added = lineOfByte(insertAt + insertLength) - row;
        insertAt = -1;
        if (editFirst >= 0 && editLast >= row)
            editLast += added;
        editFirst = editFirst < 0 ? row : qMin(editFirst, row);
        editLast = qMax(editLast, row + added);
    }
    void noteDelete(long position, long length)
    {
        resolveInsert();
        const long first = lineOfByte(position);
        const long last = lineOfByte(position + length);
        if (editFirst >= 0 && editLast > last)
            editLast -= last - first;
        else if (editLast > first)
            editLast = first;
        editFirst = editFirst < 0 ? first : qMin(editFirst, first);
        editLast = qMax(editLast, first);
    }

    void scheduleReport(EditorAdapter *owner)
    {
        if (reportQueued)
            return;
        reportQueued = true;
        QMetaObject::invokeMethod(
            owner, [this, owner] { report(owner); }, Qt::QueuedConnection);
    }

    // A text change wins over a caret move: the caret may have moved with it.
    void report(EditorAdapter *owner)
    {
        reportQueued = false;
        const long caret = send(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long anchor = send(QsciScintillaBase::SCI_GETANCHOR);
        const bool moved = caret != reportedCaret || anchor != reportedAnchor;
        reportedCaret = caret;
        reportedAnchor = anchor;
        if (textPending) {
            textPending = false;
            updateGutter();
            resolveInsert();
            if (editFirst >= 0) {
                const long last = qMin(editLast, lines() - 1);
                const long first = qMin(editFirst, last);
                editFirst = editLast = -1;
                Q_EMIT owner->rowsEdited(int(first) + 1, int(last) + 1);
            }
            Q_EMIT owner->textChanged();
        } else if (moved) {
            Q_EMIT owner->caretMoved();
        }
    }
};

EditorAdapter::EditorAdapter(QWidget *parent)
    : QFrame(parent), sci_(new QsciScintilla(this)), d_(new Private)
{
    d_->sci = sci_;
    installPlainAccessible();
    sci_->setObjectName(QStringLiteral("MainEditControl"));
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sci_);
    setFocusProxy(sci_);
    // The owner of the adapter decides on the context menu.
    sci_->setContextMenuPolicy(Qt::NoContextMenu);

    sci_->setUtf8(true);
    sci_->setEolMode(QsciScintilla::EolUnix);
    d_->send(QsciScintillaBase::SCI_SETMODEVENTMASK,
        QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE);
    sci_->SendScintilla(QsciScintillaBase::SCI_SETWORDCHARS, uintptr_t(0),
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_");

    d_->font = editorFont();
    sci_->setFont(d_->font);
    sci_->setMarginsFont(d_->font);
    sci_->setTabWidth(4);
    sci_->setEdgeMode(QsciScintilla::EdgeLine);
    sci_->setEdgeColumn(80);
    sci_->setSelectionForegroundColor(Qt::white);
    sci_->setSelectionBackgroundColor(Qt::blue);

    // Word wrap is laid out in idle time; a page-sized layout cache keeps it
    // cheap on very long documents.
    d_->send(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
    // The widths of words are kept (the lexer makes every word a run of its
    // own); a writer's vocabulary runs to thousands of words, more than the
    // 1,024 Scintilla keeps by default.
    d_->send(QsciScintillaBase::SCI_SETPOSITIONCACHE, 16384);

    // Margins: line numbers, then the bookmark digits; no other marker is
    // drawn in a margin, so the row-colour marker paints the text background.
    sci_->setMarginType(kLineNumberMargin, QsciScintilla::NumberMargin);
    sci_->setMarginLineNumbers(kLineNumberMargin, true);
    sci_->setMarginMarkerMask(kLineNumberMargin, 0);
    sci_->setMarginType(kBookmarkMargin, QsciScintilla::SymbolMargin);
    sci_->setMarginWidth(kBookmarkMargin, 14);
    sci_->setMarginMarkerMask(kBookmarkMargin, kBookmarkMask);
    sci_->setMarginWidth(2, 0);
    sci_->setMarginMarkerMask(2, 0);
    for (int n = 0; n < kBookmarkCount; ++n) {
        d_->send(QsciScintillaBase::SCI_MARKERDEFINE, n, QsciScintillaBase::SC_MARK_CHARACTER + '0' + n);
        sci_->SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, n, QColor(Qt::white));
        sci_->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, n, QColor(Qt::darkBlue));
    }
    d_->send(QsciScintillaBase::SCI_MARKERDEFINE, kRowColourMarker, QsciScintillaBase::SC_MARK_BACKGROUND);
    d_->send(QsciScintillaBase::SCI_INDICSETSTYLE, kRowColourIndicator, QsciScintillaBase::INDIC_TEXTFORE);
    d_->send(QsciScintillaBase::SCI_INDICSETSTYLE, kSpellIndicator, QsciScintillaBase::INDIC_SQUIGGLEPIXMAP);
    sci_->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kSpellIndicator, QColor(Qt::red));
    // The matching brace is shown as a filled box under the text.
    d_->send(QsciScintillaBase::SCI_INDICSETSTYLE, kFlashIndicator, QsciScintillaBase::INDIC_FULLBOX);
    sci_->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kFlashIndicator, QColor(0x30, 0xa0, 0xff));
    d_->send(QsciScintillaBase::SCI_INDICSETALPHA, kFlashIndicator, 110);
    d_->send(QsciScintillaBase::SCI_INDICSETUNDER, kFlashIndicator, 1);
    d_->flashTimer = new QTimer(this);
    d_->flashTimer->setSingleShot(true);
    connect(d_->flashTimer, &QTimer::timeout, this, [this] {
        d_->send(QsciScintillaBase::SCI_SETINDICATORCURRENT, kFlashIndicator);
        d_->send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, d_->bytes());
        d_->flashedByte = -1;
    });
    // Ctrl+U underlines (a format command of the main window); the control
    // would take it for "lower case".
    if (QsciCommand *lower = sci_->standardCommands()->boundTo((Qt::CTRL | Qt::Key_U).toCombined()))
        lower->setKey(0);
    d_->updateGutter();

    connect(sci_, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
            if (!(type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)))
                return;
            if (type & QsciScintillaBase::SC_MOD_BEFOREINSERT)
                d_->noteInsert(position, length);
            else
                d_->noteDelete(position, length);
            d_->unitsValid = false;
            d_->textPending = true;
            d_->scheduleReport(this);
        });
    // Selection changes arrive at once, shown or not; UI updates come with
    // painting and also catch the caret moves of typing and scrolling keys.
    connect(sci_, &QsciScintillaBase::QSCN_SELCHANGED, this, [this](bool) { d_->scheduleReport(this); });
    connect(sci_, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        if (d_->settlePaints > 0) {
            --d_->settlePaints;
            d_->send(QsciScintillaBase::SCI_SCROLLCARET);
        }
    });
    connect(sci_, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        d_->scheduleReport(this);
        if (updated & QsciScintillaBase::SC_UPDATE_V_SCROLL)
            Q_EMIT scrolled();
    });
    auto savePoint = [this] {
        if (d_->loading)
            return;
        const bool now = d_->modified();
        if (now != d_->reportedModified) {
            d_->reportedModified = now;
            Q_EMIT modificationChanged(now);
        }
    };
    connect(sci_, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, savePoint);
    connect(sci_, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, savePoint);

    auto reportEvent = [this](QEvent::Type type) {
        // Scintilla handles the event after the filter; report what it did.
        QMetaObject::invokeMethod(
            this,
            [this, type] {
                if (type == QEvent::MouseButtonRelease) {
                    Q_EMIT mouseReleased();
                } else if (insertMode() != d_->reportedInsert) {
                    d_->reportedInsert = !d_->reportedInsert;
                    Q_EMIT insertModeChanged(d_->reportedInsert);
                }
            },
            Qt::QueuedConnection);
    };
    auto takeKey = [this](QKeyEvent *key) {
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() != Qt::Key_End || (mods != Qt::ControlModifier && mods != (Qt::ControlModifier | Qt::ShiftModifier)))
            return false;
        d_->jumpToEnd(mods & Qt::ShiftModifier);
        return true;
    };
    auto *hook = new EventHook(this, reportEvent, takeKey);
    sci_->installEventFilter(hook);
    sci_->viewport()->installEventFilter(hook);
}

EditorAdapter::~EditorAdapter()
{
    delete d_;
}

// --- Text

void EditorAdapter::loadText(const QByteArray &utf8WithLf)
{
    d_->loading = true;
    if (d_->indexed) { // rebuilt on demand: cheaper than keeping it during the load
        d_->send(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX, kUtf16);
        d_->indexed = false;
    }
    // With wrapping on, Scintilla lays out every inserted line at once (tens
    // of seconds for a big file); switched on afterwards it wraps the
    // visible rows first and the rest in idle time.
    const auto wrapMode = d_->send(QsciScintillaBase::SCI_GETWRAPMODE);
    d_->send(QsciScintillaBase::SCI_SETWRAPMODE, QsciScintillaBase::SC_WRAP_NONE);
    d_->send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    d_->send(QsciScintillaBase::SCI_CLEARALL);
    // One allocation instead of growing step by step, with room to type in:
    // without it the first keystroke makes Scintilla copy the whole text
    // (and its styles) into fresh, page-faulting memory.
    const auto room = static_cast<unsigned long>(utf8WithLf.size() / 16) + 64 * 1024;
    d_->send(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(utf8WithLf.size()) + room);
    // APPENDTEXT takes a length, so the bytes go in as they are, NULs too.
    sci_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(utf8WithLf.size()),
        utf8WithLf.constData());
    d_->send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    d_->send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    d_->send(QsciScintillaBase::SCI_SETSAVEPOINT);
    d_->send(QsciScintillaBase::SCI_GOTOPOS, 0);
    d_->send(QsciScintillaBase::SCI_SETWRAPMODE, wrapMode);
    d_->rowColoured = false;
    d_->forcedModified = false;
    d_->loading = false;
    d_->updateGutter();
    if (d_->reportedModified) {
        d_->reportedModified = false;
        Q_EMIT modificationChanged(false);
    }
}

void EditorAdapter::setText(const QString &text)
{
    const QByteArray bytes = withLfOnly(text).toUtf8();
    d_->send(QsciScintillaBase::SCI_SETTARGETRANGE, 0, d_->bytes());
    sci_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()),
        bytes.constData());
    d_->send(QsciScintillaBase::SCI_GOTOPOS, 0);
}

QString EditorAdapter::text() const
{
    const auto *chars = static_cast<const char *>(sci_->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(chars, d_->bytes());
}

QByteArray EditorAdapter::utf8Text() const
{
    const QByteArrayView view = utf8View();
    return QByteArray(view.data(), view.size());
}

QByteArrayView EditorAdapter::utf8View() const
{
    const auto *chars = static_cast<const char *>(sci_->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArrayView(chars, d_->bytes());
}

int EditorAdapter::length() const
{
    return static_cast<int>(d_->length());
}

int EditorAdapter::lineCount() const
{
    return static_cast<int>(d_->lines());
}

QString EditorAdapter::line(int row) const
{
    if (row < 1 || row > lineCount())
        return {};
    return QString::fromUtf8(d_->range(d_->lineStartByte(row - 1), d_->lineEndByte(row - 1)));
}

int EditorAdapter::lineStart(int row) const
{
    if (row < 1)
        return 0;
    if (row > lineCount())
        return length();
    return static_cast<int>(d_->lineStartUnits(row - 1));
}

int EditorAdapter::rowOf(int position) const
{
    return static_cast<int>(d_->lineOfByte(d_->toByte(position))) + 1;
}

// --- Caret and selection

int EditorAdapter::caretPosition() const
{
    return static_cast<int>(d_->toOffset(d_->send(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

void EditorAdapter::setCaretPosition(int position)
{
    d_->send(QsciScintillaBase::SCI_GOTOPOS, d_->toByte(position));
}

int EditorAdapter::caretRow() const
{
    return static_cast<int>(d_->lineOfByte(d_->send(QsciScintillaBase::SCI_GETCURRENTPOS))) + 1;
}

int EditorAdapter::caretColumn() const
{
    const long caret = d_->send(QsciScintillaBase::SCI_GETCURRENTPOS);
    return static_cast<int>(d_->unitsBetween(d_->lineStartByte(d_->lineOfByte(caret)), caret));
}

void EditorAdapter::setCaretRow(int row)
{
    row = qBound(1, row, lineCount());
    const long line = row - 1;
    const long start = d_->lineStartByte(line);
    const long end = d_->lineEndByte(line);
    const long column = qMin<long>(caretColumn(), d_->unitsBetween(start, end));
    ensureRowVisible(row);
    d_->send(QsciScintillaBase::SCI_GOTOPOS,
        column == 0 ? start : d_->send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, start, column));
}

int EditorAdapter::visualRowOfRow(int row) const
{
    row = qBound(1, row, lineCount());
    return static_cast<int>(d_->send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, row - 1)) + 1;
}

int EditorAdapter::selectionStart() const
{
    return static_cast<int>(d_->toOffset(d_->send(QsciScintillaBase::SCI_GETSELECTIONSTART)));
}

int EditorAdapter::selectionLength() const
{
    const long start = d_->send(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = d_->send(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (start == end) // asked after every change: no need to index the text
        return 0;
    return static_cast<int>(d_->ascii() ? end - start : d_->unitsBetween(start, end));
}

QString EditorAdapter::selectedText() const
{
    return QString::fromUtf8(d_->range(d_->send(QsciScintillaBase::SCI_GETSELECTIONSTART),
        d_->send(QsciScintillaBase::SCI_GETSELECTIONEND)));
}

void EditorAdapter::setSelection(int start, int length)
{
    const long anchor = d_->toByte(start);
    const long caret = d_->toByte(static_cast<long>(start) + length);
    d_->send(QsciScintillaBase::SCI_SETSEL, anchor, caret);
    // Up and down then start from the caret's new column.
    d_->send(QsciScintillaBase::SCI_CHOOSECARETX);
}

void EditorAdapter::replaceSelection(const QString &text)
{
    sci_->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, withLfOnly(text).toUtf8().constData());
}

void EditorAdapter::replaceRange(int start, int length, const QString &text)
{
    const long from = d_->toByte(start);
    const long to = d_->toByte(static_cast<long>(start) + length);
    const QByteArray bytes = withLfOnly(text).toUtf8();
    d_->send(QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    sci_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()),
        bytes.constData());
}

void EditorAdapter::selectAll()
{
    d_->send(QsciScintillaBase::SCI_SELECTALL);
}

// --- Caret moves and deletions

void EditorAdapter::moveCaret(Move move, bool extend)
{
    using S = QsciScintillaBase;
    // Each pair: the plain move and the one that extends the selection.
    static constexpr unsigned int messages[][2] = {
        { S::SCI_CHARLEFT, S::SCI_CHARLEFTEXTEND },
        { S::SCI_CHARRIGHT, S::SCI_CHARRIGHTEXTEND },
        { S::SCI_HOME, S::SCI_HOMEEXTEND },
        { S::SCI_LINEEND, S::SCI_LINEENDEXTEND },
        { S::SCI_LINEUP, S::SCI_LINEUPEXTEND },
        { S::SCI_LINEDOWN, S::SCI_LINEDOWNEXTEND },
        { S::SCI_PAGEUP, S::SCI_PAGEUPEXTEND },
        { S::SCI_PAGEDOWN, S::SCI_PAGEDOWNEXTEND },
        { S::SCI_WORDLEFT, S::SCI_WORDLEFTEXTEND },
        { S::SCI_WORDRIGHT, S::SCI_WORDRIGHTEXTEND },
        { S::SCI_DOCUMENTSTART, S::SCI_DOCUMENTSTARTEXTEND },
        { S::SCI_DOCUMENTEND, S::SCI_DOCUMENTENDEXTEND },
    };
    if (move == Move::DocumentEnd)
        d_->jumpToEnd(extend); // as Ctrl+End does it, without wrapping every row first
    else
        d_->send(messages[static_cast<int>(move)][extend ? 1 : 0]);
}

void EditorAdapter::deleteForward()
{
    d_->send(QsciScintillaBase::SCI_CLEAR);
}

void EditorAdapter::deleteBackward()
{
    d_->send(QsciScintillaBase::SCI_DELETEBACK);
}

// The rows a block command works on: a selection that ends at the start
// of a row leaves that row out, as the selection shows no character of it.
static std::pair<long, long> selectedRows(const QsciScintilla *sci)
{
    const long start = sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const long first = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    long last = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    if (last > first && sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last) == end)
        --last;
    return { first, last };
}

void EditorAdapter::indentSelectedRows()
{
    const auto [first, last] = selectedRows(sci_);
    UndoGroup group(this);
    for (long line = first; line <= last; ++line)
        sci_->indent(static_cast<int>(line));
}

void EditorAdapter::unindentSelectedRows()
{
    const auto [first, last] = selectedRows(sci_);
    UndoGroup group(this);
    for (long line = first; line <= last; ++line)
        sci_->unindent(static_cast<int>(line));
}

void EditorAdapter::deleteCaretRow()
{
    d_->send(QsciScintillaBase::SCI_LINEDELETE);
}

// --- Modes

bool EditorAdapter::insertMode() const
{
    return d_->send(QsciScintillaBase::SCI_GETOVERTYPE) == 0;
}

void EditorAdapter::setInsertMode(bool insert)
{
    d_->send(QsciScintillaBase::SCI_SETOVERTYPE, insert ? 0 : 1);
    if (insert != d_->reportedInsert) {
        d_->reportedInsert = insert;
        Q_EMIT insertModeChanged(insert);
    }
}

bool EditorAdapter::wordWrap() const
{
    return d_->send(QsciScintillaBase::SCI_GETWRAPMODE) != QsciScintillaBase::SC_WRAP_NONE;
}

void EditorAdapter::setWordWrap(bool on)
{
    d_->send(QsciScintillaBase::SCI_SETWRAPMODE, on ? QsciScintillaBase::SC_WRAP_WORD : QsciScintillaBase::SC_WRAP_NONE);
}

// --- Undo, modified flag, clipboard

void EditorAdapter::undo()
{
    d_->send(QsciScintillaBase::SCI_UNDO);
}

void EditorAdapter::redo()
{
    d_->send(QsciScintillaBase::SCI_REDO);
}

bool EditorAdapter::canUndo() const
{
    return d_->send(QsciScintillaBase::SCI_CANUNDO) != 0;
}

bool EditorAdapter::canRedo() const
{
    return d_->send(QsciScintillaBase::SCI_CANREDO) != 0;
}

void EditorAdapter::beginUndoGroup()
{
    d_->send(QsciScintillaBase::SCI_BEGINUNDOACTION);
}

void EditorAdapter::endUndoGroup()
{
    d_->send(QsciScintillaBase::SCI_ENDUNDOACTION);
}

bool EditorAdapter::isModified() const
{
    return d_->modified();
}

// Scintilla can only leave the save point by an edit, so "modified without
// an edit" is a flag of ours that the next setModified(false) clears.
void EditorAdapter::setModified(bool modified)
{
    d_->forcedModified = modified;
    if (!modified)
        d_->send(QsciScintillaBase::SCI_SETSAVEPOINT);
    const bool now = d_->modified();
    if (now != d_->reportedModified) {
        d_->reportedModified = now;
        Q_EMIT modificationChanged(now);
    }
}

void EditorAdapter::cut()
{
    sci_->cut();
}

void EditorAdapter::copy()
{
    sci_->copy();
}

void EditorAdapter::paste()
{
    sci_->paste();
}

bool EditorAdapter::canPaste() const
{
    if (sci_->isReadOnly())
        return false;
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    return clip && clip->hasText();
}

// --- Bookmarks

void EditorAdapter::setBookmark(int number)
{
    if (number < 0 || number >= kBookmarkCount)
        return;
    d_->send(QsciScintillaBase::SCI_MARKERDELETEALL, number);
    d_->send(QsciScintillaBase::SCI_MARKERADD, caretRow() - 1, number);
}

bool EditorAdapter::gotoBookmark(int number)
{
    const int row = bookmarkRow(number);
    if (row < 0)
        return false;
    ensureRowVisible(row);
    d_->send(QsciScintillaBase::SCI_GOTOPOS, d_->lineStartByte(row - 1));
    return true;
}

int EditorAdapter::bookmarkRow(int number) const
{
    if (number < 0 || number >= kBookmarkCount)
        return -1;
    const long line = d_->send(QsciScintillaBase::SCI_MARKERNEXT, 0, 1L << number);
    return line < 0 ? -1 : static_cast<int>(line) + 1;
}

// --- Search

int EditorAdapter::find(const QString &what, int from, SearchOptions options) const
{
    if (what.isEmpty())
        return -1;
    const QString needle = withLfOnly(what);
    const long start = d_->toByte(from);
    if (!options.caseSensitive && EditorText::needsUnicodeFolding(needle)) {
        const auto *chars = static_cast<const char *>(sci_->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        const EditorText::Match match
            = EditorText::findIgnoringCase(chars, d_->bytes(), needle, start, options.backward, options.wholeWord);
        return match.start < 0 ? -1 : static_cast<int>(d_->toOffset(match.start));
    }
    // Scintilla's own search takes some 200 ms through a 20 MB text; a
    // skipping search over its buffer takes a few.
    const QByteArrayView text = utf8View();
    const EditorText::Match match = EditorText::findBytes(text.data(), text.size(), needle.toUtf8(), start,
        options.backward, options.wholeWord, options.caseSensitive);
    return match.start < 0 ? -1 : static_cast<int>(d_->toOffset(match.start));
}

// --- Token

QString EditorAdapter::tokenAt(int position) const
{
    if (position < 0 || position >= length())
        return {};
    const long lineNo = d_->lineOfByte(d_->toByte(position));
    const QString text = QString::fromUtf8(d_->range(d_->lineStartByte(lineNo), d_->lineEndByte(lineNo)));
    return EditorText::tokenAt(text, position - d_->lineStartUnits(lineNo));
}

// --- Highlighting

void EditorAdapter::setHighlighting(Highlighting kind)
{
    if (kind == highlighting())
        return;
    const auto language = kind == Highlighting::TeX ? HighlightLexer::Language::TeX : HighlightLexer::Language::VBScript;
    if (d_->lexer && kind != Highlighting::None) {
        // The other rules on the same lexer: attaching one would style the
        // whole text at once, whereas marking it unstyled lets the visible
        // part be styled first and the rest as it is shown.
        d_->lexer->setKind(language);
        d_->applyLooks();
        d_->send(QsciScintillaBase::SCI_COLOURISE, 0, 0);
        sci_->viewport()->update();
        return;
    }
    HighlightLexer *old = d_->lexer;
    d_->lexer = nullptr;
    if (kind == Highlighting::None) {
        sci_->setLexer(nullptr);
        sci_->setFont(d_->font);
    } else {
        d_->lexer = new HighlightLexer(language, this);
        d_->applyLooks();
        sci_->setLexer(d_->lexer);
        // Text far before the visible part is styled in idle time, so a jump
        // to the end of a long document does not wait for all of it.
        d_->send(QsciScintillaBase::SCI_SETIDLESTYLING, QsciScintillaBase::SC_IDLESTYLING_TOVISIBLE);
    }
    delete old;
}

EditorAdapter::Highlighting EditorAdapter::highlighting() const
{
    if (!d_->lexer)
        return Highlighting::None;
    return d_->lexer->kind() == HighlightLexer::Language::TeX ? Highlighting::TeX : Highlighting::VBScript;
}

void EditorAdapter::setTeXLooks(const TextLooks &looks)
{
    d_->teXLooks = looks;
    if (highlighting() == Highlighting::TeX)
        d_->applyLooks();
}

int EditorAdapter::styleAt(int position) const
{
    const long byte = d_->toByte(position);
    const long styled = d_->send(QsciScintillaBase::SCI_GETENDSTYLED);
    if (d_->lexer && styled <= byte)
        d_->send(QsciScintillaBase::SCI_COLOURISE, styled, byte + 1);
    return HighlightLexer::shownStyle(static_cast<int>(d_->send(QsciScintillaBase::SCI_GETSTYLEAT, byte)));
}

TextLook EditorAdapter::styleLook(int style) const
{
    // Scintilla keeps colours as 0xBBGGRR.
    auto colour = [](long bgr) { return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)); };
    TextLook look;
    look.foreground = colour(d_->send(QsciScintillaBase::SCI_STYLEGETFORE, style));
    look.background = colour(d_->send(QsciScintillaBase::SCI_STYLEGETBACK, style));
    // QScintilla hands Qt's font weight over negated.
    look.bold = qAbs(d_->send(QsciScintillaBase::SCI_STYLEGETWEIGHT, style)) >= QFont::DemiBold;
    look.italic = d_->send(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0;
    look.underline = d_->send(QsciScintillaBase::SCI_STYLEGETUNDERLINE, style) != 0;
    return look;
}

// --- Row colours

void EditorAdapter::setRowColours(int row, const QColor &foreground, const QColor &background)
{
    if (row < 1 || row > lineCount())
        return;
    const long line = row - 1;
    sci_->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, kRowColourMarker, background);
    sci_->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kRowColourIndicator, foreground);
    d_->send(QsciScintillaBase::SCI_MARKERADD, line, kRowColourMarker);
    const long start = d_->lineStartByte(line);
    d_->send(QsciScintillaBase::SCI_SETINDICATORCURRENT, kRowColourIndicator);
    d_->send(QsciScintillaBase::SCI_INDICATORFILLRANGE, start, d_->lineEndByte(line) - start);
    d_->rowColoured = true;
}

void EditorAdapter::clearRowColours()
{
    if (!d_->rowColoured)
        return;
    d_->send(QsciScintillaBase::SCI_MARKERDELETEALL, kRowColourMarker);
    d_->send(QsciScintillaBase::SCI_SETINDICATORCURRENT, kRowColourIndicator);
    d_->send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, d_->bytes());
    d_->rowColoured = false;
}

// No SCI_ENSUREVISIBLE here: nothing is folded, and under word wrap it lays
// out every row of the document at once (seconds for 20 MB).
void EditorAdapter::ensureRowVisible(int row)
{
    row = qBound(1, row, lineCount());
    const long visual = d_->send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, row - 1);
    const long first = d_->send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = qMax(1L, d_->send(QsciScintillaBase::SCI_LINESONSCREEN));
    if (visual < first || visual >= first + onScreen)
        d_->send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, qMax(0L, visual - onScreen / 3));
}

int EditorAdapter::rowOfPosition(int position) const
{
    return static_cast<int>(d_->lineOfByte(d_->toByte(position))) + 1;
}

int EditorAdapter::firstVisibleRow() const
{
    const long visual = d_->send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    return static_cast<int>(d_->send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, visual)) + 1;
}

int EditorAdapter::lastVisibleRow() const
{
    const long visual = d_->send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)
        + qMax(1L, d_->send(QsciScintillaBase::SCI_LINESONSCREEN));
    const long line = d_->send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, visual);
    return static_cast<int>(qMin(line, d_->lines() - 1)) + 1;
}

// --- Spelling marks

void EditorAdapter::setSpellMarkColour(const QColor &colour)
{
    sci_->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kSpellIndicator, colour);
    sci_->viewport()->update();
}

void EditorAdapter::setSpellMarks(int firstRow, int lastRow, const QList<std::pair<int, int>> &spans)
{
    firstRow = qMax(1, firstRow);
    lastRow = qMin(lastRow, lineCount());
    if (firstRow > lastRow)
        return;
    d_->send(QsciScintillaBase::SCI_SETINDICATORCURRENT, kSpellIndicator);
    const long from = d_->lineStartByte(firstRow - 1);
    d_->send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, from, d_->lineEndByte(lastRow - 1) - from);
    for (const auto &[start, length] : spans) {
        const long begin = d_->toByte(start);
        d_->send(QsciScintillaBase::SCI_INDICATORFILLRANGE, begin, d_->toByte(static_cast<long>(start) + length) - begin);
    }
}

void EditorAdapter::clearSpellMarks()
{
    d_->send(QsciScintillaBase::SCI_SETINDICATORCURRENT, kSpellIndicator);
    d_->send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, d_->bytes());
}

QList<std::pair<int, int>> EditorAdapter::spellMarks() const
{
    QList<std::pair<int, int>> spans;
    const long end = d_->bytes();
    long position = 0;
    while (position < end) {
        const long next = d_->send(QsciScintillaBase::SCI_INDICATOREND, kSpellIndicator, position);
        if (d_->send(QsciScintillaBase::SCI_INDICATORVALUEAT, kSpellIndicator, position) != 0) {
            const long start = d_->toOffset(position);
            spans.append({ int(start), int(d_->toOffset(next) - start) });
        }
        if (next <= position)
            break;
        position = next;
    }
    return spans;
}

// --- Typing aids

QWidget *EditorAdapter::textArea() const
{
    return sci_;
}

QPoint EditorAdapter::caretScreenPosition() const
{
    const long caret = d_->send(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QPoint local(int(d_->send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, caret)),
        int(d_->send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, caret)));
    return sci_->viewport()->mapToGlobal(local);
}

int EditorAdapter::matchingOpenBrace(int closing) const
{
    const qsizetype found = TypingRules::matchingOpenBrace(utf8View(), d_->toByte(closing));
    return found < 0 ? -1 : static_cast<int>(d_->toOffset(found));
}

void EditorAdapter::flashRange(int position, int length, int milliseconds)
{
    d_->send(QsciScintillaBase::SCI_SETINDICATORCURRENT, kFlashIndicator);
    d_->send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, d_->bytes());
    const long from = d_->toByte(position);
    const long to = d_->toByte(static_cast<long>(position) + length);
    d_->send(QsciScintillaBase::SCI_INDICATORFILLRANGE, from, to - from);
    d_->flashedByte = from;
    d_->flashTimer->start(qMax(0, milliseconds));
}

int EditorAdapter::flashedPosition() const
{
    return d_->flashedByte < 0 ? -1 : static_cast<int>(d_->toOffset(d_->flashedByte));
}

void EditorAdapter::insertText(const QString &text, qsizetype caret)
{
    const int start = selectionStart();
    replaceSelection(text);
    setCaretPosition(start + static_cast<int>(withLfOnly(text.left(caret)).size()));
}
