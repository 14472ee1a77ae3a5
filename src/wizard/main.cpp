#include "runner/TeXDistribution.h"
#include "wizard/TWizardForm.h"

#include <QApplication>

// The first-run setup wizard: configures Tavrel for the installed TeX
// distribution and starts it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrel Wizard"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavrel Wizard"));
    TWizardForm form(FindMiKTeXRoot());
    form.show();
    return app.exec();
}
