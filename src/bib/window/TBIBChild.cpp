/*
 * Keeps a BibTeX database as entry nodes under per-type folder nodes in the workplace tree, with
 * one stacked form panel per type plus a warning panel that lists the parts the forms cannot edit.
 * The constructor builds the panels, hooks node removal and attaches the type nodes before
 * reading, because reading only fills type nodes that exist. Edits reach a node's record only
 * through StoreEntry or storeShownEntry, so code that reads records (currentRecord, databaseBytes,
 * citationKeys) overlays the shown panel's boxes itself. Saving stores the shown entry, checks
 * braces, writes the bytes and, under a new name, moves the window to that file's node.
 */
#include "bib/window/TBIBChild.h"

#include "base/Options.h"
#include "base/TLog.h"
#include "bib/BibConvert.h"
#include "bib/window/BibPanel.h"
#include "bib/window/BibWindows.h"
#include "editor/Document.h"
#include "editor/DocumentHost.h"
#include "editor/DocumentManager.h"
#include "platform/FileNames.h"
#include "workplace/Workplace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QFileInfo>
#include <QStackedWidget>

#include <algorithm>
#include <memory>

namespace {

// The wait cursor and a status text while a database is read or written;
// both go whatever happens.
class BusyScope {
public:
    BusyScope(DocumentHost *host, const QString &text) : host_(host)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        host_->ShowStatusText(text);
    }
    ~BusyScope() { QApplication::restoreOverrideCursor(); }

private:
    DocumentHost *host_;
};

// Children of a type node in caption order, as the tree sorts them: one
// sort key per caption, so tens of thousands sort in a blink.
void sortByCaption(std::vector<WorkplaceModel::NewNode> &nodes)
{
    // Each caption gets one collation key, so the sort compares keys and never collates strings
    // again; the stable sort keeps captions that compare equal in reading order, e.g. "b", "A",
    // "a" become "A", "a", "b".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        keys.emplace_back(collator.sortKey(nodes[i].caption), i);
    std::stable_sort(keys.begin(), keys.end(),
        [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    std::vector<WorkplaceModel::NewNode> sorted;
    sorted.reserve(nodes.size());
    for (const auto &key : keys)
        sorted.push_back(std::move(nodes[key.second]));
    nodes = std::move(sorted);
}

TStructureData entryData(TBibEntryRecord &&record)
{
    TStructureData data;
    data.Kind = nkBibEntry;
    data.Bib = std::move(record);
    return data;
}

} // namespace

// The panels are created before showWarning and showKeptParts use them, and the removal signal is
// connected before setNode so that type nodes removed later are always noticed.
TBIBChild::TBIBChild(QWidget *owner, const QString &path, WorkplaceNode *node, BibWindows *windows)
    : TMyForm(owner, nullptr), windows_(windows), path_(path), stack_(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("BIBChild"));
    setWindowTitle(path);
    // Indices 0 to WarningPanel fill every slot of panels_, one panel per type and the warning
    // panel last.
    for (int i = 0; i <= TBibPanel::WarningPanel; ++i) {
        panels_[size_t(i)] = new TBibPanel(i, stack_);
        stack_->addWidget(panels_[size_t(i)]);
        connect(panels_[size_t(i)], &TBibPanel::edited, this, [this] { SetBibModified(true); });
    }
    setWidget(stack_);
    showWarning();
    showKeptParts();
    if (Workplace *workplace = windows_->workplace())
        connect(workplace->model(), &WorkplaceModel::nodeAboutToBeRemoved, this, &TBIBChild::nodeAboutToBeRemoved);
    // The type nodes must exist before ReadBibFile, which skips any type whose node is missing.
    setNode(node);
    if (!Document::isUntitledName(path))
        ReadBibFile(path);
    // Reading (not importing) leaves the window unchanged.
    SetBibModified(false);
}

TBIBChild::~TBIBChild() = default;

void TBIBChild::setMyFilename(const QString &fileName)
{
    path_ = fileName;
    // An empty name marks the window as closing, which stops setNode from creating type nodes and
    // stops nodeAboutToBeRemoved from holding entries back.
    if (fileName.isEmpty())
        closing_ = true;
    setWindowTitle(fileName);
}

QString TBIBChild::saveAsExtension() const
{
    return QStringLiteral(".bib");
}

void TBIBChild::SetBibModified(bool modified)
{
    // The signal is sent only on a real change, so repeated edits emit it once.
    if (modified_ == modified)
        return;
    modified_ = modified;
    Q_EMIT modifiedChanged(modified);
}

void TBIBChild::setNode(WorkplaceNode *node)
{
    if (node == TMyForm::node())
        return;
    TMyForm::setNode(node);
    // Nothing is attached while closing, so a window being torn down does not rebuild its tree.
    if (node && !closing_)
        attachTypeNodes(node);
}

