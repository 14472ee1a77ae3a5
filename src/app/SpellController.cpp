#include "app/SpellController.h"

#include "app/CommandRegistry.h"
#include "base/ActionIds.h"
#include "base/Options.h"
#include "base/SettingsStore.h"
#include "editor/Document.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/EditorSpellText.h"
#include "editor/SpellCheckRun.h"
#include "editor/SpellMarker.h"
#include "editor/SpellOptionsDialog.h"
#include "editor/TMDIChild.h"
#include "editor/TSpellDialog.h"
#include "editor/TThesaurusDialog.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMessageBox>

SpellController::SpellController(QWidget *window, DocumentManager *documents, CommandRegistry *commands,
    const Options &options, const QString &userDir)
    : QObject(window), window_(window), documents_(documents), commands_(commands), options_(options)
{
    const SettingsValues settings = SettingsStore().readAll();
    language_ = settings.read(Settings::SpellLanguage);
    parserOptions_.ignoreTags = settings.read(Settings::SpellIgnoreTags);
    parserOptions_.ignoreAddresses = settings.read(Settings::SpellIgnoreAddresses);
    checker_.setUserDictionary(userDir + QStringLiteral("/default.udt"));

    using namespace ActionIds;
    commands_->bind(EditSpellcheck, this, &SpellController::Spellcheck1Click);
    commands_->bind(EditAutoSpell, this, &SpellController::AutoSpell1Click);
    commands_->bind(EditThesaurus, this, &SpellController::Thesaurus1Click);
    commands_->bind(ViewSpellingOptions, this, &SpellController::mnuViewSpellingOptionsExecute);
    connect(documents_, &DocumentManager::textWindowCreated, this, &SpellController::attach);
}

bool SpellController::autoSpell() const
{
    return commands_->action(ActionIds::EditAutoSpell)->isChecked();
}

void SpellController::setAutoSpell(bool on)
{
    commands_->action(ActionIds::EditAutoSpell)->setChecked(on);
}

SpellMarker *SpellController::markerOf(EditorAdapter *editor)
{
    return editor->findChild<SpellMarker *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<TMDIChild *> SpellController::textWindows() const
{
    QList<TMDIChild *> windows;
    const QList<TMyForm *> all = documents_->documents();
    for (TMyForm *form : all)
        if (auto *text = qobject_cast<TMDIChild *>(form))
            windows.append(text);
    return windows;
}

QString SpellController::chosenLanguage() const
{
    return language_.isEmpty()
        ? SpellChecker::defaultLanguage(SpellChecker::installedLanguages(), QLocale::system().name())
        : language_;
}

bool SpellController::ensureDictionary(bool interactive)
{
    if (checker_.isLoaded())
        return true;
    // Live marking tries once a run; the commands try again each time, in
    // case a dictionary was installed meanwhile.
    if (triedLoading_ && !interactive)
        return false;
    triedLoading_ = true;
    QString error;
    if (checker_.load(chosenLanguage(), &error))
        return true;
    if (interactive || !toldMissing_)
        QMessageBox::warning(window_, tr("Spelling"), error);
    toldMissing_ = true;
    return false;
}

void SpellController::attach(TMDIChild *window)
{
    EditorAdapter *editor = window->MainEdit;
    new SpellMarker(editor, &checker_, [this] { return parserOptions_; });
    editor->setSpellMarkColour(QColor::fromRgb(SpellColors::rgb(options_.spellColor)));
    follow(window);
    // An untitled document saved as a .tex file is marked from then on.
    connect(window->document(), &Document::pathChanged, this, [this, window] { follow(window); });
}

void SpellController::follow(TMDIChild *window)
{
    SpellMarker *marker = markerOf(window->MainEdit);
    if (!marker)
        return;
    const bool on = autoSpell() && !window->document()->isUntitled()
        && window->document()->upperExtension() == QLatin1String(".TEX");
    marker->setEnabled(on && ensureDictionary(false));
}

void SpellController::applyColour()
{
    const QColor colour = QColor::fromRgb(SpellColors::rgb(options_.spellColor));
    for (TMDIChild *window : textWindows())
        window->MainEdit->setSpellMarkColour(colour);
}

void SpellController::remarkAll()
{
    generation_ = checker_.generation();
    for (TMDIChild *window : textWindows())
        if (SpellMarker *marker = markerOf(window->MainEdit))
            marker->remarkAll();
}

void SpellController::AutoSpell1Click(bool)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (TMDIChild *window : textWindows())
        follow(window);
    QApplication::restoreOverrideCursor();
}

