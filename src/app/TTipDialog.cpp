#include "app/TTipDialog.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QStringList TTipDialog::tips(const QString &bitmapsFolder, const QString &userSymbolsFolder)
{
    return {
        tr("Welcome to Tavrel XP!\n\nThis window shows useful tips and hints to get the most "
           "out of Tavrel XP. The manual opens from Help > Documentation."),
        tr("Tavrel XP understands two command-line arguments for the inverse search of DVI and "
           "PDF viewers, which jumps from the viewer to the corresponding line of the TeX "
           "source: Tavrel -f FILE -l LINE. Configure your viewer (for example xdvi or "
           "zathura) to call it; the manual (Help > Documentation) shows how."),
        tr("If you don't like the colors of the syntax highlighting you can change them in the "
           "options (->View->Options)."),
        tr("To open files you can open them from within Tavrel XP, doubleclick them in the "
           "explorer or drag&drop them from the explorer onto the Tavrel XP window."),
        tr("You can create templates for frequently used document types. Simply create your "
           "document and then choose ->File->Save As Template. To create a new document based "
           "on the template use ->File->New."),
        tr("If you can't remember a TeX command simply type the first character(s), press "
           "<Ctrl>+<Space> and choose from a list of all standard TeX commands."),
        tr("If you begin a new environment with '\\begin{environment}' you can insert the "
           "corresponding '\\end{environment}' by simply pressing <Ctrl>+<Space>."),
        tr("Add 'Keywords.dct' as an additional main dictionary in the spelling options, and "
           "the spelling checker stops reporting LaTeX commands as misspelled words."),
        tr("You can insert citations in your text by pressing <Shift>+<Esc>. You can chose a "
           "citation key from a list. The list contains the cite keys from all currently open "
           "BIB files."),
        tr("You can use your own bitmaps for the TeX and Makro buttons. Simply place the desired "
           "16x16 bitmap in the folder \"%1\".")
            .arg(QDir::toNativeSeparators(bitmapsFolder)),
        tr("Newer versions of Tavrel XP, further dictionaries, tools and plug-ins come with "
           "your distribution's packages; the manual (Help > Documentation) lists what is "
           "available."),
        tr("If you are missing some feature in Tavrel XP you can implement it on your own using "
           "VBScript and the Tavrel XP Makros. With the full power of VBScript you can do almost "
           "everything."),
        tr("You can make your own toolbar of TeX symbols: place a 12x12 pixel bitmap in "
           "\"%1\" and name it after the TeX command (for example \"euro.bmp\" for "
           "\"\\euro\"); it becomes a button of the User toolbar at the next start.")
            .arg(QDir::toNativeSeparators(userSymbolsFolder)),
    };
}

TTipDialog::TTipDialog(const QString &bitmapsFolder, const QString &userSymbolsFolder, QWidget *parent)
    : QDialog(parent), tips_(tips(bitmapsFolder, userSymbolsFolder))
{
    setObjectName(QStringLiteral("TipDialog"));
    setWindowTitle(tr("Tip of the Day"));

    auto *heading = new QLabel(tr("<b>Did you know...</b>"), this);
    tipNumber_ = new QLabel(this);
    tipText_ = new QLabel(this);
    tipText_->setObjectName(QStringLiteral("labelTip"));
    tipText_->setWordWrap(true);
    tipText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tipText_->setMinimumSize(380, 120);
    tipText_->setFrameShape(QFrame::StyledPanel);
    tipText_->setMargin(8);

    showAtStart_ = new QCheckBox(tr("&Show tips at startup"), this);
    showAtStart_->setObjectName(QStringLiteral("checkShowAtStart"));
    auto *previous = new QPushButton(tr("&Previous Tip"), this);
    auto *next = new QPushButton(tr("&Next Tip"), this);
    auto *close = new QPushButton(tr("&Close"), this);
    close->setDefault(true);
    connect(previous, &QPushButton::clicked, this, [this] { showTip(current_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showTip(current_ + 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(tipNumber_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(showAtStart_);
    buttons->addStretch();
    buttons->addWidget(previous);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tipText_, 1);
    layout->addLayout(buttons);
    showTip(0);
}

bool TTipDialog::showAtStart() const
{
    return showAtStart_->isChecked();
}

void TTipDialog::setShowAtStart(bool on)
{
    showAtStart_->setChecked(on);
}

void TTipDialog::showTip(int index)
{
    const int count = int(tips_.size());
    current_ = ((index % count) + count) % count;
    tipText_->setText(tips_.at(current_));
    tipNumber_->setText(tr("Tip %1 of %2").arg(current_ + 1).arg(count));
}

void TTipDialog::readSettings(const SettingsValues &settings)
{
    setShowAtStart(settings.read(Settings::ShowTips));
}

void TTipDialog::writeSettings(SettingsBatch &settings) const
{
    settings.write(Settings::ShowTips, showAtStart());
}
