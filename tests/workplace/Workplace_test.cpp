// Projects of the workplace tree: implicit projects, project files, main
// files, drag and drop, closing, and the outline below a document.
#include "QtPrinters.h"
#include "platform/FileNames.h"
#include "workplace/ProjectFile.h"
#include "workplace/Workplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Open document windows as the workplace sees them: a path and a node.
class FakeDocuments : public WorkplaceDocuments {
public:
    // Keys are stored with the exact spelling given to attachDocument or openDocument, so two
    // spellings that differ only in case become two entries; a value turns nullptr once the
    // workplace removes that node (see the handler in SetUp), but the entry itself stays.
    QMap<QString, WorkplaceNode *> open; // path -> node (may be none)
    // Paths in the order closeDocument received them, so tests can check that children are closed
    // before their parents.
    QStringList closed;
    // Read through shuttingDown(); a test sets it to check that deleting a tree closes no
    // documents while the program shuts down.
    bool shutting = false;

    // Walks every entry and compares paths ignoring case on every platform, so "/X/A.TEX" finds
    // "/x/a.tex"; the first match wins, and node may be null when only the yes/no answer is
    // wanted.
    bool findDocument(const QString &path, WorkplaceNode **node) const override
    {
        for (auto it = open.cbegin(); it != open.cend(); ++it)
            if (it.key().compare(path, Qt::CaseInsensitive) == 0) {
                if (node)
                    *node = it.value();
                return true;
            }
        return false;
    }
    // Overwrites an entry only when the key matches exactly; a path that differs only in case adds
    // a second entry.
    void attachDocument(const QString &path, WorkplaceNode *node) override { open[path] = node; }
    // Records the path, drops the exact key and reports Closed on every call, so no close is ever
    // refused here.
    CloseOutcome closeDocument(const QString &path) override
    {
        closed.append(path);
        open.remove(path);
        return CloseOutcome::Closed;
    }
    bool shuttingDown() const override { return shutting; }
};

// Each test gets its own temporary folder, a fake window list and a Workplace wired to it; the
// dialogs are lambdas that record their text and answer with the fields below, so a test sets
// answer, saveName or addName before the call that asks.
class WorkplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every error text is kept in order, so tests can compare the exact messages and their
        // count.
        workplace.dialogs().error = [this](const QString &text) { errors.append(text); };
        // Returns whatever answer holds at the moment of the call (Yes unless the test changed
        // it); the second argument is ignored.
        workplace.dialogs().question = [this](const QString &text, bool) {
            questions.append(text);
            return answer;
        };
        // An empty saveName acts as a cancelled save dialog, as
        // SaveCancelledOrOverwriteDeclinedWritesNothing shows.
        workplace.dialogs().saveProjectName = [this](const QString &, const QString &) { return saveName; };
        // AddFile takes the file it adds from this dialog, so addName must be set before AddFile
        // is called.
        workplace.dialogs().addFileName = [this](const QString &) { return addName; };
        // Documents keep their node the way the main window does: removed
        // nodes are dropped from the windows.
        QObject::connect(workplace.model(), &WorkplaceModel::nodeAboutToBeRemoved, [this](WorkplaceNode *node) {
            // The node pointer is set to nullptr rather than erasing the entry, so after
            // RemoveFile documents.open.value(a) gives nullptr while the path is still listed.
            for (auto it = documents.open.begin(); it != documents.open.end(); ++it)
                if (it.value() == node)
                    it.value() = nullptr;
        });
    }

    // Only joins the name to the temporary folder; the file need not exist.
    QString path(const QString &name) const { return dir.filePath(name); }
    // Creates the folders in the name first, so names like "chapters/x.tex" work; the default
    // content "x" leaves the file non-empty; returns the full path.
    QString touch(const QString &name, const QByteArray &bytes = "x")
    {
        QDir(dir.path()).mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    // Does what the main window does on opening a document: adds it to the tree, then records its
    // node so findDocument finds it later.
    WorkplaceNode *openDocument(const QString &file)
    {
        WorkplaceNode *node = workplace.AddDocumentToWorkplace(file);
        documents.open[file] = node;
        return node;
    }
    // Direct children only, in tree order; grandchildren are not listed.
    QStringList captions(WorkplaceNode *node) const
    {
        QStringList list;
        for (const auto &child : node->children())
            list.append(child->caption);
        return list;
    }

    QTemporaryDir dir;
    FakeDocuments documents;
    // Members are built in declaration order, so documents exists before the Workplace gets its
    // address, and it is destroyed after the Workplace.
    Workplace workplace { &documents };
    QStringList errors;
    QStringList questions;
    // Yes by default, so questions are accepted unless a test says otherwise.
    Workplace::Dialogs::Answer answer = Workplace::Dialogs::Yes;
    // Empty by default, which the save dialog lambda reports as cancelled.
    QString saveName;
    QString addName;
};

