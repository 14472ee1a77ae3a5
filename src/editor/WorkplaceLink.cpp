#include "editor/WorkplaceLink.h"

#include "base/Options.h"
#include "editor/Document.h"
#include "editor/DocumentHost.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "workplace/TThreadStructure.h"

#include <QFileInfo>
#include <QTimer>

WorkplaceLink::WorkplaceLink(DocumentHost *host, DocumentManager *documents)
    : QObject(documents), host_(host), documents_(documents)
{
}

void WorkplaceLink::setWorkplace(Workplace *workplace)
{
    workplace_ = workplace;
    connect(workplace_->model(), &WorkplaceModel::nodeAboutToBeRemoved, this, &WorkplaceLink::nodeRemoved);
}

bool WorkplaceLink::findDocument(const QString &path, WorkplaceNode **node) const
{
    TMyForm *window = documents_->FindDocument(path);
    if (window && node)
        *node = window->node();
    return window != nullptr;
}

void WorkplaceLink::attachDocument(const QString &path, WorkplaceNode *node)
{
    if (TMyForm *window = documents_->FindDocument(path)) {
        window->setNode(node);
        orphans_.removeAll(window);
    }
}

CloseOutcome WorkplaceLink::closeDocument(const QString &path)
{
    QPointer<TMyForm> window = documents_->FindDocument(path);
    if (!window)
        return CloseOutcome::Closed;
    WorkplaceNode *node = window->node();
    window->setNode(nullptr);
    const CloseOutcome outcome = documents_->closeDocument(window);
    if (outcome == CloseOutcome::SaveFailed) {
        // The operation stops here and leaves the tree as it is: the
        // window keeps its node.
        if (window)
            window->setNode(node);
        return outcome;
    }
    // The user may keep it (Cancel on the save question): it then needs a
    // node of its own once the tree has settled.
    if (window && !window->MyFilename().isEmpty() && !orphans_.contains(window)) {
        orphans_.append(window);
        scheduleRehome();
    }
    return outcome;
}

bool WorkplaceLink::shuttingDown() const
{
    return host_->closing();
}

void WorkplaceLink::nodeRemoved(WorkplaceNode *node)
{
    if (jump_.node == node)
        jump_ = {};
    documents_->forgetNode(node);
    const QList<TMyForm *> windows = documents_->documents();
    for (TMyForm *window : windows) {
        if (window->node() != node)
            continue;
        window->setNode(nullptr);
        if (!host_->closing() && !orphans_.contains(window)) {
            orphans_.append(window);
            scheduleRehome();
        }
    }
}

void WorkplaceLink::scheduleRehome()
{
    if (rehomeQueued_)
        return;
    rehomeQueued_ = true;
    QTimer::singleShot(0, this, &WorkplaceLink::rehome);
}

bool WorkplaceLink::outlinesPending() const
{
    return !reading_.isEmpty();
}

bool WorkplaceLink::hasOutline(TMDIChild *window) const
{
    return window->structure() && host_->options().scanStructure
        && QFileInfo(window->MyFilename()).suffix().compare(QLatin1String("tex"), Qt::CaseInsensitive) == 0;
}

bool WorkplaceLink::placeLater(const QString &path) const
{
    return workplace_ && outlinesPending() && !workplace_->findFileNode(path);
}

void WorkplaceLink::placeWhenOutlinesRead(TMyForm *window)
{
    // The end of the outlines being read starts the placing (OnDone).
    if (!orphans_.contains(window))
        orphans_.append(window);
}

void WorkplaceLink::rehome()
{
    rehomeQueued_ = false;
    // An outline being rebuilt may bring back the node of an included
    // file; the documents wait for it.
    if (outlinesPending() || !workplace_)
        return;
    const QList<QPointer<TMyForm>> waiting = std::exchange(orphans_, {});
    bool placed = false;
    for (const QPointer<TMyForm> &window : waiting) {
        if (!window || window->node() || window->MyFilename().isEmpty() || host_->closing())
            continue;
        WorkplaceNode *node = workplace_->findFileNode(window->MyFilename());
        if (!node)
            node = workplace_->AddDocumentToWorkplace(window->MyFilename());
        window->setNode(node);
        placed = true;
        if (auto *child = qobject_cast<TMDIChild *>(window.data()); child && hasOutline(child) && node->childCount() == 0)
            RebuildStructure(child);
    }
    if (placed)
        Q_EMIT documentPlaced();
}

