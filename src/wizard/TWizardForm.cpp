/*
 * A setup dialog of five pages (welcome, install root, programs, viewers, summary) held in a
 * QStackedWidget and stepped with Back and Next. Each time a page is shown, showPage calls
 * preparePage to refill its texts and lists from root_ and the distribution name. Next first runs
 * validate on the page being left, and that step may replace root_. Checked rows in ListView1 and
 * ListView2 carry an index into WizardSetup's program lists and the file found for it. chosen
 * gathers these rows for the summary and for Finish, which writes the settings and then launches
 * the main program through start_.
 */
#include "wizard/TWizardForm.h"

#include "base/DefaultSettings.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data roles. ProgramRole holds the row's index into WizardSetup::texPrograms or
// WizardSetup::viewers; FileRole holds the program file found for that row, empty when none was
// found.
constexpr int ProgramRole = Qt::UserRole;
constexpr int FileRole = Qt::UserRole + 1;

// Shown as clickable links on the welcome page and, when no viewer is found, on the viewer page.
const QString texLiveAddress = QStringLiteral("https://tug.org/texlive/");
const QString viewerAddress = QStringLiteral("https://pwmt.org/projects/zathura/");

QString link(const QString &address)
{
    // %1 appears twice, so the address is both the link target and its visible text.
    return QStringLiteral("<a href=\"%1\">%1</a>").arg(address);
}

QLabel *title(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    return label;
}