// The implicit project takes its caption from the document's base name, stores the .tvp name it
// would be saved under without having a file, and picks up the .bib of the same base name as a
// second child.
TEST_F(WorkplaceTest, OpeningADocumentMakesAnImplicitProjectWithTheDatabaseBesideIt)
{
    const QString tex = touch(QStringLiteral("thesis.tex"));
    const QString bib = touch(QStringLiteral("thesis.bib"));
    WorkplaceNode *node = openDocument(tex);

    ASSERT_EQ(workplace.root()->childCount(), 1);
    WorkplaceNode *project = workplace.root()->child(0);
    EXPECT_EQ(project->caption, QStringLiteral("Project thesis"));
    EXPECT_EQ(project->data.Kind, nkProject);
    EXPECT_FALSE(project->data.HasFile);
    // The name is set even though HasFile is false; it is only where a save would write.
    EXPECT_EQ(project->data.FileName, path(QStringLiteral("thesis.tvp")));
    EXPECT_EQ(captions(project), (QStringList { QStringLiteral("thesis.tex"), QStringLiteral("thesis.bib") }));
    // The document is marked with the main-file image, yet MainFileOf gives an empty string for it
    // below.
    EXPECT_EQ(node->image, WorkplaceImage::MainFile);
    EXPECT_EQ(node->data.Position, -1);
    EXPECT_EQ(project->child(1)->data.FileName, bib);
    // A bare upper-case extension gives the same image as the .bib node, so extensions are matched
    // without regard to case.
    EXPECT_EQ(project->child(1)->image, workplace.ImageIndexForExtension(QStringLiteral(".BIB")));
    EXPECT_TRUE(workplace.MainFileOf(tex).isEmpty());

    // The same document again finds its node.
    EXPECT_EQ(workplace.AddDocumentToWorkplace(tex), node);
    // Adding the same document again adds no second implicit project.
    EXPECT_EQ(workplace.root()->childCount(), 1);
}

// Accepts either a full path or a bare extension; .tex and .tvp have fixed images, and an unknown
// extension is appended once under its upper-case form.
TEST_F(WorkplaceTest, ImagesOfExtensionsAreAddedOnceAfterTheProgramsOwn)
{
    EXPECT_EQ(workplace.ImageIndexForExtension(QStringLiteral("/x/a.tex")), WorkplaceImage::Tex);
    EXPECT_EQ(workplace.ImageIndexForExtension(QStringLiteral(".tvp")), WorkplaceImage::Project);
    // "/x/a.pdf" gives ".pdf", unknown so far, so it is added as ".PDF" at index 7; ".PDF" then
    // finds that same entry.
    const int pdf = workplace.ImageIndexForExtension(QStringLiteral("/x/a.pdf"));
    EXPECT_EQ(pdf, 7);
    EXPECT_EQ(workplace.ImageIndexForExtension(QStringLiteral(".PDF")), pdf);
    EXPECT_EQ(workplace.IconList().at(pdf), QStringLiteral(".PDF"));
}