void WorkplaceLink::attachWindow(TMDIChild *window)
{
    const QString mainFile = window->node() ? window->node()->data.MainFile : QString();
    window->setStructure(
        new TThreadStructure(mainFile, window->MyFilename(), host_->structureCommandsFile(), window));
    connect(window, &QObject::destroyed, this, [this, window] { reading_.remove(window); });
    // A document saved under a new name moves to that name's place in the
    // tree; a saved TeX document's outline is read again.
    connect(window->document(), &Document::pathChanged, this, [this, window](const QString &path) {
        if (path.isEmpty() || host_->closing())
            return;
        host_->ReleaseDocumentNode(window);
        window->setNode(host_->AddDocumentToWorkplace(path));
    });
    connect(window->document(), &Document::saved, this, [this, window] {
        if (!host_->closing())
            RebuildStructure(window);
    });
    connect(window->structure(), &TThreadStructure::OnNode, this,
        [this, window](const StructureEntry &entry, const QString &parentCaption) {
            // A window that lost its node has no place for its outline.
            if (workplace_ && window->node())
                if (WorkplaceNode *added = workplace_->insertStructureEntry(window->node(), entry, parentCaption);
                    added && added->data.Kind == nkFile)
                    if (TMyForm *open = documents_->FindDocument(added->data.FileName); open && !open->node()) {
                        open->setNode(added);
                        orphans_.removeAll(open);
                        // Its own outline goes below its new node.
                        if (auto *child = qobject_cast<TMDIChild *>(open); child && hasOutline(child))
                            RebuildStructure(child);
                        Q_EMIT documentPlaced();
                    }
        });
    connect(window->structure(), &TThreadStructure::OnDone, this, [this, window] {
        reading_.remove(window);
        if (window == documents_->activeDocument())
            selectAtCaret(window);
        if (!orphans_.isEmpty())
            scheduleRehome();
    });
}

void WorkplaceLink::RebuildStructure(TMDIChild *window)
{
    // A window without a node has no place for an outline; it is read once
    // the window has one.
    if (!workplace_ || !window->node() || !window->structure() || window->structure()->scanning())
        return;
    workplace_->clearStructure(window->node());
    window->structure()->setDocument(window->MyFilename(), window->node()->data.MainFile);
    window->structure()->setSnapshot(window->MainEdit->utf8View());
    window->structure()->StartScan();
    reading_.insert(window);
}

void WorkplaceLink::caretMoved(TMDIChild *window)
{
    if (window->structure() && !window->structure()->scanning() && window == documents_->activeDocument())
        selectAtCaret(window);
}

void WorkplaceLink::selectAtCaret(TMDIChild *window)
{
    if (!workplace_ || !window->node())
        return;
    const int caret = window->MainEdit->selectionStart();
    if (jump_.window == window && jump_.node && jump_.caret == caret) {
        workplace_->select(jump_.node);
        return;
    }
    jump_ = {};
    if (WorkplaceNode *node = Workplace::nodeAtCaret(window->node(), caret)) {
        workplace_->model()->setExpanded(node, true);
        workplace_->select(node);
    }
}

void WorkplaceLink::windowClosing(TMDIChild *window)
{
    if (window->structure())
        window->structure()->AbortScan();
    if (jump_.window == window)
        jump_ = {};
    // An aborted scan sends no OnDone; documents waiting for it go on.
    if (reading_.remove(window) && !orphans_.isEmpty())
        scheduleRehome();
}

void WorkplaceLink::jumpToSection(TMDIChild *window, WorkplaceNode *section)
{
    jump_ = { window, section, int(section->data.Position) };
    window->MainEdit->setSelection(section->data.Position, 0);
    if (workplace_)
        workplace_->select(section);
}
