#pragma once

#include <QList>
#include <QString>

// The user's document templates: the files of the template folder whose
// extension is ".tex" in any case, sorted by name; subfolders are skipped.
// Each keeps its full path, so "Report.Tex" and "a.b.tex" open as they are.
struct DocumentTemplate {
    QString caption; // the file name up to its first full stop
    QString path;

    bool operator==(const DocumentTemplate &) const = default;
};

QList<DocumentTemplate> ListTemplates(const QString &folder);