TEST_F(WorkplaceTest, ASavedProjectReopensWithItsMainFileForEveryFileAndIncludedFile)
{
    const QString a = touch(QStringLiteral("a.tex"));
    const QString b = touch(QStringLiteral("b.tex"));
    openDocument(a);
    WorkplaceNode *project = workplace.root()->child(0);
    // Set before AddFile because the add-file dialog reads it.
    addName = b;
    workplace.AddFile(project);
    // Adding a file marks the project changed, which makes closing it ask about saving.
    EXPECT_TRUE(project->data.Modified);
    WorkplaceNode *bNode = workplace.findFileNode(b);
    // Marking b as main moves the mark: a gets b as its main file and falls back to the plain .tex
    // image.
    workplace.SetMainFile(bNode);
    EXPECT_EQ(workplace.MainFileOf(a), b);
    EXPECT_EQ(project->child(0)->image, WorkplaceImage::Tex); // a lost its implicit mark

    // SaveProject appends ".tvp" to a name typed without one.
    saveName = path(QStringLiteral("thesis")); // typed without an extension
    workplace.SaveProject(project);
    const QString saved = path(QStringLiteral("thesis.tvp"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Format traced: caption line, then "a" nests one level under the project, "***" climbs out of
    // it, "b@" is a file marked main, "***" climbs out of b and the last "***" out of the project;
    // lines end with CR LF.
    EXPECT_EQ(file.readAll(), ("Project a\r\n" + a + "\r\n***\r\n" + b + "@\r\n***\r\n***\r\n").toUtf8());
    EXPECT_TRUE(project->data.HasFile);
    EXPECT_FALSE(project->data.Modified);

    // Closed (its open document with it) and opened again.
    workplace.CloseProject(project);
    // Saved and unchanged, so closing asks nothing.
    EXPECT_TRUE(questions.isEmpty()); // nothing unsaved to ask about
    // Only a is in the window list, so only a is closed; b was added to the project but never
    // opened.
    EXPECT_EQ(documents.closed, QStringList { a });
    EXPECT_EQ(workplace.root()->childCount(), 0);
    ASSERT_TRUE(workplace.OpenProject(saved));
    ASSERT_EQ(workplace.root()->childCount(), 1);
    project = workplace.root()->child(0);
    EXPECT_EQ(project->caption, QStringLiteral("Project a"));
    EXPECT_EQ(workplace.MainFileOf(a), b);
    // The main file is its own main file.
    EXPECT_EQ(workplace.MainFileOf(b), b);
    EXPECT_EQ(workplace.findFileNode(b)->image, WorkplaceImage::MainFile);

    // An included file found below a document answers the same main file.
    StructureEntry include;
    include.kind = StructureEntry::Kind::File;
    include.caption = QStringLiteral("chap.tex");
    include.includeFile = path(QStringLiteral("chap.tex"));
    // Taken from a's node after reopening, so it already carries b from the project file.
    include.mainFile = workplace.findFileNode(a)->data.MainFile;
    include.level = 0;
    // The parent is found by its caption "a.tex", which is the caption of a's file node.
    ASSERT_TRUE(workplace.insertStructureEntry(workplace.findFileNode(a), include, QStringLiteral("a.tex")));
    EXPECT_EQ(workplace.MainFileOf(include.includeFile), b);

    // Opened twice: the second time is refused.
    EXPECT_TRUE(workplace.OpenProject(saved));
    // OpenProject still gives true for a project already open; true here means the name was
    // handled as a project, not that a new one was added.
    EXPECT_EQ(errors.last(), QStringLiteral("The project ") + saved + QStringLiteral(" is already open!"));
}

TEST_F(WorkplaceTest, OpeningAProjectThatListsAnOpenDocumentTakesItsNode)
{
    const QString a = touch(QStringLiteral("a.tex"));
    const QString b = touch(QStringLiteral("b.tex"));
    WorkplaceNode *aNode = openDocument(a);
    // LF line ends, a blank line and a surplus "***" are all read; "a@" marks a as main and b sits
    // at project level because "***" follows a.
    const QString project = touch(QStringLiteral("p.tvp"), ("Mine\n" + a + "@\n***\n\n" + b + "\n***\n***\n***\n").toUtf8());

    ASSERT_TRUE(workplace.OpenProject(project));
    // The implicit project that held a is replaced, not kept beside the new one.
    ASSERT_EQ(workplace.root()->childCount(), 1); // the implicit project went
    WorkplaceNode *projectNode = workplace.root()->child(0);
    EXPECT_EQ(projectNode->caption, QStringLiteral("Mine"));
    EXPECT_EQ(captions(projectNode), (QStringList { QStringLiteral("a.tex"), QStringLiteral("b.tex") }));
    // The same node object moves into the new project, so the pointer held for the window stays
    // valid.
    EXPECT_EQ(projectNode->child(0), aNode); // the window keeps its node
    EXPECT_EQ(documents.open.value(a), aNode);
    // b follows a, which the file marks with "@", so a is b's main file.
    EXPECT_EQ(workplace.MainFileOf(b), a);
}

TEST_F(WorkplaceTest, ProjectFilesAreReadWithEitherLineEndAndStrayLines)
{
    // Each case is raw bytes and the steps expected from them, written as a path with "@" for a
    // main file or "***" for a climb: CR LF, bare CR, and LF with blank lines that give no step.
    const QList<QPair<QByteArray, QStringList>> cases = {
        { "Cap\r\n/p/a.tex\r\n***\r\n/p/b.tex\r\n***\r\n***\r\n", { "/p/a.tex", "***", "/p/b.tex", "***", "***" } },
        { "Cap\r/p/a.tex@\r***\r", { "/p/a.tex@", "***" } },
        { "Cap\n\n/p/a.tex\n\n***\n", { "/p/a.tex", "***" } },
    };
    for (const auto &[bytes, expected] : cases) {
        const ProjectFile::Contents contents = ProjectFile::parse(bytes);
        EXPECT_EQ(contents.caption, QStringLiteral("Cap"));
        QStringList steps;
        for (const ProjectFile::Step &step : contents.steps)
            steps.append(step.up ? QStringLiteral("***") : step.path + (step.main ? QStringLiteral("@") : QString()));
        EXPECT_EQ(steps, expected) << bytes.constData();
    }
    // Empty input is read without error and gives an empty caption.
    EXPECT_TRUE(ProjectFile::parse("").caption.isEmpty());
    // A first line "[Project]" marks the older ini-like format.
    EXPECT_TRUE(ProjectFile::parse("[Project]\r\n").legacy);

    // A damaged line is reported and left out; the rest is read.
    const QString damaged = touch(QStringLiteral("damaged.tvp"), QByteArray("Cap\n/p/a.tex\n***\n\x01\x02garbage\x00\n/p/b.tex\n***\n***\n", 45));
    ASSERT_TRUE(workplace.OpenProject(damaged));
    EXPECT_EQ(captions(workplace.root()->child(0)), (QStringList { QStringLiteral("a.tex"), QStringLiteral("b.tex") }));
    // Exactly one error: the damaged line is reported once and both real files are still read.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().endsWith(QStringLiteral("Message: Line 4 is not a file name.")));
    // Closed so that root()->child(0) below is the next project opened.
    workplace.CloseProject(workplace.root()->child(0));

    // "***" lines beyond the project, and an empty caption, are harmless.
    const QString a = touch(QStringLiteral("a.tex"));
    // The leading empty line gives an empty caption, and two "***" before any file climb beyond
    // the project without effect, so a lands at project level.
    ASSERT_TRUE(workplace.OpenProject(touch(QStringLiteral("q.tvp"), ("\n***\n***\n" + a + "\n***\n").toUtf8())));
    EXPECT_EQ(workplace.root()->child(0)->caption, QString());
    EXPECT_EQ(captions(workplace.root()->child(0)), QStringList { QStringLiteral("a.tex") });
}

// Files nest one under the other while no "***" follows them. A chain deeper
// than the limit keeps the files that fit and reports the first line that
// went too deep; the "***" lines still climb out of the files left out, so a
// file after the chain lands where the project file puts it.
TEST_F(WorkplaceTest, FilesNestNoDeeperThanTheLimit)
{
    // Five files more than the limit, each nested in the one before since no "***" comes between
    // them.
    const int chain = ProjectFile::maxDepth + 5;
    QByteArray text = "Deep\n";
    for (int i = 0; i < chain; ++i)
        text += path(QStringLiteral("f%1.tex").arg(i)).toUtf8() + "\n";
    for (int i = 0; i < chain; ++i)
        text += "***\n";
    // after.tex then lands directly under the project, followed by one "***" out of after.tex.
    text += path(QStringLiteral("after.tex")).toUtf8() + "\n***\n";
    const QString deep = touch(QStringLiteral("deep.tvp"), text);

    ASSERT_TRUE(workplace.OpenProject(deep));
    EXPECT_EQ(errors, QStringList { QStringLiteral("Error reading project \"%1\": \n\rMessage: Line %2: files nest "
                                                   "deeper than %3 levels.")
                                        .arg(deep)
                                        .arg(ProjectFile::maxDepth + 2)
                                        .arg(ProjectFile::maxDepth) });
    WorkplaceNode *project = workplace.root()->child(0);
    // after.tex is listed ahead of f0.tex although it was read later.
    EXPECT_EQ(captions(project), (QStringList { QStringLiteral("after.tex"), QStringLiteral("f0.tex") }));
    int depth = 0;
    // Descends through the last child at each level and counts the levels until a node has no
    // children.
    for (WorkplaceNode *node = project; node->childCount() > 0; node = node->child(node->childCount() - 1)) {
        ++depth;
        ASSERT_LE(depth, ProjectFile::maxDepth);
        // The last child at depth d is f(d-1), so the kept chain runs unbroken from f0.
        EXPECT_EQ(node->child(node->childCount() - 1)->caption, QStringLiteral("f%1.tex").arg(depth - 1));
    }
    // Exactly maxDepth levels remain: f0 to f(maxDepth-1).
    EXPECT_EQ(depth, ProjectFile::maxDepth);
}

// A project file keeps the name it was opened with, whatever the case of
// its extension: it is found when opened again, and saving rewrites it.
TEST_F(WorkplaceTest, AnUpperCaseProjectFileKeepsItsName)
{
    const QString a = touch(QStringLiteral("a.tex"));
    const QString upper = touch(QStringLiteral("P.TVP"), ("Upper\n" + a + "\n***\n***\n").toUtf8());
    ASSERT_TRUE(workplace.OpenProject(upper));
    WorkplaceNode *project = workplace.root()->child(0);
    // The name is kept as given, upper-case extension included.
    EXPECT_EQ(project->data.FileName, upper);

    // Opening the same name again is recognised and refused with the usual message, adding no
    // project.
    EXPECT_TRUE(workplace.OpenProject(upper));
    EXPECT_EQ(workplace.root()->childCount(), 1);
    EXPECT_EQ(errors, QStringList { QStringLiteral("The project ") + upper + QStringLiteral(" is already open!") });

    // saveName is empty, and an empty name cancels a save that asks for one, so rewriting the file
    // shows that a project with a file is saved under its own name.
    workplace.SaveProject(project);
    // No lower-case "p.tvp" appears beside the original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
        (QStringList { QStringLiteral("P.TVP"), QStringLiteral("a.tex") }));
    QFile file(upper);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read with LF, written back with CR LF.
    EXPECT_EQ(file.readAll(), ("Upper\r\n" + a + "\r\n***\r\n***\r\n").toUtf8());
}

// The implicit project of a document has no file, so the project file of
// the same name is not open yet: it opens and takes the document's node.
TEST_F(WorkplaceTest, TheProjectFileNamedLikeAnImplicitProjectOpens)
{
    const QString tex = touch(QStringLiteral("thesis.tex"));
    WorkplaceNode *node = openDocument(tex);
    const QString tvp = touch(QStringLiteral("thesis.tvp"), ("Thesis\n" + tex + "@\n***\n***\n").toUtf8());

    // The implicit project's stored .tvp name matches, but it has no file, so this is no "already
    // open" case and no error is shown.
    ASSERT_TRUE(workplace.OpenProject(tvp));
    EXPECT_EQ(errors, QStringList());
    ASSERT_EQ(workplace.root()->childCount(), 1);
    WorkplaceNode *project = workplace.root()->child(0);
    EXPECT_EQ(project->caption, QStringLiteral("Thesis"));
    EXPECT_TRUE(project->data.HasFile);
    // The document's existing node is moved into the opened project.
    EXPECT_EQ(project->child(0), node);
}

// A project written by hand or moved with its files names them relative to
// itself; they are the project folder's files, whatever the current folder.
TEST_F(WorkplaceTest, RelativeNamesInAProjectAreItsFoldersFiles)
{
    const QString main = touch(QStringLiteral("main.tex"));
    const QString chapter = touch(QStringLiteral("ch1.tex"));
    // Both names are relative to the project's folder; "./sub/../ch1.tex" is cleaned to ch1.tex in
    // that folder, and ch1 nests under main since no "***" comes between them.
    const QString tvp = touch(QStringLiteral("book.tvp"), "Book\nmain.tex@\n./sub/../ch1.tex\n***\n***\n");

    ASSERT_TRUE(workplace.OpenProject(tvp));
    EXPECT_EQ(errors, QStringList());
    WorkplaceNode *project = workplace.root()->child(0);
    ASSERT_EQ(project->childCount(), 1);
    EXPECT_EQ(project->child(0)->data.FileName, main);
    ASSERT_EQ(project->child(0)->childCount(), 1);
    EXPECT_EQ(project->child(0)->child(0)->data.FileName, chapter);
    // A file nested under the "@" file takes it as its main file.
    EXPECT_EQ(workplace.MainFileOf(chapter), main);

    // The same project by another spelling of its name is already open.
    ASSERT_TRUE(workplace.OpenProject(dir.path() + QStringLiteral("/sub/../book.tvp")));
    EXPECT_EQ(errors, QStringList { QStringLiteral("The project %1 is already open!").arg(tvp) });
    EXPECT_EQ(workplace.root()->childCount(), 1);
}

TEST_F(WorkplaceTest, LegacyProjectsAreReadAndDamagedOnesKeepWhatCouldBeRead)
{
    // FileNumber=2 names File2 as main; File4 comes after the gap at 3 and is not in the tree.
    const QString good = touch(QStringLiteral("old.tvp"),
        "[Project]\r\n[MainFile]\r\nFileNumber=2\r\n[ProjectFiles]\r\nFile1=/x/b.tex\r\n"
        "File2=./a.tex\r\nFile4=/x/skipped.tex\r\n");
    ASSERT_TRUE(workplace.OpenProject(good));
    WorkplaceNode *project = workplace.root()->child(0);
    // The legacy format has no caption line, so the caption comes from the file's base name.
    EXPECT_EQ(project->caption, QStringLiteral("Project old"));
    EXPECT_TRUE(project->data.HasFile);
    // A relative name is the project folder's.
    EXPECT_EQ(captions(project), (QStringList { QStringLiteral("a.tex"), QStringLiteral("b.tex") }));
    EXPECT_EQ(project->child(0)->data.FileName, path(QStringLiteral("a.tex")));
    // b's main file is a's full path, resolved against the project folder.
    EXPECT_EQ(workplace.MainFileOf(QStringLiteral("/x/b.tex")), path(QStringLiteral("a.tex")));
    EXPECT_EQ(project->child(0)->image, WorkplaceImage::MainFile);
    EXPECT_EQ(project->child(1)->image, WorkplaceImage::Tex);
    EXPECT_TRUE(errors.isEmpty());

    // A stray line between File1 and File2 gives one error, and both files are still read.
    const QString damaged = touch(QStringLiteral("bad.tvp"), "[Project]\n[ProjectFiles]\nFile1=/x/one.tex\ngarbage\nFile2=/x/two.tex\n");
    workplace.OpenProject(damaged);
    ASSERT_EQ(workplace.root()->childCount(), 2);
    EXPECT_EQ(workplace.root()->child(1)->childCount(), 2);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Error reading project \"") + damaged + QStringLiteral("\": \n\rMessage: ")));
}

