#include "config/TemplateList.h"

#include <QDir>
#include <QFileInfo>

QList<DocumentTemplate> ListTemplates(const QString &folder)
{
    QList<DocumentTemplate> templates;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (file.suffix().compare(QLatin1String("tex"), Qt::CaseInsensitive) != 0)
            continue;
        const QString name = file.fileName();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        templates.append({ dot < 0 ? name : name.left(dot), file.absoluteFilePath() });
    }
    return templates;
}
