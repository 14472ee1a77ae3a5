// Errors that escape an event handler reach the report; the report's
// dialog and the hint dialog do what their buttons say.
#include "TestEnvironment.h"
#include "app/ErrorFile.h"
#include "app/ErrorReport.h"
#include "app/TApplication.h"
#include "app/TfrmExtendedError.h"
#include "app/TfrmURLError.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// event() throws only for a QEvent::User event; every other event goes to QWidget::event, so the
// widget is built, shown and destroyed normally.
class ThrowingWidget : public QWidget {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("boom");
        return QWidget::event(event);
    }
};

// The zero-delay timer fires once an event loop runs, that is inside the modal loop the dialog's
// ask() starts; with the dialog as context the call is dropped if the dialog is destroyed first.
void clickLater(QWidget *dialog, const char *button)
{
    QTimer::singleShot(0, dialog, [dialog, button] { dialog->findChild<QPushButton *>(QLatin1String(button))->click(); });
}

} // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;

private Q_SLOTS:
    // Each test gets a new TestEnvironment, and cleanup destroys it before the next one is made.
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { env_.reset(); }

    void escapedExceptionIsReportedWithItsSender()
    {
        QString shownMessage;
        QString shownLine;
        // The chooser stands in for the report dialog: it records what would be shown and answers
        // Ignore, so the program goes on.
        ErrorReport::instance().setChooser([&](const QString &message, const QString &fileLine) {
            shownMessage = message;
            shownLine = fileLine;
            return ErrorReport::Choice::Ignore;
        });
        ThrowingWidget widget;
        // The object name appears in brackets at the end of the reported line.
        widget.setObjectName(QStringLiteral("MainEdit"));
        QEvent event(QEvent::User);
        // sendEvent delivers at once, so the exception leaves event() inside this call, and the
        // report has been made by the time the checks below run.
        QCoreApplication::sendEvent(&widget, &event);

        QCOMPARE(shownMessage, QStringLiteral("boom"));
        // Only the end is checked; the line's start is not fixed by this test.
        QVERIFY(shownLine.endsWith(QStringLiteral(" - std::runtime_error: boom [MainEdit]")));
        QFile file(ErrorFile::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The error file holds exactly the shown line with a CRLF end.
        QCOMPARE(QString::fromUtf8(file.readAll()), shownLine + QStringLiteral("\r\n"));
        QVERIFY(!ErrorReport::instance().ending());
    }

    void choicesCloseDocumentsBeforeEnding_data()
    {
        // The choice is stored as an int so the enum needs no metatype for the data column.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("expected");
        // Ignore calls neither the closer nor the ender.
        QTest::addRow("ignore") << int(ErrorReport::Choice::Ignore) << QString();
        QTest::addRow("exit") << int(ErrorReport::Choice::Exit) << QStringLiteral("close,end");
        QTest::addRow("restart") << int(ErrorReport::Choice::Restart) << QStringLiteral("close,restart");
    }

    void choicesCloseDocumentsBeforeEnding()
    {
        QFETCH(int, choice);
        QFETCH(QString, expected);
        QStringList calls;
        ErrorReport &report = ErrorReport::instance();
        report.setChooser([choice](const QString &, const QString &) { return ErrorReport::Choice(choice); });
        // A failing close must not keep the program from ending.
        report.setCloser([&calls]() -> bool {
            calls << QStringLiteral("close");
            throw std::runtime_error("close failed");
        });
        report.setEnder([&calls](bool restart) { calls << (restart ? QStringLiteral("restart") : QStringLiteral("end")); });
        report.report(nullptr, QStringLiteral("EAccessViolation"), QStringLiteral("bad"));
        QCOMPARE(calls.join(QLatin1Char(',')), expected);
        // The report is one instance for the whole run, so the throwing closer is removed before
        // later tests use it.
        report.setCloser({});
    }

    void reportDialogButtons()
    {
        // ask() runs the dialog modally and returns the choice of the button clicked.
        TfrmExtendedError restart(QStringLiteral("boom"), QStringLiteral("the line"));
        clickLater(&restart, "btnRestart");
        QCOMPARE(restart.ask(), ErrorReport::Choice::Restart);

        TfrmExtendedError copy(QStringLiteral("boom"), QStringLiteral("the line"));
        // Both clicks run inside the dialog's modal loop, so the visibility check is made between
        // them.
        QTimer::singleShot(0, &copy, [&copy] {
            copy.findChild<QPushButton *>(QStringLiteral("btnCopyClip"))->click();
            QVERIFY(copy.isVisible()); // copying keeps the dialog open
            copy.findChild<QPushButton *>(QStringLiteral("btnExit"))->click();
        });
        QCOMPARE(copy.ask(), ErrorReport::Choice::Exit);
        // The clipboard holds the second argument, the file line, not the message.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the line"));
        QCOMPARE(copy.windowTitle(), QStringLiteral("Unhandled Error in Tavrel XP"));
    }

    void hintDialogCanBeToldNeverToAppearAgain()
    {
        TfrmURLError hint;
        // The last argument is the settings key that the checked box writes when OK is clicked.
        hint.setHint(QStringLiteral("MS Script Control is not installed."), QStringLiteral("MS Script Control"),
            QStringLiteral("about:blank"), Settings::ScriptingControlInstalled);
        hint.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        hint.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        QVERIFY(SettingsStore().read(Settings::ScriptingControlInstalled));
    }
};

// The application object is a TApplication rather than what QTEST_MAIN would create, so an
// exception that escapes an event handler reaches the report.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    ErrorReportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"