TEST_F(WorkplaceTest, MissingProjectFilesAndOtherExtensions)
{
    // A missing .tvp is reported and still gives true, while a file of another extension gives
    // false and no error.
    EXPECT_TRUE(workplace.OpenProject(path(QStringLiteral("none.tvp"))));
    EXPECT_EQ(errors, QStringList { QStringLiteral("The file ") + path(QStringLiteral("none.tvp")) + QStringLiteral(" does not exist!") });
    EXPECT_FALSE(workplace.OpenProject(touch(QStringLiteral("notes.txt"))));
    EXPECT_EQ(workplace.root()->childCount(), 0);
}

// canDrop accepts a file onto a project and refuses a file onto a file, a project onto a project,
// a section onto a project and a file onto the root.
TEST_F(WorkplaceTest, DropRules)
{
    const QString a = touch(QStringLiteral("a.tex"));
    const QString b = touch(QStringLiteral("b.tex"));
    WorkplaceNode *aNode = openDocument(a);
    WorkplaceNode *bNode = openDocument(b);
    WorkplaceNode *aProject = aNode->parent();
    WorkplaceNode *bProject = bNode->parent();
    TStructureData section;
    section.Kind = nkSection;
    WorkplaceNode *sectionNode = workplace.model()->addNode(aNode, QStringLiteral("Intro"), 3, section);

    struct Case {
        WorkplaceNode *dragged, *target;
        bool accepted;
    };
    for (const Case &c : { Case { bNode, aProject, true }, Case { bNode, aNode, false }, Case { aProject, bProject, false },
             Case { sectionNode, bProject, false }, Case { bNode, workplace.root(), false } })
        EXPECT_EQ(Workplace::canDrop(c.dragged, c.target), c.accepted) << c.dragged->caption.toStdString() << " on "
                                                                       << c.target->caption.toStdString();

    // The only file of an implicit project moves; the emptied project goes.
    workplace.drop(bNode, aProject);
    EXPECT_EQ(workplace.root()->childCount(), 1);
    EXPECT_EQ(bNode->parent(), aProject);
    EXPECT_TRUE(aProject->data.Modified);
    // The moved file loses the main-file mark and takes its extension's image.
    EXPECT_EQ(bNode->image, workplace.ImageIndexForExtension(QStringLiteral(".tex"))); // main-file mark dropped

    // Out of a saved project the project stays, marked changed.
    const QString c = touch(QStringLiteral("c.tex"));
    WorkplaceNode *cNode = openDocument(c);
    // With HasFile set, c's project is not removed once emptied; it stays and is marked changed.
    cNode->parent()->data.HasFile = true;
    WorkplaceNode *cProject = cNode->parent();
    workplace.drop(cNode, aProject);
    EXPECT_EQ(workplace.root()->childCount(), 2);
    EXPECT_TRUE(cProject->data.Modified);

    // An included file below a document is copied, not moved.
    TStructureData include;
    include.Kind = nkFile;
    include.FileName = include.IncludeFile = path(QStringLiteral("chap.tex"));
    include.MainFile = a;
    include.Level = 1;
    WorkplaceNode *includeNode = workplace.model()->addNode(sectionNode, QStringLiteral("chap.tex"), 7, include);
    // The included file stays under its section; the project gets a new node that keeps MainFile
    // and Level.
    workplace.drop(includeNode, cProject);
    EXPECT_EQ(includeNode->parent(), sectionNode);
    // c was moved out above, so the copy is the project's only child.
    ASSERT_EQ(cProject->childCount(), 1);
    EXPECT_EQ(cProject->child(0)->data.MainFile, a);
    EXPECT_EQ(cProject->child(0)->data.Level, 1);
}

