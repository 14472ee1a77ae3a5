/*
 * Builds the find and replace dialog from named widgets, reads its check boxes and radio buttons
 * into a FindOptions value on request, and passes its buttons on as signals to the owner. The Find
 * and Replace boxes keep a history that UpdateCombos refreshes. The "..." button hides or shows
 * the four option groups together, and the fixed-size layout shrinks the dialog with them.
 * showDialog centres the dialog only the first time it is shown.
 */
#include "editor/TReplaceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QComboBox *historyBox(const QString &name, QWidget *parent)
{
    // Editable, with room for at least 30 characters, so a short history does not make the box
    // narrow.
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // The history is kept by UpdateCombos; Enter is for the Search button,
    // and an inline completion would change the text searched for.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMinimumContentsLength(30);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// Creates a button of any type built from a caption and a parent, and gives it an object name so
// it can be found by that name.
template <typename Button>
Button *namedButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(name);
    return button;
}

QGroupBox *group(const QString &name, const QString &caption, const QList<QWidget *> &items, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    // The items stack vertically; the closing stretch keeps them at the top when the other group
    // in the same grid row is taller.
    auto *layout = new QVBoxLayout(box);
    for (QWidget *item : items)
        layout->addWidget(item);
    layout->addStretch();
    return box;
}

// The text becomes the first entry, and no other entry equals it ignoring
// case; an empty text is not worth an entry.
void updateHistory(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    // Walking backwards keeps the indexes valid while removing. For example, the history [Foo,
    // bar, FOO] with the text "foo" loses indexes 2 and 0, leaving [bar]; then "foo" is inserted
    // first, giving [foo, bar].
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            box->removeItem(i);
    box->insertItem(0, text);
    // Selecting index 0 keeps the edit text equal to the new first entry.
    box->setCurrentIndex(0);
}

} // namespace

// Not modal and kept on top, so the user can go on editing while the dialog stays in view.
TReplaceDlg::TReplaceDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ReplaceDlg"));
    setWindowTitle(tr("Replace"));
    setModal(false);

    Find = historyBox(QStringLiteral("Find"), this);
    Replace = historyBox(QStringLiteral("Replace"), this);
    auto *texts = new QGridLayout;
    texts->addWidget(new QLabel(tr("Find:"), this), 0, 0);
    texts->addWidget(Find, 0, 1);
    texts->addWidget(new QLabel(tr("Replace with:"), this), 1, 0);
    texts->addWidget(Replace, 1, 1);
    // Column 1 takes all the extra width, so the boxes grow and the labels stay narrow.
    texts->setColumnStretch(1, 1);

    CheckCase = namedButton<QCheckBox>(QStringLiteral("CheckCase"), tr("Case sensitive"), this);
    CheckWords = namedButton<QCheckBox>(QStringLiteral("CheckWords"), tr("Whole words only"), this);
    CheckRegex = namedButton<QCheckBox>(QStringLiteral("CheckRegex"), tr("Regular Expressions"), this);
    CheckRegex->setToolTip(tr("Search for a regular expression; in the replacement \\1 to \\9 stand for its "
                              "groups and \\\\ for a backslash."));
    radioForward = namedButton<QRadioButton>(QStringLiteral("radioForward"), tr("Forward"), this);
    radioBackward = namedButton<QRadioButton>(QStringLiteral("radioBackward"), tr("Backward"), this);
    radioGlobal = namedButton<QRadioButton>(QStringLiteral("radioGlobal"), tr("Global"), this);
    radioSelectedText = namedButton<QRadioButton>(QStringLiteral("radioSelectedText"), tr("Selected text"), this);
    radioCursor = namedButton<QRadioButton>(QStringLiteral("radioCursor"), tr("From cursor"), this);
    radioEntireScope = namedButton<QRadioButton>(QStringLiteral("radioEntireScope"), tr("Entire scope"), this);
    // The order matters: index 0 is the Options group, which optionsShown tests. The loop below
    // places the groups two to a row with i/2 and i%2: Options at (0,0), Direction at (0,1), Scope
    // at (1,0) and Origin at (1,1).
    optionGroups_ = {
        group(QStringLiteral("GroupOptions"), tr("Options"), { CheckCase, CheckWords, CheckRegex }, this),
        group(QStringLiteral("GroupDirection"), tr("Direction"), { radioForward, radioBackward }, this),
        group(QStringLiteral("GroupScope"), tr("Scope"), { radioGlobal, radioSelectedText }, this),
        group(QStringLiteral("GroupOrigin"), tr("Origin"), { radioCursor, radioEntireScope }, this),
    };
    auto *groups = new QGridLayout;
    for (int i = 0; i < optionGroups_.size(); ++i)
        groups->addWidget(optionGroups_.at(i), i / 2, i % 2);
    // Only now: radio buttons exclude the others of their parent, which
    // was the dialog for all six until the groups took them.
    radioForward->setChecked(true);
    radioGlobal->setChecked(true);
    radioCursor->setChecked(true);

    Button1 = namedButton<QPushButton>(QStringLiteral("Button1"), tr("&Search"), this);
    Button2 = namedButton<QPushButton>(QStringLiteral("Button2"), tr("&Replace"), this);
    Button4 = namedButton<QPushButton>(QStringLiteral("Button4"), tr("Replace &all"), this);
    Button3 = namedButton<QPushButton>(QStringLiteral("Button3"), tr("&Close"), this);
    Button5 = namedButton<QPushButton>(QStringLiteral("Button5"), QStringLiteral("..."), this);
    Button5->setToolTip(tr("Show / Hide options"));
    // Wide enough for four dots plus 16 pixels of margin, so the button stays small instead of
    // taking an equal share of the row.
    Button5->setFixedWidth(Button5->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : { Button1, Button2, Button4, Button3, Button5 }) {
        // No button becomes the default by taking the focus, so Enter always presses Search, the
        // only default.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    Button1->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    // The dialog follows its contents, so hiding the options shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TReplaceDlg::searchRequested);
    connect(Button2, &QPushButton::clicked, this, &TReplaceDlg::replaceRequested);
    connect(Button4, &QPushButton::clicked, this, &TReplaceDlg::replaceAllRequested);
    // Close only hides the dialog through reject; the dialog and its histories remain.
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button5, &QPushButton::clicked, this, &TReplaceDlg::Button5Click);
    // Every edit of the Find box is passed on with the new text.
    connect(Find, &QComboBox::editTextChanged, this, &TReplaceDlg::findTextChanged);
}

