/*
 * Builds the spelling dialog and drives a SpellCheckRun with it. start asks the run for its first
 * unknown word. Each button calls the run, and follow either shows the next word or accepts the
 * dialog when the run answers false. Cancel goes through reject, which marks the check as
 * cancelled so the caller can tell it apart from one that ran to its end.
 */
#include "editor/TSpellDialog.h"

#include "editor/SpellCheckRun.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TSpellDialog::TSpellDialog(SpellCheckRun &run, QWidget *parent) : QDialog(parent), run_(run)
{
    setObjectName(QStringLiteral("SpellDialog"));
    setWindowTitle(tr("Spell Check"));
    EditWord = new QLineEdit(this);
    EditWord->setObjectName(QStringLiteral("EditWord"));
    // Read-only: the word is changed through the Change to box, not here.
    EditWord->setReadOnly(true);
    EditChangeTo = new QLineEdit(this);
    EditChangeTo->setObjectName(QStringLiteral("EditChangeTo"));
    ListSuggestions = new QListWidget(this);
    ListSuggestions->setObjectName(QStringLiteral("ListSuggestions"));
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));

    const auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // No button becomes the default by taking the focus, so Enter always means Change, the
        // only default.
        b->setAutoDefault(false);
        return b;
    };
    BtnIgnore = button(tr("&Ignore"), "BtnIgnore");
    BtnIgnoreAll = button(tr("I&gnore All"), "BtnIgnoreAll");
    BtnChange = button(tr("&Change"), "BtnChange");
    BtnChangeAll = button(tr("Change A&ll"), "BtnChangeAll");
    BtnAdd = button(tr("&Add"), "BtnAdd");
    BtnCancel = button(tr("Cancel"), "BtnCancel");
    BtnChange->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Not in dictionary:"), this), 0, 0);
    grid->addWidget(EditWord, 1, 0);
    grid->addWidget(new QLabel(tr("Change to:"), this), 2, 0);
    grid->addWidget(EditChangeTo, 3, 0);
    grid->addWidget(new QLabel(tr("Suggestions:"), this), 4, 0);
    grid->addWidget(ListSuggestions, 5, 0, 2, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { BtnIgnore, BtnIgnoreAll, BtnChange, BtnChangeAll, BtnAdd })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnCancel);
    grid->addLayout(buttons, 0, 1, 7, 1);
    grid->addWidget(LabelCount, 7, 0, 1, 2);

    // Picking a suggestion copies it into Change to; a double click also presses Change.
    connect(ListSuggestions, &QListWidget::currentTextChanged, EditChangeTo, &QLineEdit::setText);
    connect(ListSuggestions, &QListWidget::itemDoubleClicked, BtnChange, &QPushButton::click);
    connect(BtnIgnore, &QPushButton::clicked, this, [this] { follow(run_.ignore()); });
    connect(BtnIgnoreAll, &QPushButton::clicked, this, [this] { follow(run_.ignoreAll()); });
    connect(BtnChange, &QPushButton::clicked, this, [this] { follow(run_.change(EditChangeTo->text())); });
    connect(BtnChangeAll, &QPushButton::clicked, this, [this] { follow(run_.changeAll(EditChangeTo->text())); });
    // Add can report an error and still go on; the warning is shown before follow moves to the
    // next word or ends the check.
    connect(BtnAdd, &QPushButton::clicked, this, [this] {
        QString error;
        const bool more = run_.add(&error);
        if (!error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
        follow(more);
    });
    connect(BtnCancel, &QPushButton::clicked, this, &TSpellDialog::reject);
    // Change and Change all cannot be pressed while Change to is empty.
    connect(EditChangeTo, &QLineEdit::textChanged, this, [this](const QString &text) {
        BtnChange->setEnabled(!text.isEmpty());
        BtnChangeAll->setEnabled(!text.isEmpty());
    });
    resize(420, 300);
}

bool TSpellDialog::start()
{
    // Reset so that a second check on the same dialog does not carry over an earlier Cancel.
    cancelled_ = false;
    if (!run_.next())
        return false;
    showWord();
    return true;
}

void TSpellDialog::showWord()
{
    EditWord->setText(run_.word().text);
    ListSuggestions->clear();
    const QStringList suggestions = run_.suggestions();
    ListSuggestions->addItems(suggestions);
    // With no suggestions, a disabled placeholder fills the list and Change to starts with the
    // word itself, ready to edit. For example, "teh" with no suggestions shows "(no suggestions)"
    // in the list and "teh" in Change to.
    if (suggestions.isEmpty()) {
        ListSuggestions->addItem(tr("(no suggestions)"));
        ListSuggestions->item(0)->setFlags(Qt::NoItemFlags);
        EditChangeTo->setText(run_.word().text);
    } else {
        // Selecting row 0 fills Change to through the currentTextChanged connection.
        ListSuggestions->setCurrentRow(0);
    }
    // With the focus and the text selected, the user can type a replacement over it at once.
    EditChangeTo->setFocus();
    EditChangeTo->selectAll();
    LabelCount->setText(tr("Words checked: %1").arg(run_.wordsChecked()));
}

void TSpellDialog::follow(bool more)
{
    if (more)
        showWord();
    else
        accept();
}

void TSpellDialog::reject()
{
    // Set before the dialog closes, so cancelled() is already true by the time its result arrives.
    cancelled_ = true;
    QDialog::reject();
}

QString TSpellDialog::endMessage(const SpellCheckRun &run)
{
    return tr("The spelling check is complete.") + QLatin1Char('\n')
        + tr("Words checked: %1").arg(run.wordsChecked());
}