TEST_F(WorkplaceTest, DeleteNodeTreeClosesDocumentsChildrenFirstUnlessShuttingDown)
{
    const QString a = touch(QStringLiteral("a.tex"));
    const QString b = touch(QStringLiteral("b.tex"));
    WorkplaceNode *aNode = openDocument(a);
    WorkplaceNode *project = aNode->parent();
    addName = b;
    workplace.AddFile(project);
    // Registered by hand because AddFile does not add b to the window list.
    documents.open[b] = workplace.findFileNode(b);

    answer = Workplace::Dialogs::No;
    // The project was changed by AddFile, so it asks about saving; No closes it without writing
    // a.tvp.
    workplace.CloseProject(project);
    EXPECT_EQ(questions, QStringList { QStringLiteral("Save project Project a?") });
    // b, the last child, is closed before a.
    EXPECT_EQ(documents.closed, (QStringList { b, a })); // last child first
    EXPECT_EQ(workplace.root()->childCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.tvp"))));

    documents.shutting = true;
    documents.closed.clear();
    openDocument(a);
    // With shutting set, deleting the tree closes no document.
    workplace.DeleteNodeTree(workplace.root()->child(0), true);
    EXPECT_TRUE(documents.closed.isEmpty());
}

TEST_F(WorkplaceTest, RemoveFileAndReleasingADocument)
{
    const QString a = touch(QStringLiteral("a.tex"));
    WorkplaceNode *aNode = openDocument(a);
    // The root is refused with an error and nothing else happens.
    workplace.RemoveFile(workplace.root());
    EXPECT_EQ(errors, QStringList { QStringLiteral("You can't remove the root!") });

    WorkplaceNode *project = aNode->parent();
    // Answer stays Yes, so the file is removed; the emptied project stays, marked changed, because
    // it changed.
    workplace.RemoveFile(aNode);
    EXPECT_EQ(questions, QStringList { QStringLiteral("Remove file a.tex from project?") });
    EXPECT_EQ(project->childCount(), 0);
    EXPECT_TRUE(project->data.Modified);
    // The removal signal reached the handler in SetUp, which cleared the window's node.
    EXPECT_EQ(documents.open.value(a), nullptr); // the window no longer holds the node

    // Releasing a document removes its outline and its unchanged implicit project.
    const QString b = touch(QStringLiteral("b.tex"));
    WorkplaceNode *bNode = openDocument(b);
    TStructureData section;
    section.Kind = nkSection;
    workplace.model()->addNode(bNode, QStringLiteral("Intro"), 3, section);
    // Removes b's outline and its unchanged implicit project, leaving only a's changed project.
    workplace.ReleaseDocumentNode(bNode);
    EXPECT_EQ(workplace.root()->childCount(), 1); // the changed project of a.tex stays
}

TEST_F(WorkplaceTest, SaveCancelledOrOverwriteDeclinedWritesNothing)
{
    WorkplaceNode *project = openDocument(touch(QStringLiteral("a.tex")))->parent();
    saveName.clear();
    // An empty name from the dialog gives false and writes nothing.
    EXPECT_FALSE(workplace.SaveProjectNode(project));
    saveName = touch(QStringLiteral("taken.tvp"), "keep");
    answer = Workplace::Dialogs::No;
    // An existing file with overwrite declined gives false and keeps its content and the project's
    // HasFile.
    EXPECT_FALSE(workplace.SaveProjectNode(project));
    QFile taken(saveName);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("keep"));
    EXPECT_FALSE(project->data.HasFile);
}