QString TReplaceDlg::findText() const
{
    return Find->currentText();
}

QString TReplaceDlg::replaceText() const
{
    return Replace->currentText();
}

void TReplaceDlg::setFindText(const QString &text)
{
    // setEditText changes only the edit field; the history entries stay as they are.
    Find->setEditText(text);
    Find->lineEdit()->selectAll();
    Find->setFocus();
}

FindOptions TReplaceDlg::options() const
{
    FindOptions options;
    options.caseSensitive = CheckCase->isChecked();
    options.wholeWords = CheckWords->isChecked();
    options.regularExpression = CheckRegex->isChecked();
    options.backward = radioBackward->isChecked();
    // Only one button of each pair is read: Selected text unchecked means Global, and Entire scope
    // unchecked means From cursor.
    options.scope = radioSelectedText->isChecked() ? FindOptions::Scope::SelectedText : FindOptions::Scope::Global;
    options.origin = radioEntireScope->isChecked() ? FindOptions::Origin::EntireScope : FindOptions::Origin::FromCursor;
    return options;
}

void TReplaceDlg::UpdateCombos()
{
    updateHistory(Find);
    updateHistory(Replace);
}

void TReplaceDlg::setReplaceBoxEnabled(bool enabled)
{
    Replace->setEnabled(enabled);
}

void TReplaceDlg::setReplaceButtonsEnabled(bool enabled)
{
    Button2->setEnabled(enabled);
    Button4->setEnabled(enabled);
}

bool TReplaceDlg::optionsShown() const
{
    // The first group stands for all four, since Button5Click shows or hides them together.
    // isHidden is used rather than isVisible so the answer still holds while the dialog itself is
    // hidden.
    return !optionGroups_.first()->isHidden();
}

void TReplaceDlg::Button5Click()
{
    const bool show = !optionsShown();
    for (QGroupBox *box : std::as_const(optionGroups_))
        box->setVisible(show);
}

void TReplaceDlg::showDialog()
{
    if (!placed_) {
        // Set before positioning, so later showings keep the place where the user moved the
        // dialog.
        placed_ = true;
        // The dialog is sized first so that rect() has its final size. For example, a 400x300
        // dialog has its rect centre at (199,149); on an area centred at (960,540) it moves to
        // (761,391).
        adjustSize();
        // Without a parent the primary screen is used; with no screen at all the dialog stays
        // where Qt puts it.
        if (const QScreen *screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()))
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    // raise and activateWindow bring a dialog that is already open to the front and give it the
    // focus.
    raise();
    activateWindow();
}