void SpellController::Spellcheck1Click()
{
    auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument());
    if (!window || !ensureDictionary(true))
        return;
    EditorAdapter *editor = window->MainEdit;
    EditorSpellText text(editor);
    SpellCheckRun run(text, text, checker_, editor->caretPosition(), parserOptions_);
    TSpellDialog dialog(run, window_);
    // Beside the window's right edge, away from the text being checked.
    const QRect frame = window_->frameGeometry();
    dialog.move(frame.right() - dialog.width() - 24, frame.bottom() - dialog.height() - 48);
    if (dialog.start())
        dialog.exec();
    if (!dialog.cancelled())
        QMessageBox::information(window_, dialog.windowTitle(), TSpellDialog::endMessage(run));
    if (checker_.generation() != generation_)
        remarkAll();
    editor->setFocus();
}

void SpellController::Thesaurus1Click()
{
    auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument());
    if (!window)
        return;
    EditorAdapter *editor = window->MainEdit;
    const int row = editor->caretRow();
    const QString line = editor->line(row);
    if (line.isEmpty())
        return;
    if (editor->selectionLength() == 0) {
        const SpellWords::Span span = SpellWords::thesaurusWordAt(line, editor->caretColumn());
        editor->setSelection(editor->lineStart(row) + span.start, span.length);
    }
    const QString word = editor->selectedText();
    const QString language = checker_.isLoaded() ? checker_.language() : chosenLanguage();
    if (thesaurus_.language() != language || !thesaurus_.isLoaded()) {
        QString error;
        if (!thesaurus_.load(language.isEmpty() ? QStringLiteral("en_US") : language, &error)) {
            QMessageBox::warning(window_, tr("Thesaurus Lookup:"), error);
            return;
        }
    }
    TThesaurusDialog dialog(thesaurus_, window_);
    dialog.lookUp(word);
    if (dialog.exec() == QDialog::Accepted && !dialog.replacement().isEmpty() && dialog.replacement() != word)
        editor->replaceSelection(dialog.replacement());
    editor->setFocus();
}

void SpellController::mnuViewSpellingOptionsExecute()
{
    const QStringList installed = SpellChecker::installedLanguages();
    ensureDictionary(false);
    SpellOptionsDialog::Choice current;
    current.language = checker_.isLoaded() ? checker_.language() : chosenLanguage();
    current.ignoreTags = parserOptions_.ignoreTags;
    current.ignoreAddresses = parserOptions_.ignoreAddresses;
    SpellOptionsDialog dialog(installed, current, &checker_, window_);
    if (dialog.exec() == QDialog::Accepted) {
        const SpellOptionsDialog::Choice chosen = dialog.choice();
        SettingsStore store;
        store.write(Settings::SpellLanguage, chosen.language);
        store.write(Settings::SpellIgnoreTags, chosen.ignoreTags);
        store.write(Settings::SpellIgnoreAddresses, chosen.ignoreAddresses);
        parserOptions_.ignoreTags = chosen.ignoreTags;
        parserOptions_.ignoreAddresses = chosen.ignoreAddresses;
        if (chosen.language != checker_.language() || !checker_.isLoaded()) {
            language_ = chosen.language;
            checker_.unload();
            if (!ensureDictionary(true)) {
                for (TMDIChild *window : textWindows())
                    if (SpellMarker *marker = markerOf(window->MainEdit))
                        marker->setEnabled(false);
                return;
            }
            for (TMDIChild *window : textWindows())
                follow(window);
        }
    }
    remarkAll();
}