// "Save project ...?" answered Yes and then no name given: the project
// stays with its files and documents; answered No, it closes.
TEST_F(WorkplaceTest, CloseProjectKeepsAProjectWhoseSaveGotNoName)
{
    WorkplaceNode *project = openDocument(touch(QStringLiteral("a.tex")))->parent();
    addName = touch(QStringLiteral("b.tex"));
    workplace.AddFile(project);
    ASSERT_TRUE(project->data.Modified);
    saveName.clear();
    answer = Workplace::Dialogs::Yes;
    // The project was changed, Yes asks for a name, the empty name cancels, so CloseProject gives
    // false and keeps the files and open documents.
    EXPECT_FALSE(workplace.CloseProject(project));
    ASSERT_EQ(workplace.root()->childCount(), 1);
    EXPECT_EQ(captions(workplace.root()->child(0)), (QStringList { QStringLiteral("a.tex"), QStringLiteral("b.tex") }));
    EXPECT_TRUE(documents.closed.isEmpty());
    answer = Workplace::Dialogs::No;
    // Answered No, the project closes without saving, and only a is closed because b was never
    // opened in a window.
    EXPECT_TRUE(workplace.CloseProject(project));
    EXPECT_EQ(workplace.root()->childCount(), 0);
    EXPECT_EQ(documents.closed, QStringList { path(QStringLiteral("a.tex")) });
}

