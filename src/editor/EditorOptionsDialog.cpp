/*
 * Builds the dialog that edits the TeX highlighting looks: a list of style names, controls for the
 * chosen style's look, and a preview editor that shows a TeX sample in the current looks. The
 * dialog works on its own copy, looks_. showLook copies the current style's look into the
 * controls. takeControls and pickColour read the controls back and pass the result through
 * setLook, which stores it in looks_ and pushes the whole list to the preview. The showing_ flag
 * keeps the check boxes' toggled signals from writing back while showLook fills them.
 */
#include "editor/EditorOptionsDialog.h"

#include "editor/EditorAdapter.h"
#include "editor/TeXHighlightRules.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows the styles at work: a comment, listed commands, a command that is
// no keyword, braces, brackets, parentheses and a formula.
const char sampleText[] = "% --- Syntax Highlighting ---\n"
                          "\\document[a4]{article}\n"
                          "\\usepackage{german}\n"
                          "\\begin{itemize}\n"
                          "    \\item{a} Test \\mydef\n"
                          "    \\item{b} $\\alpha(x)$\n"
                          "\\end{itemize}";

// Paints a 16x16 icon in the colour, framed in gray at its edge. An invalid colour, which is how a
// look without its own background is held, leaves the icon transparent inside the frame.
QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour.isValid() ? colour : QColor(Qt::transparent));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

} // namespace

EditorOptionsDialog::EditorOptionsDialog(const TextLooks &looks, QWidget *parent)
    : QDialog(parent), looks_(looks), styleList_(new QListWidget(this)),
      foreground_(new QPushButton(tr("&Foreground..."), this)),
      ownBackground_(new QCheckBox(tr("Own &background"), this)),
      background_(new QPushButton(tr("Back&ground..."), this)), bold_(new QCheckBox(tr("B&old"), this)),
      italic_(new QCheckBox(tr("&Italic"), this)), underline_(new QCheckBox(tr("&Underline"), this)),
      preview_(new EditorAdapter(this))
{
    setObjectName(QStringLiteral("EditorOptionsDialog"));
    setWindowTitle(tr("Editor Options"));
    // A list shorter than StyleCount is padded with the defaults at the same indices, so every
    // style index below StyleCount has a look. For example, 3 given looks get defaults 3 onward
    // appended. A longer list is kept as it is.
    const TextLooks defaults = HighlightLooks::teXDefaults(HighlightLooks::darkDesktop());
    while (looks_.size() < TeXHighlightRules::StyleCount)
        looks_.append(defaults.at(looks_.size()));

    styleList_->setObjectName(QStringLiteral("StyleList"));
    // The list rows follow styleNames' order, and a row index doubles as the index into looks_.
    for (const char *name : TeXHighlightRules::styleNames)
        styleList_->addItem(QString::fromLatin1(name));
    foreground_->setObjectName(QStringLiteral("ForegroundButton"));
    ownBackground_->setObjectName(QStringLiteral("OwnBackgroundCheck"));
    background_->setObjectName(QStringLiteral("BackgroundButton"));
    bold_->setObjectName(QStringLiteral("BoldCheck"));
    italic_->setObjectName(QStringLiteral("ItalicCheck"));
    underline_->setObjectName(QStringLiteral("UnderlineCheck"));

    auto *lookBox = new QGroupBox(tr("Look"), this);
    auto *lookLayout = new QGridLayout(lookBox);
    lookLayout->addWidget(foreground_, 0, 0, 1, 2);
    lookLayout->addWidget(ownBackground_, 1, 0);
    lookLayout->addWidget(background_, 1, 1);
    lookLayout->addWidget(bold_, 2, 0);
    lookLayout->addWidget(italic_, 3, 0);
    lookLayout->addWidget(underline_, 4, 0);
    lookLayout->setRowStretch(5, 1);

    auto *top = new QHBoxLayout;
    auto *stylesColumn = new QVBoxLayout;
    auto *stylesLabel = new QLabel(tr("&Styles"), this);
    stylesLabel->setBuddy(styleList_);
    stylesColumn->addWidget(stylesLabel);
    stylesColumn->addWidget(styleList_);
    top->addLayout(stylesColumn, 1);
    top->addWidget(lookBox, 1);

    preview_->setObjectName(QStringLiteral("Preview"));
    // The looks go in before highlighting is switched on and the sample is loaded. The adapter's
    // header advises this order because a later change restyles the whole text.
    preview_->setTeXLooks(looks_);
    preview_->setHighlighting(EditorAdapter::Highlighting::TeX);
    preview_->loadText(QByteArray(sampleText));
    preview_->setMinimumHeight(160);

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    buttons->button(QDialogButtonBox::RestoreDefaults)->setText(tr("&Default"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Default restores every style's look through restoreDefaults rather than closing the dialog.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
        &EditorOptionsDialog::restoreDefaults);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(tr("Preview"), this));
    layout->addWidget(preview_, 1);
    layout->addWidget(buttons);
    resize(520, 460);

    // Choosing another style refills the controls. Each check box's toggle feeds back through
    // takeControls, and the two colour buttons open a colour dialog.
    connect(styleList_, &QListWidget::currentRowChanged, this, &EditorOptionsDialog::showLook);
    connect(foreground_, &QPushButton::clicked, this, [this] { pickColour(false); });
    connect(background_, &QPushButton::clicked, this, [this] { pickColour(true); });
    for (QCheckBox *box : { ownBackground_, bold_, italic_, underline_ })
        connect(box, &QCheckBox::toggled, this, &EditorOptionsDialog::takeControls);
    // This is set after the connections so that the change of current row reaches showLook and the
    // controls start out with the first style's look.
    styleList_->setCurrentRow(0);
}