void TBIBChild::attachTypeNodes(WorkplaceNode *fileNode)
{
    Workplace *workplace = windows_->workplace();
    if (!workplace)
        return;
    WorkplaceModel *model = workplace->model();
    for (int type = 0; type < BibTypeCount; ++type) {
        // A reference to the slot, so a newly created type node is recorded in types_ directly.
        WorkplaceNode *&typeNode = types_[size_t(type)];
        if (typeNode) {
            // Saved under a new name: the entries go along to its node.
            if (typeNode->parent() != fileNode)
                model->moveNode(typeNode, fileNode);
            continue;
        }
        TStructureData typeData;
        typeData.Kind = nkBibType;
        typeNode = model->addNode(fileNode, BibTypes()[size_t(type)].Caption, WorkplaceImage::Folder, typeData);
        std::vector<WorkplaceModel::NewNode> entries;
        // Held entries are moved into the new nodes and then cleared, so each comes back exactly
        // once.
        for (auto &[caption, record] : held_[size_t(type)])
            entries.push_back({ caption, WorkplaceImage::General, entryData(std::move(record)) });
        held_[size_t(type)].clear();
        model->addNodes(typeNode, std::move(entries));
    }
}

void TBIBChild::nodeAboutToBeRemoved(WorkplaceNode *node)
{
    // Forgetting the shown entry first keeps later stores from writing into a node that is about
    // to go.
    if (node == shown_) {
        shown_ = nullptr;
        showWarning();
    }
    if (node->data.Kind != nkBibType)
        return;
    // Only this window's own type nodes matter; type nodes of other BIB windows are not in types_.
    const auto found = std::find(types_.begin(), types_.end(), node);
    if (found == types_.end())
        return;
    // The window stays with its file node gone (removed from its project):
    // its entries wait for its next node instead of going with the tree's.
    if (!closing_) {
        auto &held = held_[size_t(found - types_.begin())];
        for (const auto &child : node->children())
            held.append({ child->caption, child->data.Bib });
    }
    *found = nullptr;
}

int TBIBChild::typeOf(const WorkplaceNode *node) const
{
    // Walks up through entry nodes until one of the type nodes is met; any other kind of node ends
    // the search, e.g. an entry below the fourth type node gives 3, while a file node gives -1.
    for (; node; node = node->parent()) {
        const auto found = std::find(types_.begin(), types_.end(), node);
        if (found != types_.end())
            return int(found - types_.begin());
        if (node->data.Kind != nkBibEntry)
            return -1;
    }
    return -1;
}

TBibPanel *TBIBChild::currentPanel() const
{
    return qobject_cast<TBibPanel *>(stack_->currentWidget());
}

void TBIBChild::showWarning()
{
    stack_->setCurrentWidget(panels_[TBibPanel::WarningPanel]);
}

void TBIBChild::ShowEntry(WorkplaceNode *entry)
{
    const int type = typeOf(entry);
    // typeOf accepts a type node itself, so the kind check keeps a folder from being shown as an
    // entry.
    if (type < 0 || entry->data.Kind != nkBibEntry)
        return;
    TBibPanel *panel = panels_[size_t(type)];
    panel->showRecord(entry->data.Bib);
    stack_->setCurrentWidget(panel);
    shown_ = entry;
}

void TBIBChild::StoreEntry(WorkplaceNode *entry)
{
    const int type = typeOf(entry);
    if (type < 0 || entry->data.Kind != nkBibEntry)
        return;
    panels_[size_t(type)]->storeRecord(entry->data.Bib);
}

void TBIBChild::storeShownEntry()
{
    if (!shown_)
        return;
    StoreEntry(shown_);
    if (Workplace *workplace = windows_->workplace())
        workplace->model()->setCaptionInOrder(shown_, EntryCaption(shown_->data.Bib));
}

TBibEntryRecord TBIBChild::currentRecord(const WorkplaceNode *entry) const
{
    // Works on a copy, so the node's own record stays as it was until StoreEntry.
    TBibEntryRecord record = entry->data.Bib;
    if (entry == shown_)
        if (const int type = typeOf(entry); type >= 0)
            panels_[size_t(type)]->storeRecord(record);
    return record;
}

WorkplaceNode *TBIBChild::AddEntryNode(int type, const TBibEntryRecord &record, const QString &caption)
{
    Workplace *workplace = windows_->workplace();
    // Returns null when there is no workplace, the type is out of range or its node has been
    // removed.
    if (!workplace || type < 0 || type >= BibTypeCount || !types_[size_t(type)])
        return nullptr;
    return workplace->model()->addNode(
        types_[size_t(type)], caption, WorkplaceImage::General, entryData(TBibEntryRecord(record)));
}