QLabel *text(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel *linkLabel(const QString &address, QWidget *parent)
{
    auto *label = new QLabel(link(address), parent);
    label->setOpenExternalLinks(true);
    // With external links enabled, a click opens the address in the system browser.
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

// Grid lines, whole rows, no editing, no sorting.
QTreeWidget *programList(const char *name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels({ QCoreApplication::translate("TWizardForm", "Name"),
        QCoreApplication::translate("TWizardForm", "Description") });
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    // The style sheet draws the right and bottom cell borders in the palette's midlight colour,
    // which gives the grid lines.
    list->setStyleSheet(QStringLiteral("QTreeView::item { border-bottom: 1px solid palette(midlight); "
                                       "border-right: 1px solid palette(midlight); }"));
    // The name column is 140 pixels wide and the description column takes the rest of the width.
    list->header()->resizeSection(0, 140);
    list->header()->setStretchLastSection(true);
    return list;
}

QTreeWidgetItem *programItem(QTreeWidget *list, int index, const WizardSetup::Program &program)
{
    auto *item = new QTreeWidgetItem(list, { program.name, program.description });
    // The row keeps its index in the source list, so it still maps to the right program after
    // earlier entries were skipped, as happens in the viewer list.
    item->setData(0, ProgramRole, index);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

} // namespace

TWizardForm::TWizardForm(const QString &root, QWidget *parent)
    : QDialog(parent), root_(root), foundRoot_(root), distribution_(WizardSetup::distributionName(root))
{
    setObjectName(QStringLiteral("TWizardForm"));
    setWindowTitle(tr("Tavrel Wizard"));
    // ask_ shows a warning box when only Ok is offered and a question box otherwise, and returns
    // the standard button that was clicked.
    ask_ = [this](const QString &message, int buttons) {
        const auto icon = buttons == QMessageBox::Ok ? QMessageBox::Warning : QMessageBox::Question;
        QMessageBox box(icon, windowTitle(), message, QMessageBox::StandardButtons(QFlag(buttons)), this);
        return box.exec();
    };
    // start_ looks for an executable named Tavrel next to this program and starts it detached, so
    // it outlives the dialog. On failure it fills why and returns false.
    start_ = [](QString &why) {
        const QString tavrel = QCoreApplication::applicationDirPath() + QStringLiteral("/Tavrel");
        if (!QFileInfo(tavrel).isExecutable()) {
            why = tr("%1 does not exist").arg(tavrel);
            return false;
        }
        if (!QProcess::startDetached(tavrel, {})) {
            why = tr("%1 could not be started").arg(tavrel);
            return false;
        }
        return true;
    };

    // Pages are added in the order welcome 0, root 1, programs 2, viewers 3, summary 4;
    // preparePage and validate switch on these indexes.
    pages_ = new QStackedWidget(this);

    auto *welcome = new QWidget(pages_);
    auto *welcomeLayout = new QVBoxLayout(welcome);
    welcomeLayout->addWidget(title(tr("Welcome to the Tavrel Wizard!"), welcome));
    // These labels start empty; preparePage fills in the distribution name each time the page is
    // shown.
    welcomeText_ = text(QString(), welcome);
    welcomeLayout->addWidget(welcomeText_);
    welcomeLayout->addWidget(linkLabel(texLiveAddress, welcome));
    welcomeAdvice_ = text(QString(), welcome);
    welcomeLayout->addWidget(welcomeAdvice_);
    welcomeLayout->addStretch();
    pages_->addWidget(welcome);

    auto *rootPage = new QWidget(pages_);
    auto *rootLayout = new QVBoxLayout(rootPage);
    rootTitle_ = title(QString(), rootPage);
    rootLayout->addWidget(rootTitle_);
    rootStatus_ = text(QString(), rootPage);
    rootLayout->addWidget(rootStatus_);
    auto *rootRow = new QHBoxLayout;
    rootEdit_ = new QLineEdit(rootPage);
    rootEdit_->setObjectName(QStringLiteral("EditRoot"));
    auto *browse = new QPushButton(tr("&Browse..."), rootPage);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    // browseRoot only fills the edit; validate checks the root and takes it over when Next is
    // pressed.
    connect(browse, &QPushButton::clicked, this, &TWizardForm::browseRoot);
    rootRow->addWidget(rootEdit_);
    rootRow->addWidget(browse);
    rootLayout->addLayout(rootRow);
    rootLayout->addStretch();
    pages_->addWidget(rootPage);

    auto *programs = new QWidget(pages_);
    auto *programsLayout = new QVBoxLayout(programs);
    programsTitle_ = title(QString(), programs);
    programsLayout->addWidget(programsTitle_);
    programsText_ = text(QString(), programs);
    programsLayout->addWidget(programsText_);
    ListView1 = programList("ListView1", programs);
    const QList<WizardSetup::Program> &texPrograms = WizardSetup::texPrograms();
    // One unticked row per known program; preparing page 2 ticks the rows whose file exists.
    for (int i = 0; i < texPrograms.size(); ++i)
        programItem(ListView1, i, texPrograms.at(i));
    programsLayout->addWidget(ListView1);
    pages_->addWidget(programs);

    auto *viewerPage = new QWidget(pages_);
    auto *viewerLayout = new QVBoxLayout(viewerPage);
    viewerLayout->addWidget(title(tr("Configure viewers"), viewerPage));
    viewerStatus_ = text(QString(), viewerPage);
    viewerLayout->addWidget(viewerStatus_);
    viewerLink_ = linkLabel(viewerAddress, viewerPage);
    viewerLayout->addWidget(viewerLink_);
    ListView2 = programList("ListView2", viewerPage);
    // The installed viewers, the first PDF viewer and the DVI viewer
    // ticked, as the shipped program list has them.
    const QList<WizardSetup::Program> &viewers = WizardSetup::viewers();
    // Only viewers with a file get a row. Example: two PDF viewers and one DVI viewer, all found,
    // leave the first PDF viewer and the DVI viewer ticked and the second PDF viewer unticked.
    bool pdfTicked = false;
    for (int i = 0; i < viewers.size(); ++i) {
        const QString file = WizardSetup::viewerFile(viewers.at(i));
        if (file.isEmpty())
            continue;
        QTreeWidgetItem *item = programItem(ListView2, i, viewers.at(i));
        item->setData(0, FileRole, file);
        // The viewer's kind is read from its argument template.
        const bool pdf = viewers.at(i).arguments.contains(QLatin1String("%f.pdf"));
        const bool dvi = viewers.at(i).arguments.contains(QLatin1String("%f.dvi"));
        if ((pdf && !pdfTicked) || dvi)
            item->setCheckState(0, Qt::Checked);
        pdfTicked = pdfTicked || pdf;
    }
    viewerLayout->addWidget(ListView2);
    pages_->addWidget(viewerPage);

    auto *summary = new QWidget(pages_);
    auto *summaryLayout = new QVBoxLayout(summary);
    summaryLayout->addWidget(title(tr("Summary"), summary));
    summaryLayout->addWidget(text(tr("Tavrel will be configured for the following programs:"), summary));
    ListView3 = programList("ListView3", summary);
    summaryLayout->addWidget(ListView3);
    pages_->addWidget(summary);

    btnBack = new QPushButton(tr("&Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext = new QPushButton(tr("&Next"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnFinish = new QPushButton(tr("&Finish"), this);
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without auto-default, Enter triggers only the default button that showPage sets.
    for (QPushButton *button : { btnBack, btnNext, btnFinish, btnCancel })
        button->setAutoDefault(false);
    connect(btnBack, &QPushButton::clicked, this, &TWizardForm::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TWizardForm::btnNextClick);
    connect(btnFinish, &QPushButton::clicked, this, &TWizardForm::btnFinishClick);
    connect(btnCancel, &QPushButton::clicked, this, &TWizardForm::btnCancelClick);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QPixmap(AppPaths::programDir() + QStringLiteral("/Bitmaps/tavrel.png"))
                           .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setMinimumWidth(130);
    picture->setStyleSheet(QStringLiteral("QLabel { background: #1f3a68; padding-top: 24px; }"));

    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addWidget(pages_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnFinish);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(720, 460);

    // Showing page 0 here fills the welcome texts before the dialog first appears.
    showPage(0);
}

QString TWizardForm::distribution() const
{
    // This is the fallback name when distributionName found none for the root.
    return distribution_.isEmpty() ? QStringLiteral("TeX Live") : distribution_;
}

void TWizardForm::browseRoot()
{
    // The dialog starts at the typed folder, or at "/" when the edit is empty. Cancelling returns
    // an empty string, which leaves the edit unchanged.
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose the folder of your TeX distribution"),
        rootEdit_->text().isEmpty() ? QStringLiteral("/") : rootEdit_->text());
    if (!folder.isEmpty())
        rootEdit_->setText(folder);
}

void TWizardForm::btnNextClick()
{
    // Next does nothing on the last page or when validation fails, so the user stays on the page
    // that needs correcting.
    if (page_ + 1 >= PageCount || !validate(page_))
        return;
    showPage(page_ + 1);
}

void TWizardForm::btnBackClick()
{
    // Back never validates, so choices on the page being left are kept unchecked.
    if (page_ > 0)
        showPage(page_ - 1);
}

void TWizardForm::showPage(int page)
{
    // Every page is rebuilt on each entry, so returning to page 2 after changing the root finds
    // the files again and resets the ticks.
    preparePage(page);
    page_ = page;
    pages_->setCurrentIndex(page);
    btnBack->setEnabled(page > 0);
    btnNext->setVisible(page < PageCount - 1);
    btnFinish->setVisible(page == PageCount - 1);
    (page == PageCount - 1 ? btnFinish : btnNext)->setDefault(true);
}

bool TWizardForm::validate(int page)
{
    if (page == 1) {
        const QString chosenRoot = rootEdit_->text().trimmed();
        // An invalid root shows the error and keeps the user on this page.
        if (!WizardSetup::isTeXRoot(chosenRoot)) {
            ask_(WizardSetup::rootError(distribution(), chosenRoot), QMessageBox::Ok);
            return false;
        }
        // The distribution name is recomputed only when the root changes, so later pages use the
        // new name.
        if (chosenRoot != root_) {
            root_ = chosenRoot;
            distribution_ = WizardSetup::distributionName(root_);
        }
        return true;
    }
    if (page == 2) {
        QStringList missing;
        bool anyTicked = false;
        // Each ticked row without a file is unticked and listed in a warning. The page still
        // passes when at least one other ticked row has a file.
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = ListView1->topLevelItem(i);
            if (item->checkState(0) != Qt::Checked)
                continue;
            if (item->data(0, FileRole).toString().isEmpty()) {
                item->setCheckState(0, Qt::Unchecked);
                missing.append(item->text(0));
            } else {
                anyTicked = true;
            }
        }
        if (!missing.isEmpty())
            ask_(WizardSetup::missingProgramsError(missing, WizardSetup::binFolder(root_)), QMessageBox::Ok);
        if (!anyTicked) {
            ask_(tr("You must select at least one program in the list!"), QMessageBox::Ok);
            return false;
        }
    }
    // Pages 0, 1 when valid, 3 and 4 pass without further checks.
    return true;
}

void TWizardForm::preparePage(int page)
{
    const QString name = distribution();
    switch (page) {
    case 0:
        welcomeText_->setText(tr("This Wizard will configure Tavrel for %1. Tavrel is used to edit your documents "
                                 "while %1 is needed to compile, view and print your TeX documents. %1 is a free "
                                 "TeX system and can be obtained at")
                                  .arg(name));
        welcomeAdvice_->setText(tr("It is recommended to install %1 before using this Wizard!").arg(name));
        break;
    case 1:
        rootTitle_->setText(tr("%1 Installroot").arg(name));
        // An empty root_ means nothing was found, so the edit keeps whatever the user typed.
        if (!root_.isEmpty()) {
            rootEdit_->setText(root_);
            rootStatus_->setText(tr("The %1 Installroot was found. You can change it if you have installed %1 in a "
                                    "different location.")
                                     .arg(name));
        } else {
            rootStatus_->setText(tr("The %1 Installroot could not be found. Please locate it manually:").arg(name));
        }
        break;
    case 2:
        programsTitle_->setText(tr("Configure %1 Programs").arg(name));
        programsText_->setText(tr("The following programs have been found in your %1 Installroot. Please chose the "
                                  "ones that should be configured for Tavrel.")
                                   .arg(name));
        // FileRole is refreshed from the current root_, and the ticks are reset to the programs
        // found there, which discards earlier choices.
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = ListView1->topLevelItem(i);
            const QString file
                = WizardSetup::programFile(root_, WizardSetup::texPrograms().at(item->data(0, ProgramRole).toInt()));
            item->setData(0, FileRole, file);
            item->setCheckState(0, file.isEmpty() ? Qt::Unchecked : Qt::Checked);
        }
        break;
    case 3: {
        // When no viewer row exists, the list is hidden and the download link is shown in its
        // place.
        const bool any = ListView2->topLevelItemCount() > 0;
        ListView2->setVisible(any);
        viewerLink_->setVisible(!any);
        viewerStatus_->setText(any ? tr("These viewers are installed. Please chose the ones you want to add to Tavrel:")
                                   : tr("No PDF, DVI or PostScript viewer was found on this PC. zathura is a small "
                                        "viewer for all three. It can be downloaded at:"));
        break;
    }
    case 4: {
        // The summary is rebuilt from chosen each time it is shown, so it matches the current
        // ticks.
        ListView3->clear();
        const QList<WizardSetup::Chosen> programs = chosen();
        for (const WizardSetup::Chosen &entry : programs)
            new QTreeWidgetItem(ListView3, { entry.program.name, entry.program.description });
        break;
    }
    default:
        break;
    }
}

QList<WizardSetup::Chosen> TWizardForm::chosen() const
{
    QList<WizardSetup::Chosen> result;
    const auto collect = [&result](QTreeWidget *list, const QList<WizardSetup::Program> &programs) {
        if (list->isHidden() && list->topLevelItemCount() == 0)
            return;
        // Each ticked row yields the program at its ProgramRole index paired with its FileRole
        // file; for example, a ticked ListView2 row with index 2 gives viewers().at(2).
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            if (item->checkState(0) == Qt::Checked)
                result.append({ programs.at(item->data(0, ProgramRole).toInt()), item->data(0, FileRole).toString() });
        }
    };
    // Programs are collected before viewers, which is the order of the summary and of writeSetup.
    collect(ListView1, WizardSetup::texPrograms());
    collect(ListView2, WizardSetup::viewers());
    return result;
}

