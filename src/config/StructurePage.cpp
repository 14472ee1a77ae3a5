#include "config/StructurePage.h"

#include "config/TextLists.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

StructurePage::StructurePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabStructure"));
    auto *label = new QLabel(tr("These commands determine the structure of a TeX-file and are used by the "
                                "function 'Show Structure' in this hierarchical order:"),
        this);
    label->setWordWrap(true);
    EditStruct = new QPlainTextEdit(this);
    EditStruct->setObjectName(QStringLiteral("EditStruct"));
    EditStruct->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(EditStruct);
}

QStringList StructurePage::commands() const
{
    QStringList lines = TextListFile::lines(EditStruct->toPlainText());
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

void StructurePage::setCommands(const QStringList &commands)
{
    EditStruct->setPlainText(commands.join(QLatin1Char('\n')));
}
