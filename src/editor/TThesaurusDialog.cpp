/*
 * Shows a thesaurus lookup. lookUp fills the meanings list from the Thesaurus, and selecting a
 * meaning fills the synonyms list. Selecting a synonym puts its bare word into the Replace with
 * box, whose text replacement returns. meanings_ keeps the last lookup so that showSynonyms can
 * map a row to its synonyms.
 */
#include "editor/TThesaurusDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// MyThes notes the kind of a synonym after it: "glad (similar term)".
QString TThesaurusDialog::synonymWord(const QString &entry)
{
    // Cuts only when the note does not stand at the start and the entry ends in ")". For example,
    // "glad (similar term)" gives "glad", while "(noun)" and "well (up" stay whole.
    const qsizetype note = entry.indexOf(QLatin1String(" ("));
    return note > 0 && entry.endsWith(QLatin1Char(')')) ? entry.left(note) : entry;
}

TThesaurusDialog::TThesaurusDialog(const Thesaurus &thesaurus, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), thesaurus_(thesaurus)
{
    setObjectName(QStringLiteral("ThesaurusDialog"));
    setWindowTitle(tr("Thesaurus Lookup:"));
    EditLookup = new QLineEdit(this);
    EditLookup->setObjectName(QStringLiteral("EditLookup"));
    BtnLookup = new QPushButton(tr("&Look Up"), this);
    BtnLookup->setObjectName(QStringLiteral("BtnLookup"));
    // Not auto-default, so taking the focus does not make it the button that Enter presses.
    BtnLookup->setAutoDefault(false);
    ListMeanings = new QListWidget(this);
    ListMeanings->setObjectName(QStringLiteral("ListMeanings"));
    ListSynonyms = new QListWidget(this);
    ListSynonyms->setObjectName(QStringLiteral("ListSynonyms"));
    EditReplace = new QLineEdit(this);
    EditReplace->setObjectName(QStringLiteral("EditReplace"));
    LabelNotFound = new QLabel(this);
    LabelNotFound->setObjectName(QStringLiteral("LabelNotFound"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    BtnReplace = buttons->addButton(tr("&Replace"), QDialogButtonBox::AcceptRole);
    BtnReplace->setObjectName(QStringLiteral("BtnReplace"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Looked up:"), this), 0, 0);
    grid->addWidget(EditLookup, 1, 0);
    grid->addWidget(BtnLookup, 1, 1);
    grid->addWidget(new QLabel(tr("Meanings:"), this), 2, 0);
    grid->addWidget(new QLabel(tr("Synonyms:"), this), 2, 1);
    grid->addWidget(ListMeanings, 3, 0);
    grid->addWidget(ListSynonyms, 3, 1);
    grid->addWidget(LabelNotFound, 4, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Replace with:"), this), 5, 0, 1, 2);
    grid->addWidget(EditReplace, 6, 0, 1, 2);
    grid->addWidget(buttons, 7, 0, 1, 2);

    connect(BtnLookup, &QPushButton::clicked, this, [this] { lookUp(EditLookup->text()); });
    connect(EditLookup, &QLineEdit::returnPressed, BtnLookup, &QPushButton::click);
    // Clearing the list reports row -1, which showSynonyms treats as no meaning.
    connect(ListMeanings, &QListWidget::currentRowChanged, this, &TThesaurusDialog::showSynonyms);
    // A click takes the synonym; a double click does no more than that.
    connect(ListSynonyms, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        // Empty text arrives when the list is cleared; skipping it keeps the looked-up word in
        // Replace with.
        if (!text.isEmpty())
            EditReplace->setText(synonymWord(text));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 340);
}

void TThesaurusDialog::lookUp(const QString &word)
{
    EditLookup->setText(word);
    // meanings_ is replaced first, because showSynonyms reads it, and showSynonyms is fired both
    // by clearing the lists and by the row selection below.
    meanings_ = thesaurus_.lookup(word);
    ListMeanings->clear();
    ListSynonyms->clear();
    // Replace with starts as the word itself, so accepting without choosing a synonym keeps the
    // word unchanged.
    EditReplace->setText(word);
    for (const Thesaurus::Meaning &meaning : meanings_) {
        // MyThes gives the part of speech and the first synonym as a
        // definition: "(noun) happiness".
        const QString first = meaning.synonyms.value(0);
        // The first synonym is added only when the definition lacks it. For example, the
        // definition "(noun)" with first synonym "happiness" is shown as "(noun) happiness", while
        // "(noun) happiness" stays as it is.
        ListMeanings->addItem(meaning.definition.contains(first) || first.isEmpty()
                ? meaning.definition
                : meaning.definition + QLatin1Char(' ') + first);
    }
    // A successful lookup clears the label, so the message from an earlier failed lookup does not
    // remain.
    LabelNotFound->setText(meanings_.isEmpty() ? tr("No synonyms found for \"%1\".").arg(word) : QString());
    if (!meanings_.isEmpty())
        ListMeanings->setCurrentRow(0);
}

void TThesaurusDialog::showSynonyms(int meaning)
{
    ListSynonyms->clear();
    // -1 arrives when the meanings list is cleared or has no current row.
    if (meaning < 0 || meaning >= meanings_.size())
        return;
    ListSynonyms->addItems(meanings_.at(meaning).synonyms);
}

QString TThesaurusDialog::replacement() const
{
    return EditReplace->text();
}
