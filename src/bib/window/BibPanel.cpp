/*
 * Builds the scrollable form for one entry type, or the warning panel, from a table of titles,
 * descriptions and required field names indexed by type. The constructor calls build once. build
 * names every box "Edit" + type part + field part, so each box can be found by its object name,
 * and connects each box to the edited signal. showRecord fills edit slot n from
 * record.Fields[2*n+1] and raises showing_ so that filling the boxes emits no edited signal;
 * storeRecord writes the boxes back to the same positions. The warning panel skips both and only
 * shows what setKeptParts gives it.
 */
#include "bib/window/BibPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The text above one type's form; title and description are only marked for translation here and
// are translated with tr in build, under the "TBibPanel" context.
struct PanelText {
    const char *title;
    const char *description;
    // Compared with the template's field names exactly as written; an empty string makes no label
    // red.
    const char *required; // field names, separated by ','
    // When true, build adds a red "or" row just before the editor box; only Book and In Book set
    // it.
    bool authorOrEditor;
};

// Indexed by type_, so rows follow the type indices of BibTypes(); the extra last row belongs to
// WarningPanel, which equals BibTypeCount.
const PanelText panelTexts[BibTypeCount + 1] = {
    { QT_TRANSLATE_NOOP("TBibPanel", "String"), QT_TRANSLATE_NOOP("TBibPanel", "Defines a variable for often used text."),
        "", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Article"), QT_TRANSLATE_NOOP("TBibPanel", "An article from a journal or magazine."),
        "author,title,journal,year", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Book"), QT_TRANSLATE_NOOP("TBibPanel", "A book with an explicit publisher."),
        "author,editor,title,publisher,year", true },
    { QT_TRANSLATE_NOOP("TBibPanel", "Booklet"),
        QT_TRANSLATE_NOOP("TBibPanel",
            "A work that is printed and bound, but without a named publisher or sponsoring institution."),
        "title", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Conference"),
        QT_TRANSLATE_NOOP("TBibPanel", "The same as INPROCEEDINGS, included for Scribe compatibility."),
        "author,title,booktitle,year", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "In Book"),
        QT_TRANSLATE_NOOP("TBibPanel",
            "A part of a book, which may be a chapter (or section or whatever) and/or a range of pages."),
        "author,editor,title,publisher,chapter,pages,year", true },
    { QT_TRANSLATE_NOOP("TBibPanel", "In Collection"),
        QT_TRANSLATE_NOOP("TBibPanel", "A part of a book having its own title."),
        "author,title,booktitle,publisher,year", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "In Proceedings"),
        QT_TRANSLATE_NOOP("TBibPanel", "An article in a conference proceedings."), "author,title,booktitle,year",
        false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Manual"), QT_TRANSLATE_NOOP("TBibPanel", "Technical documentation."), "title",
        false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Master's Thesis"), QT_TRANSLATE_NOOP("TBibPanel", "A Master's thesis."),
        "author,title,school,year", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Misc"), QT_TRANSLATE_NOOP("TBibPanel", "Use this type when nothing else fits."),
        "", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "PhD Thesis"), QT_TRANSLATE_NOOP("TBibPanel", "A PhD thesis."),
        "author,title,school,year", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Proceedings"), QT_TRANSLATE_NOOP("TBibPanel", "The proceedings of a conference."),
        "title,year", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Techreport"),
        QT_TRANSLATE_NOOP("TBibPanel",
            "A report published by a school or other institution, usually numbered within a series."),
        "author,title,institution,year", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Unpublished"),
        QT_TRANSLATE_NOOP("TBibPanel", "A document having an author and title, but not formally published."),
        "author,title,note", false },
    { QT_TRANSLATE_NOOP("TBibPanel", "Preamble"),
        QT_TRANSLATE_NOOP("TBibPanel", "The commands you enter here will be placed on top of the bbl file."), "",
        false },
    // The reader keeps what the forms cannot hold, so nothing is lost; the
    // panel says what that is.
    { QT_TRANSLATE_NOOP("TBibPanel", "Warning"),
        QT_TRANSLATE_NOOP("TBibPanel",
            "The forms edit the sixteen BibTeX entry types. Everything else in the file (entries of other types, "
            "comments, text between entries) is kept as it is and written back after the entries when you save; "
            "edit it as text. This database holds:"),
        "", false },
};

// In type order; these strings become parts of object names such as "PanelArticle" and
// "EditArticle…", so changing one renames that type's panel and boxes.
const char *const typeParts[BibTypeCount] = { "String", "Article", "Book", "Booklet", "Conference", "InBook",
    "InCollection", "InProceedings", "Manual", "Master", "Misc", "PHDThesis", "Proceedings", "Techreport",
    "Unpublished", "Preamble" };

// "CiteKey" -> "Cite Key"
QString labelOf(const QString &part)
{
    // Puts a blank before each capital except the first character: "HowPublished" becomes "How
    // Published", and a run like "ABC" becomes "A B C".
    QString label;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (i > 0 && part[i].isUpper())
            label += u' ';
        label += part[i];
    }
    return label;
}

} // namespace

QString TBibPanel::typePart(int type)
{
    // An index outside 0..BibTypeCount-1, WarningPanel included, gives an empty string, so build
    // names the warning panel separately.
    return type >= 0 && type < BibTypeCount ? QString::fromLatin1(typeParts[type]) : QString();
}

QString TBibPanel::fieldPart(int type, const QString &field)
{
    // The key's name contains a blank, so it gets a fixed part; type 13 spells it "Citekey", every
    // other type "CiteKey".
    if (field == QLatin1String("cite key"))
        return type == 13 ? QStringLiteral("Citekey") : QStringLiteral("CiteKey");
    if (field == QLatin1String("howpublished"))
        return QStringLiteral("HowPublished");
    // Any other name only has its first letter raised: "booktitle" becomes "Booktitle".
    return field.isEmpty() ? field : field.left(1).toUpper() + field.mid(1);
}