bool TBIBChild::ReadBibFile(const QString &path)
{
    const BusyScope busy(windows_->host(), tr("Reading file..."));
    QList<TBibEntry> entries;
    QList<TBibPiece> pieces;
    QString error;
    TBibEncoding encoding = TBibEncoding::Utf8;
    int shown = -1;
    const bool readOk = ::ReadBibFile(
        path, entries, &error, &encoding,
        [this, &shown](int percent) {
            if (percent == shown)
                return;
            shown = percent;
            windows_->showProgress(QString::number(percent) + QStringLiteral("%  "));
        },
        &pieces);
    windows_->showProgress(QString());
    windows_->host()->ShowStatusText(QString());
    if (!readOk) {
        LogError(QStringLiteral("ReadBibFile: ") + path + QStringLiteral(": ") + error);
        // The first read of the window's own file: nothing may be saved
        // over it until the window has another name.
        if (FileNames::same(path, path_))
            readFailed_ = true;
        windows_->documents()->dialogs().error(error);
        return false;
    }
    const bool first = FileNames::same(path, path_);
    // An imported file's encoding does not change how this database is written.
    if (first)
        encoding_ = encoding;
    pieces_ += pieces;
    std::array<std::vector<WorkplaceModel::NewNode>, BibTypeCount> byType;
    for (TBibEntry &entry : entries)
        byType[size_t(entry.Type)].push_back(
            { std::move(entry.Caption), WorkplaceImage::General, entryData(std::move(entry.Record)) });
    entries.clear();
    Workplace *workplace = windows_->workplace();
    for (int type = 0; type < BibTypeCount; ++type) {
        auto &nodes = byType[size_t(type)];
        WorkplaceNode *typeNode = types_[size_t(type)];
        // Entries of a type whose node is missing, or read without a workplace, are not added
        // anywhere.
        if (nodes.empty() || !workplace || !typeNode)
            continue;
        // An empty type node takes the entries in one batch already in caption order; a filled one
        // takes them and then sorts all its children, since the new entries interleave with the
        // old.
        const bool merge = typeNode->childCount() > 0;
        if (!merge)
            sortByCaption(nodes);
        workplace->model()->addNodes(typeNode, std::move(nodes));
        if (merge)
            workplace->model()->sortChildren(typeNode);
    }
    showKeptParts();
    return true;
}

void TBIBChild::showKeptParts()
{
    QStringList parts;
    for (const TBibPiece &piece : std::as_const(pieces_)) {
        if (piece.Type.isEmpty()) {
            // Free text is shown by its first 60 characters after collapsing whitespace; typed
            // parts appear as "@type{key}", or "@type" alone without a key.
            QString start = piece.Text.simplified().left(60);
            parts.append(tr("Text outside entries: %1").arg(start));
        } else {
            parts.append(QLatin1Char('@') + piece.Type
                + (piece.Key.isEmpty() ? QString() : QLatin1Char('{') + piece.Key + QLatin1Char('}')));
        }
    }
    if (parts.isEmpty())
        parts.append(tr("(nothing else: every part of the database can be edited in the forms)"));
    panels_[TBibPanel::WarningPanel]->setKeptParts(parts);
}

QByteArray TBIBChild::databaseBytes() const
{
    const auto encodeAll = [this](bool latin1, QByteArray &bytes) {
        QString chunk;
        // In Latin-1 mode a chunk holding any character above 255 aborts the whole pass with
        // false; otherwise the chunk is converted and emptied.
        const auto flush = [&] {
            if (latin1 && std::any_of(chunk.cbegin(), chunk.cend(), [](QChar c) { return c.unicode() > 255; }))
                return false;
            bytes += latin1 ? chunk.toLatin1() : chunk.toUtf8();
            chunk.clear();
            return true;
        };
        for (int type = 0; type < BibTypeCount; ++type) {
            const WorkplaceNode *typeNode = types_[size_t(type)];
            if (!typeNode)
                continue;
            for (const auto &entry : typeNode->children()) {
                // The shown entry is written with the boxes as they stand, so edits not yet stored
                // are saved.
                AppendEntryText(chunk, type, entry.get() == shown_ ? currentRecord(entry.get()) : entry->data.Bib);
                // The text is converted about every 65536 characters, so the whole database never
                // exists as one string beside its bytes.
                if (chunk.size() > 65536 && !flush())
                    return false;
            }
        }
        // Kept parts always follow the entries, whatever their place in the file read.
        for (const TBibPiece &piece : pieces_)
            AppendPieceText(chunk, piece);
        return flush();
    };
    QByteArray bytes;
    // A Latin-1 database that gained a character Latin-1 cannot hold is
    // written as UTF-8 as a whole.
    if (encoding_ == TBibEncoding::Latin1 && encodeAll(true, bytes))
        return bytes;
    // The failed Latin-1 pass may have left part of the database in the buffer, so it starts again
    // empty.
    bytes.clear();
    encodeAll(false, bytes);
    return bytes;
}