// The outline example: \part, \chapter, \section, \subsection are levels 0-3.
TEST_F(WorkplaceTest, OutlineEntriesHangBelowTheirParentsAndTheCaretSelectsTheSectionBefore)
{
    const QString a = touch(QStringLiteral("a.tex"));
    WorkplaceNode *fileNode = openDocument(a);
    const QString text = QStringLiteral("\\chapter{A} \\section{B} \\subsection{C} \\section{D} \\chapter{E}");
    // Entries come back with the index of their parent, or -1 at the top: A and E are top, B and D
    // hang under A, C under B.
    const QList<StructureEntry> entries = ScanStructure(text, { QStringLiteral("\\part"), QStringLiteral("\\chapter"), QStringLiteral("\\section"), QStringLiteral("\\subsection") },
        a, QString());
    for (const StructureEntry &entry : entries)
        workplace.insertStructureEntry(fileNode, entry, entry.parent >= 0 ? entries[entry.parent].caption : QString());

    EXPECT_EQ(captions(fileNode), (QStringList { QStringLiteral("A"), QStringLiteral("E") }));
    WorkplaceNode *aNode = fileNode->child(0);
    EXPECT_EQ(captions(aNode), (QStringList { QStringLiteral("B"), QStringLiteral("D") }));
    EXPECT_EQ(captions(aNode->child(0)), QStringList { QStringLiteral("C") });
    EXPECT_EQ(aNode->data.Kind, nkSection);
    // Chapters and sections alike become nkSection nodes with the folder image.
    EXPECT_EQ(aNode->image, WorkplaceImage::Folder);

    const struct {
        int caret;
        QString expected;
    } carets[] = {
        { 0, QStringLiteral("a.tex") }, // on A's backslash: the section before it
        { 5, QStringLiteral("A") },
        { int(text.indexOf(QStringLiteral("\\section{D}"))) + 1, QStringLiteral("D") },
        { int(text.size()), QStringLiteral("E") },
    };
    // Caret 0 sits on A's backslash and gives the file node, since the node chosen is the one
    // before the caret; 5 is inside A; one past D's backslash gives D; the end gives E.
    for (const auto &c : carets) {
        WorkplaceNode *node = Workplace::nodeAtCaret(fileNode, c.caret);
        ASSERT_TRUE(node) << c.caret;
        EXPECT_EQ(node->caption, c.expected) << c.caret;
    }

    // Two sections of the same caption: the children of the second land
    // below the first, which comes first in tree order.
    WorkplaceNode *twin = openDocument(touch(QStringLiteral("twin.tex")));
    // The parent captions "X" and "x" differ only in case, and Y, whose parent is "x", lands under
    // the first "X" in tree order, so parent captions are matched without regard to case.
    const QList<StructureEntry> twins = ScanStructure(QStringLiteral("\\chapter{A}\\section{X}\\chapter{B}\\section{x}\\subsection{Y}"),
        { QStringLiteral("\\part"), QStringLiteral("\\chapter"), QStringLiteral("\\section"),
            QStringLiteral("\\subsection") },
        path(QStringLiteral("twin.tex")), QString());
    for (const StructureEntry &entry : twins)
        workplace.insertStructureEntry(twin, entry, entry.parent >= 0 ? twins[entry.parent].caption : QString());
    EXPECT_EQ(captions(twin->child(0)->child(0)), QStringList { QStringLiteral("Y") });
    EXPECT_EQ(twin->child(1)->child(0)->childCount(), 0);

    // An included file named relative to the main file's folder gets its
    // full path.
    StructureEntry chapter;
    chapter.kind = StructureEntry::Kind::File;
    chapter.caption = QStringLiteral("intro.tex");
    // A relative include is joined to the main file's folder, giving the temporary folder's
    // "chapters/intro.tex".
    chapter.includeFile = QStringLiteral("chapters/intro.tex");
    chapter.mainFile = a;
    WorkplaceNode *chapterNode = workplace.insertStructureEntry(fileNode, chapter, QStringLiteral("E"));
    ASSERT_TRUE(chapterNode);
    EXPECT_EQ(chapterNode->data.FileName, path(QStringLiteral("chapters/intro.tex")));

    // An entry whose parent is not found is dropped.
    StructureEntry orphan = entries.last();
    // No node has the caption "nowhere", so nothing is inserted and nullptr comes back.
    EXPECT_EQ(workplace.insertStructureEntry(fileNode, orphan, QStringLiteral("nowhere")), nullptr);
}

