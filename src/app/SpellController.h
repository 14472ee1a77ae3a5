#pragma once

#include "editor/SpellChecker.h"
#include "editor/SpellParser.h"
#include "editor/Thesaurus.h"

#include <QObject>

class CommandRegistry;
class DocumentManager;
class EditorAdapter;
class SpellMarker;
class TMDIChild;
struct Options;
class QWidget;

// The spelling commands of the main window: the interactive check,
// Auto Spell's live marking in the TeX windows, the thesaurus and the
// spelling options. Owns the checker and the thesaurus, which load their
// dictionaries when first needed.
class SpellController : public QObject {
    Q_OBJECT
public:
    SpellController(QWidget *window, DocumentManager *documents, CommandRegistry *commands, const Options &options,
        const QString &userDir);

    // Auto Spell, as read at start and written at close.
    bool autoSpell() const;
    void setAutoSpell(bool on);
    // The SpellColor option changed.
    void applyColour();

    SpellChecker &checker() { return checker_; }
    SpellParserOptions parserOptions() const { return parserOptions_; }
    // The live marking of a window's editor, if it has any.
    static SpellMarker *markerOf(EditorAdapter *editor);

    void Spellcheck1Click();
    void AutoSpell1Click(bool on);
    void Thesaurus1Click();
    void mnuViewSpellingOptionsExecute();

private:
    // Loads the dictionary on first use; false (after a message when
    // asked, or once per run for live marking) when there is none.
    bool ensureDictionary(bool interactive);
    QString chosenLanguage() const;
    void attach(TMDIChild *window);
    void follow(TMDIChild *window); // live marking on exactly for .tex files
    void remarkAll();
    QList<TMDIChild *> textWindows() const;

    QWidget *window_;
    DocumentManager *documents_;
    CommandRegistry *commands_;
    const Options &options_;
    SpellChecker checker_;
    Thesaurus thesaurus_;
    QString language_; // as stored; empty: the default
    SpellParserOptions parserOptions_;
    bool triedLoading_ = false;
    bool toldMissing_ = false;
    quint64 generation_ = 0;
};