void TWizardForm::startTavrel()
{
    QString why;
    // A failed launch only shows a message, because the settings are already written and the
    // dialog still closes.
    if (!start_(why))
        ask_(tr("Tavrel could not be started (%1). Start it yourself: your settings have been saved.").arg(why),
            QMessageBox::Ok);
}

void TWizardForm::btnFinishClick()
{
    // The old toolbar layout in the user folder is deleted. If that fails, only a warning is shown
    // and Finish continues.
    if (!WizardSetup::removeToolbarLayout(AppPaths::userDir()))
        ask_(tr("The old toolbar layout \"%1\" could not be deleted; Tavrel keeps its old toolbars.")
                 .arg(AppPaths::userDir() + QStringLiteral("/Toolbars.dat")),
            QMessageBox::Ok);
    // The shipped default settings file lives in the program folder.
    const QString shipped = AppPaths::programDir() + QLatin1Char('/') + QLatin1String(DefaultSettings::ShippedFileName);
    // writeSetup receives the ticked programs together with both the chosen root and the root
    // found at start.
    WizardSetup::writeSetup(
        SettingsStore(), shipped, QCoreApplication::applicationDirPath(), chosen(), root_, foundRoot_);
    startTavrel();
    // accept runs after the launch attempt, whether or not the launch worked.
    accept();
}

void TWizardForm::btnCancelClick()
{
    // Yes stores StartFirstTime so the dialog appears again at the next start. No leads to a
    // second question. Cancel, or closing the box, leaves the dialog open.
    const int again = ask_(tr("Show this Wizard again?"), (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel).toInt());
    if (again == QMessageBox::Yes) {
        SettingsStore().write(Settings::StartFirstTime, true);
        reject();
        return;
    }
    if (again != QMessageBox::No)
        return;
    // Only a Yes to this confirmation writes the settings without setup; any other answer returns
    // to the dialog.
    if (ask_(tr("Are you sure you want to use Tavrel without the configuration provided by this wizard (you will "
                "not be able to compile, print or view your documents!)?"),
            (QMessageBox::Yes | QMessageBox::No).toInt())
        != QMessageBox::Yes)
        return;
    const QString shipped = AppPaths::programDir() + QLatin1Char('/') + QLatin1String(DefaultSettings::ShippedFileName);
    WizardSetup::writeWithoutSetup(SettingsStore(), shipped, QCoreApplication::applicationDirPath());
    startTavrel();
    // Both closing Cancel paths end with reject; this one first launches the main program, the Yes
    // path above does not.
    reject();
}