// The reopen list: a main document before the chapters opened from its
// outline, the active document (the last) still last.
TEST(ReopenOrder, PutsOpenMainFilesBeforeTheirChaptersAndKeepsTheActiveOneLast)
{
    struct Case {
        const char *what;
        QStringList documents;
        QMap<QString, QString> mainFiles; // document -> main file
        QStringList expected;
    };
    // Traced for the cycle: p's main file q is open, so q goes before p; q is also the active
    // document, so it is named again at the end, giving q, p, q.
    const Case cases[] = {
        { "no main files: as given", { "/a.tex", "/b.tex" }, {}, { "/a.tex", "/b.tex" } },
        { "the main file already comes first", { "/main.tex", "/ch1.tex" }, { { "/ch1.tex", "/main.tex" } },
            { "/main.tex", "/ch1.tex" } },
        { "an active main file moves forward and is named again",
            { "/ch1.tex", "/x.tex", "/main.tex" }, { { "/ch1.tex", "/main.tex" } },
            { "/main.tex", "/ch1.tex", "/x.tex", "/main.tex" } },
        { "a main file that is not open is not added", { "/ch1.tex" }, { { "/ch1.tex", "/main.tex" } }, { "/ch1.tex" } },
        { "two books, each main before its chapters",
            { "/a/ch.tex", "/b/ch.tex", "/b/main.tex", "/a/main.tex" },
            { { "/a/ch.tex", "/a/main.tex" }, { "/b/ch.tex", "/b/main.tex" } },
            { "/a/main.tex", "/a/ch.tex", "/b/main.tex", "/b/ch.tex", "/a/main.tex" } },
        { "a main file of its own (a project's) stays once", { "/main.tex" }, { { "/main.tex", "/main.tex" } },
            { "/main.tex" } },
        { "main files found by the file system's rule for case", { "/ch.tex", "/Main.tex" },
            { { "/ch.tex", "/MAIN.TEX" } },
            FileNames::caseSensitivity() == Qt::CaseSensitive ? QStringList { "/ch.tex", "/Main.tex" }
                                                              : QStringList { "/Main.tex", "/ch.tex", "/Main.tex" } },
        { "a cycle ends", { "/p.tex", "/q.tex" }, { { "/p.tex", "/q.tex" }, { "/q.tex", "/p.tex" } },
            { "/q.tex", "/p.tex", "/q.tex" } },
        { "nothing open", {}, {}, {} },
    };
    for (const Case &c : cases) {
        // Documents without an entry get an empty string, read as having no main file.
        const auto mainFileOf = [&c](const QString &document) { return c.mainFiles.value(document); };
        EXPECT_EQ(ReopenOrder(c.documents, mainFileOf), c.expected) << c.what;
    }
}

} // namespace

TEST_F(WorkplaceTest, TheCommandsSeeEachNodeAndTheProjectFileThatHoldsIt)
{
    const QString a = touch(QStringLiteral("a.tex"));
    touch(QStringLiteral("chapter.tex"));
    WorkplaceNode *fileNode = openDocument(a);
    const QString text = QStringLiteral("\\chapter{A} \\include{chapter}");
    // Only \chapter is listed as an outline command, yet the \include still gives a file node
    // below a.tex, found by the walk below.
    const QList<StructureEntry> entries = ScanStructure(text, { QStringLiteral("\\chapter") }, a, QString());
    for (const StructureEntry &entry : entries)
        workplace.insertStructureEntry(fileNode, entry, entry.parent >= 0 ? entries[entry.parent].caption : QString());
    WorkplaceNode *project = fileNode->parent();
    WorkplaceNode *section = fileNode->child(0);
    ASSERT_TRUE(section);
    WorkplaceNode *included = nullptr;
    // Records the first nkFile node other than the document itself; the callback's result turns
    // true once one is found.
    fileNode->walk([&](WorkplaceNode *n) {
        if (n->data.Kind == nkFile && n != fileNode)
            included = n;
        return included != nullptr;
    });
    ASSERT_TRUE(included);

    // The file column is the project file a node belongs to: none for nothing, the root or a
    // project; the file node itself; and a.tex for the section and for the file included below it.
    const struct
    {
        WorkplaceNode *node;
        TreeNodeKind kind;
        WorkplaceNode *file;
    } rows[] = {
        { nullptr, TreeNodeKind::None, nullptr },
        { workplace.root(), TreeNodeKind::Root, nullptr },
        { project, TreeNodeKind::Project, nullptr },
        { fileNode, TreeNodeKind::ProjectFile, fileNode },
        { section, TreeNodeKind::Section, fileNode },
        { included, TreeNodeKind::IncludedFile, fileNode },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(Workplace::nodeKind(row.node), row.kind) << (row.node ? qPrintable(row.node->caption) : "none");
        EXPECT_EQ(Workplace::ProjectFileOf(row.node), row.file);
    }
}