bool TBIBChild::bracesChecked()
{
    QStringList problems;
    for (int type = 0; type < BibTypeCount; ++type) {
        const WorkplaceNode *typeNode = types_[size_t(type)];
        if (!typeNode)
            continue;
        for (const auto &entry : typeNode->children())
            for (const TBibBraceProblem &problem : UnbalancedFields(entry->data.Bib, entry->caption))
                problems.append(problem.Caption + QStringLiteral(": ") + problem.Field);
    }
    if (problems.isEmpty())
        return true;
    // At most ten problems are listed, e.g. thirteen give ten lines and "and 3 more.".
    const qsizetype listed = std::min<qsizetype>(problems.size(), 10);
    QString text = tr("These fields have braces that do not pair up, so BibTeX will not read them as "
                      "you meant:\n%1")
                       .arg(problems.mid(0, listed).join(u'\n'));
    if (problems.size() > listed)
        text += QLatin1Char('\n') + tr("and %1 more.").arg(problems.size() - listed);
    text += QStringLiteral("\n\n") + tr("Save all the same?");
    // Saving goes on only when nothing is unbalanced or the user answers Yes.
    return windows_->documents()->dialogs().question(text, false) == DocumentManager::Dialogs::Yes;
}

SaveOutcome TBIBChild::saveTo(const QString &path)
{
    // The shown entry is stored first, so its node and caption match the form before anything is
    // checked or written.
    storeShownEntry();
    DocumentManager::Dialogs &dialogs = windows_->documents()->dialogs();
    const bool ownFile = FileNames::same(path, path_);
    // The refusal applies only while the unread file still exists; a missing file or another name
    // may be written.
    if (readFailed_ && ownFile && QFileInfo::exists(path)) {
        dialogs.error(tr("%1 could not be read, so this window does not hold its entries. Saving would "
                         "replace the file with an empty database; it was not saved. Use Save As to keep "
                         "what you typed under another name.")
                          .arg(path));
        return SaveOutcome::Failed;
    }
    if (!bracesChecked())
        return SaveOutcome::Declined;
    DocumentHost *host = windows_->host();
    {
        const BusyScope busy(host, tr("Saving..."));
        // The backup is taken before the write, from the file as it was.
        if (host->options().backups)
            Document::MakeBackup(path);
        QString error;
        if (!WriteBibBytes(path, databaseBytes(), &error)) {
            LogError(QStringLiteral("WriteBibFile: ") + path + QStringLiteral(": ") + error);
            host->ShowStatusText(QString());
            dialogs.error(error);
            return SaveOutcome::Failed;
        }
    }
    if (!ownFile) {
        // The window, its tab and its node follow the new name only now
        // that the file is written.
        WorkplaceNode *former = node();
        setMyFilename(path);
        // The file under the new name now holds what the window has, so saving it again is
        // allowed.
        readFailed_ = false;
        WorkplaceNode *fresh = host->AddDocumentToWorkplace(path);
        // The former node is released only after the window has moved to the new node, so the
        // entries go along with the type nodes instead of being held back.
        if (fresh && fresh != former) {
            setNode(fresh);
            if (former && windows_->workplace())
                windows_->workplace()->ReleaseDocumentNode(former);
        }
    }
    SetBibModified(false);
    host->ShowStatusText(tr("File saved successfully."));
    return SaveOutcome::Saved;
}

void TBIBChild::closeEvent(QCloseEvent *event)
{
    // Accepted first, so a receiver of formCloseRequested can veto the close by ignoring the
    // event; the base handler runs only if it is still accepted.
    event->accept();
    Q_EMIT formCloseRequested(this, event);
    if (event->isAccepted())
        TMyForm::closeEvent(event);
}

QStringList TBIBChild::citationKeys() const
{
    QStringList keys;
    for (int type = 0; type < BibTypeCount; ++type) {
        const WorkplaceNode *node = typeNode(type);
        if (!node || type == BibStringType || type == BibPreambleType)
            continue;
        for (const auto &entry : node->children()) {
            // The shown entry's key is taken from its boxes, so a key being typed is offered
            // before it is stored.
            const QString caption = entry.get() == shownEntry() ? EntryCaption(currentRecord(entry.get()))
                                                                : EntryCaption(entry->data.Bib);
            if (caption != QLatin1String("?????"))
                keys.append(caption);
        }
    }
    return keys;
}
