#include "config/CleanupPage.h"

#include "base/Options.h"
#include "config/TextLists.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *makeList(QWidget *parent, const char *name, const QString &hint, QStringList &lines)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(hint);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QObject::connect(edit, &QPlainTextEdit::textChanged, parent,
        [edit, &lines] { lines = TextListFile::lines(edit->toPlainText()); });
    return edit;
}

} // namespace

CleanupPage::CleanupPage(Options &options, QWidget *parent) : QWidget(parent), options_(options)
{
    setObjectName(QStringLiteral("TabCleanup"));
    EditExt = makeList(this, "EditExt", tr("Enter Extensions of files to delete. Format: .???"),
        options_.cleanExtensions);
    EditDir = makeList(this, "EditDir", tr("Append // to include Subdirectories"), options_.cleanFolders);

    auto *files = new QGroupBox(tr("Files to clean"), this);
    auto *filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(EditExt);

    auto *folders = new QGroupBox(tr("Directories to clean"), this);
    auto *addButton = new QPushButton(tr("&Add Folder..."), folders);
    addButton->setObjectName(QStringLiteral("btnAddCleanDir"));
    connect(addButton, &QPushButton::clicked, this, &CleanupPage::addFolder);
    auto *foldersLayout = new QVBoxLayout(folders);
    foldersLayout->addWidget(EditDir);
    foldersLayout->addWidget(addButton, 0, Qt::AlignRight);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(files, 1);
    layout->addWidget(folders, 2);
    load();
}

void CleanupPage::load()
{
    const QSignalBlocker blockExt(EditExt);
    const QSignalBlocker blockDir(EditDir);
    EditExt->setPlainText(options_.cleanExtensions.join(QLatin1Char('\n')));
    EditDir->setPlainText(options_.cleanFolders.join(QLatin1Char('\n')));
}

void CleanupPage::addFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Directories to clean"));
    if (folder.isEmpty())
        return;
    QStringList lines = options_.cleanFolders;
    lines.append(folder);
    EditDir->setPlainText(lines.join(QLatin1Char('\n')));
}
