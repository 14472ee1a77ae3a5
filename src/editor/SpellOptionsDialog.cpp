/*
 * Dialog for the spelling options. It is built from the installed languages and the current
 * Choice, and choice() reads the settings back once it closes. Removing a user-dictionary word
 * acts on the checker at once, whether the dialog is later accepted or cancelled. Without a
 * checker the word list stays empty and Remove does nothing.
 */
#include "editor/SpellOptionsDialog.h"

#include "editor/SpellChecker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

SpellOptionsDialog::SpellOptionsDialog(const QStringList &languages, const Choice &current, SpellChecker *checker,
    QWidget *parent)
    : QDialog(parent), checker_(checker)
{
    setObjectName(QStringLiteral("SpellOptionsDialog"));
    setWindowTitle(tr("Spelling Options"));
    ComboLanguage = new QComboBox(this);
    ComboLanguage->setObjectName(QStringLiteral("ComboLanguage"));
    ComboLanguage->addItems(languages);
    // A current language with no installed dictionary is still offered. It gets a label for
    // display and keeps its bare name as item data for choice().
    if (!current.language.isEmpty() && !languages.contains(current.language))
        ComboLanguage->addItem(tr("%1 (not installed)").arg(current.language), current.language);
    const int index = ComboLanguage->findText(current.language);
    // findText compares the displayed text, so the "(not installed)" item is never found, and the
    // last item is chosen: that added item. With an empty current language the last installed
    // language is chosen instead, or none when there are no languages.
    ComboLanguage->setCurrentIndex(index >= 0 ? index : ComboLanguage->count() - 1);
    CheckIgnoreTags = new QCheckBox(tr("Ignore HTML-like &tags"), this);
    CheckIgnoreTags->setObjectName(QStringLiteral("CheckIgnoreTags"));
    CheckIgnoreTags->setChecked(current.ignoreTags);
    CheckIgnoreAddresses = new QCheckBox(tr("Ignore &internet and e-mail addresses"), this);
    CheckIgnoreAddresses->setObjectName(QStringLiteral("CheckIgnoreAddresses"));
    CheckIgnoreAddresses->setChecked(current.ignoreAddresses);
    ListUserWords = new QListWidget(this);
    ListUserWords->setObjectName(QStringLiteral("ListUserWords"));
    if (checker_)
        ListUserWords->addItems(checker_->userWords());
    BtnRemoveWord = new QPushButton(tr("&Remove"), this);
    BtnRemoveWord->setObjectName(QStringLiteral("BtnRemoveWord"));
    // Without this, pressing Enter while the button has focus would remove a word instead of
    // accepting the dialog.
    BtnRemoveWord->setAutoDefault(false);

    auto *hint = new QLabel(tr("Other languages appear here once their Hunspell dictionary is installed, for "
                               "example with \"apt-get install hunspell-de-de\" (and \"mythes-de\" for the "
                               "thesaurus)."),
        this);
    hint->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(tr("&Language:"), ComboLanguage);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(CheckIgnoreTags);
    layout->addWidget(CheckIgnoreAddresses);
    layout->addWidget(new QLabel(tr("Words of the user dictionary:"), this));
    auto *words = new QHBoxLayout;
    words->addWidget(ListUserWords);
    words->addWidget(BtnRemoveWord, 0, Qt::AlignTop);
    layout->addLayout(words);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The removal is written through the checker at once; Cancel does not undo it. The list item
    // is deleted after the warning even when the rewrite failed.
    connect(BtnRemoveWord, &QPushButton::clicked, this, [this] {
        QListWidgetItem *item = ListUserWords->currentItem();
        if (!item || !checker_)
            return;
        QString error;
        if (!checker_->removeFromUserDictionary(item->text(), &error))
            QMessageBox::warning(this, windowTitle(), error);
        delete item;
    });
    resize(440, 400);
}

SpellOptionsDialog::Choice SpellOptionsDialog::choice() const
{
    Choice c;
    const QVariant stored = ComboLanguage->currentData();
    // Only the added "(not installed)" item carries data; the other items give their text.
    c.language = stored.isValid() ? stored.toString() : ComboLanguage->currentText();
    c.ignoreTags = CheckIgnoreTags->isChecked();
    c.ignoreAddresses = CheckIgnoreAddresses->isChecked();
    return c;
}