int EditorOptionsDialog::currentStyle() const
{
    // currentRow is -1 when no row is current. Clamping it to 0 keeps every
    // looks_.at(currentStyle()) in range.
    return qMax(0, styleList_->currentRow());
}

void EditorOptionsDialog::setCurrentStyle(int style)
{
    styleList_->setCurrentRow(style);
}

void EditorOptionsDialog::setLook(int style, const TextLook &look)
{
    // Out-of-range styles are ignored. The preview always gets the whole list, but the controls
    // are refilled only when the changed style is the one on show, which also covers calls from
    // outside the dialog.
    if (style < 0 || style >= looks_.size())
        return;
    looks_[style] = look;
    preview_->setTeXLooks(looks_);
    if (style == currentStyle())
        showLook();
}

void EditorOptionsDialog::showLook()
{
    const TextLook &look = looks_.at(currentStyle());
    // While set, takeControls ignores the toggled signals that the setChecked calls below emit.
    // Without it, the first box set would write a half-updated look back into looks_.
    showing_ = true;
    foreground_->setIcon(swatch(look.foreground));
    ownBackground_->setChecked(look.background.isValid());
    // The background button is usable only while the style has its own background.
    background_->setEnabled(look.background.isValid());
    background_->setIcon(swatch(look.background));
    bold_->setChecked(look.bold);
    italic_->setChecked(look.italic);
    underline_->setChecked(look.underline);
    showing_ = false;
}

void EditorOptionsDialog::takeControls()
{
    // Reads the three font check boxes into the current style's look and keeps its foreground.
    // Unchecking Own background clears the background to an invalid colour, which means the paper
    // shows through.
    if (showing_)
        return;
    TextLook look = looks_.at(currentStyle());
    look.bold = bold_->isChecked();
    look.italic = italic_->isChecked();
    look.underline = underline_->isChecked();
    if (!ownBackground_->isChecked())
        look.background = QColor();
    else if (!look.background.isValid()) // a start the user can change: the paper's colour
        look.background = HighlightLooks::paper(HighlightLooks::darkDesktop());
    setLook(currentStyle(), look);
}

void EditorOptionsDialog::pickColour(bool background)
{
    // Works on a copy of the current look. colour refers into that copy, so assigning it changes
    // look before setLook stores it.
    TextLook look = looks_.at(currentStyle());
    QColor &colour = background ? look.background : look.foreground;
    const QColor chosen = QColorDialog::getColor(colour, this,
        background ? tr("Background of \"%1\"").arg(styleList_->currentItem()->text())
                   : tr("Foreground of \"%1\"").arg(styleList_->currentItem()->text()));
    // A cancelled colour dialog gives an invalid colour, and the look is left as it was.
    if (!chosen.isValid())
        return;
    colour = chosen;
    setLook(currentStyle(), look);
}

void EditorOptionsDialog::restoreDefaults()
{
    // Every style is reset, not just the current one. This bypasses setLook, so the preview and
    // the controls are refreshed here by hand. The result stays in looks_ until the caller takes
    // it.
    looks_ = HighlightLooks::teXDefaults(HighlightLooks::darkDesktop());
    preview_->setTeXLooks(looks_);
    showLook();
}
