#include "app/UserFolder.h"

#include "base/TLog.h"

#include <QDir>
#include <QFile>

namespace {

struct ShippedFile {
    const char *folder; // below the program and the user folder, or ""
    const char *name; // file name to copy
    const char *logName; // how the log line names it
};

const ShippedFile shippedFiles[] = {
    { "TEMPLATE", "Demo.tex", "Demo.tex" },
    { "MAKROS", "GLOBAL.TVM", "GLOBAL.TVM" },
    { "MAKROS", "SCRIPT_EXAMPLES.TVM", "SCRIPT_EXAMPLES.TVM" },
    { "MAKROS", "WSCRIPT_DEMO.TVM", "WSCRIPT_DEMO.TVM" },
    { "", "Struct.txt", "Struct.txt" },
    { "", "SCuts.txt", "SCuts.txt" },
    { "", "KEYWORDS.TXT", "Keywords.txt" },
};

QString below(const QString &base, const char *folder)
{
    return *folder ? base + QLatin1Char('/') + QLatin1String(folder) : base;
}

} // namespace

void PrepareUserDir(const QString &programDir, const QString &userDir)
{
    QDir().mkpath(userDir);
    QDir().mkpath(userDir + QStringLiteral("/TEMPLATE"));
    QDir().mkpath(userDir + QStringLiteral("/MAKROS"));
    // Ready for the user's own symbol bitmaps, which the tips point to.
    QDir().mkpath(userDir + QStringLiteral("/Bitmaps/ToolbarUser"));
    for (const ShippedFile &f : shippedFiles) {
        const QString from = below(programDir, f.folder);
        const QString to = below(userDir, f.folder);
        const QString target = to + QLatin1Char('/') + QLatin1String(f.name);
        // QFile::copy never overwrites, which is the rule for the user's copies.
        const bool copied = !QFile::exists(target)
            && QFile::copy(from + QLatin1Char('/') + QLatin1String(f.name), target);
        if (copied)
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        LogStep(QStringLiteral("  Copying ") + QLatin1String(f.logName) + QStringLiteral(" from ") + from
            + QStringLiteral(" to ") + to + QStringLiteral(". Returns ")
            + (copied ? QStringLiteral("True") : QStringLiteral("False")));
    }
}