TBibPanel::TBibPanel(int type, QWidget *parent) : QScrollArea(parent), type_(type)
{
    // A resizable widget follows the scroll area's width, so the word-wrapped description wraps to
    // fit instead of scrolling sideways.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    build();
}

QLabel *TBibPanel::fieldLabel(const QString &text, bool required)
{
    auto *label = new QLabel(text);
    if (required) {
        // Only this label's palette changes, so just the text of required fields shows in red.
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(colours);
    }
    return label;
}

void TBibPanel::build()
{
    // type_ is not checked; it must lie in 0..BibTypeCount or this reads past the table.
    const PanelText &text = panelTexts[type_];
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    auto *title = new QLabel(tr(text.title));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    title->setFont(bold);
    column->addWidget(title);
    auto *description = new QLabel(tr(text.description));
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(8);
    setObjectName(type_ == WarningPanel ? QStringLiteral("PanelWarning") : QStringLiteral("Panel") + typePart(type_));

    // Returning here leaves edits_ empty and nameEdit_ and extra_ null; showRecord and storeRecord
    // return early for this panel, so neither touches the null extra_.
    if (type_ == WarningPanel) {
        kept_ = new QListWidget;
        kept_->setObjectName(QStringLiteral("ListKept"));
        column->addWidget(kept_, 1);
        setWidget(content);
        return;
    }

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    const QStringList required = QString::fromLatin1(text.required).split(u',', Qt::SkipEmptyParts);
    const QString prefix = QStringLiteral("Edit") + typePart(type_);
    // textEdited fires only when the user types, not on setText; showing_ is checked anyway, as in
    // the extra box, where textChanged also fires on setPlainText.
    const auto addEdit = [&](const QString &name, const QString &label, bool red) {
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!showing_)
                Q_EMIT edited();
        });
        form->addRow(fieldLabel(label, red), edit);
        return edit;
    };
    const QStringList &fields = BibTypes()[size_t(type_)].Template;
    // A string has a name box and one value box: the value is slot 0, read from Fields[1], and the
    // name comes from Fields[0].
    if (type_ == BibStringType) {
        nameEdit_ = addEdit(prefix + QStringLiteral("Name"), tr("Name"), false);
        edits_.append(addEdit(prefix + QStringLiteral("Value"), tr("Value"), false));
    } else if (type_ == BibPreambleType) {
        edits_.append(addEdit(prefix, tr("Preamble"), false));
    } else {
        for (const QString &field : fields) {
            // The "or" row has no label of its own and sits in the field column just above the
            // editor box.
            if (text.authorOrEditor && field == QLatin1String("editor")) {
                form->addRow(QString(), fieldLabel(tr("or"), true));
            }
            const QString part = fieldPart(type_, field);
            // The label is built from the field part: "CiteKey" gives "Cite Key", and "booktitle"
            // gives "Booktitle".
            edits_.append(addEdit(prefix + part, labelOf(part.left(1).toUpper() + part.mid(1)),
                required.contains(field)));
        }
    }
    column->addLayout(form);
    column->addSpacing(8);
    column->addWidget(new QLabel(tr("Additional Fields")));
    extra_ = new QPlainTextEdit;
    extra_->setObjectName(prefix + QStringLiteral("Add"));
    extra_->setToolTip(tr("Edit non-BiBTeX fields, like ABSTRACT."));
    extra_->setLineWrapMode(QPlainTextEdit::NoWrap);
    extra_->setMinimumHeight(160);
    connect(extra_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            Q_EMIT edited();
    });
    column->addWidget(extra_, 1);
    setWidget(content);
}

void TBibPanel::showRecord(const TBibEntryRecord &record)
{
    if (type_ == WarningPanel)
        return;
    showing_ = true;
    // Slots at or beyond FieldCount are cleared, so a shorter record leaves no text from the
    // previous one; moving the cursor to 0 shows the start of long values.
    for (int slot = 0; slot < edits_.size(); ++slot) {
        const bool has = slot < record.FieldCount;
        edits_[slot]->setText(has ? record.Fields[2 * slot + 1].Text : QString());
        edits_[slot]->setCursorPosition(0);
    }
    if (nameEdit_)
        nameEdit_->setText(record.FieldCount > 0 ? record.Fields[0].Text : QString());
    extra_->setPlainText(record.ExtraFields.join(u'\n'));
    showing_ = false;
}

void TBibPanel::storeRecord(TBibEntryRecord &record) const
{
    if (type_ == WarningPanel)
        return;
    // Boxes past the record's FieldCount are not written back, so text typed there is dropped.
    for (int slot = 0; slot < edits_.size() && slot < record.FieldCount; ++slot) {
        QString &value = record.Fields[2 * slot + 1].Text;
        // Unchanged values keep their text (shared, not copied).
        if (const QString typed = edits_[slot]->text(); typed != value)
            value = typed;
    }
    if (nameEdit_ && record.FieldCount > 0)
        record.Fields[0].Text = nameEdit_->text();
    // Lines that are empty or hold only blanks are dropped; every other line is kept as typed,
    // without trimming.
    QStringList lines;
    const QStringList typed = extra_->toPlainText().split(u'\n');
    for (const QString &line : typed)
        if (!line.trimmed().isEmpty())
            lines.append(line);
    record.ExtraFields = lines;
}

void TBibPanel::setKeptParts(const QStringList &parts)
{
    // Only the warning panel has a list; on other panels this does nothing.
    if (kept_) {
        kept_->clear();
        kept_->addItems(parts);
    }
}
