/*
 * Handles a reported error in a fixed order. The line is written to the error file first, then the
 * chooser asks the user, and only Restart or Exit runs the closer and then the ender. The three
 * steps are replaceable functions on one process-wide instance; the defaults show
 * TfrmExtendedError, and for a restart start a detached copy of the program before exiting.
 */
#include "app/ErrorReport.h"

#include "app/ErrorFile.h"
#include "app/TfrmExtendedError.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>

ErrorReport &ErrorReport::instance()
{
    static ErrorReport report;
    return report;
}

ErrorReport::ErrorReport()
    : chooser_([](const QString &message, const QString &fileLine) {
          TfrmExtendedError dialog(message, fileLine);
          return dialog.ask();
      }),
      ender_([](bool restart) {
          // The new process is started before the event loop is left.
          if (restart)
              QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
          QCoreApplication::exit(0);
      })
{
}

QString ErrorReport::senderName(const QObject *sender)
{
    if (!sender)
        return {};
    return sender->objectName().isEmpty() ? QString::fromLatin1(sender->metaObject()->className())
                                          : sender->objectName();
}

void ErrorReport::report(const QObject *sender, const QString &className, const QString &message)
{
    const QString text = ErrorFile::errorText(className, message, senderName(sender));
    const QString fileLine = ErrorFile::line(QDateTime::currentDateTime(), text);
    ErrorFile::append(ErrorFile::path(), fileLine);

    const Choice choice = chooser_(message, fileLine);
    if (choice == Choice::Ignore)
        return;
    ending_ = true;
    // Exit and restart end the program whatever goes wrong in the closing
    // step, except a document kept open because its save failed: its
    // changes would be lost.
    bool end = true;
    try {
        // With no closer set, end stays true and the program ends.
        if (closer_)
            end = closer_();
    } catch (...) {
    }
    if (!end) {
        ending_ = false;
        return;
    }
    ender_(choice == Choice::Restart);
}
