// Macros in the main window: the event procedures' order and arguments
// through a window's life, and the "Makros" page with the Makro menu, its
// toolbar and the settings following its edits.
#include "MainWindowFixture.h"
#include "app/MacroController.h"
#include "app/OptionsController.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "config/MakrosPage.h"
#include "config/Topt.h"
#include "runner/ProgramList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

class MakrosTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    static QString userFile(const QString &name)
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrel/") + name;
    }
    // The events write what they see into events.txt.
    QString eventsFile() const { return home() + QStringLiteral("/events.txt"); }
    QStringList events() const
    {
        return QString::fromUtf8(readFile(eventsFile())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void writeGlobalModule()
    {
        const QByteArray log = eventsFile().toUtf8();
        writeFile(userFile(QStringLiteral("MAKROS/GLOBAL.TVM")),
            "Sub Note(Text)\r\n"
            "  Set fso = CreateObject(\"Scripting.FileSystemObject\")\r\n"
            "  Set f = fso.OpenTextFile(\""
                + log
                + "\", 8, True)\r\n"
                  "  f.Write Text & vbLf\r\n"
                  "  f.Close\r\n"
                  "End Sub\r\n"
                  "Sub OnStartApplication()\r\n  Note \"start\"\r\nEnd Sub\r\n"
                  "Sub OnExitApplication()\r\n  Note \"exit\"\r\nEnd Sub\r\n"
                  "Sub OnFileOpen(FileName)\r\n  Note \"open \" & FileName\r\nEnd Sub\r\n"
                  "Sub OnFileClose()\r\n  Note \"close\"\r\nEnd Sub\r\n");
        writeFile(userFile(QStringLiteral("MAKROS/TOOLS.TVM")),
            "Sub Hello()\r\n  Note \"hello\"\r\nEnd Sub\r\nSub Other()\r\nEnd Sub\r\n");
    }
    Topt *dialog() const { return form_->optionsController()->dialog(); }
    MakrosPage *page() const { return dialog()->makrosPage(); }
    ProgramList &makros() const { return form_->macros()->makros(); }
    QStringList menuCaptions() const
    {
        QStringList captions;
        for (QAction *action : form_->menu(ActionIds::MenuMakro)->actions())
            captions << action->text();
        return captions;
    }
    QStringList moduleChoices() const
    {
        QStringList modules;
        for (int i = 0; i < page()->EditMakroModule->count(); ++i)
            modules << page()->EditMakroModule->itemText(i);
        return modules;
    }
    QStringList toolbarCaptions() const
    {
        QStringList captions;
        for (QAction *action : form_->macros()->ToolbarMakro()->actions())
            captions << action->text();
        return captions;
    }

private Q_SLOTS:
    void init()
    {
        newUser();
        writeGlobalModule();
    }
    void cleanup() { tearDown(); }

    void eventsRunInOrderWithTheirArguments()
    {
        const QString first = home() + QStringLiteral("/first.tex");
        const QString second = home() + QStringLiteral("/second.tex");
        writeFile(first, "first\r\n");
        writeFile(second, "second\r\n");
        form_ = std::make_unique<TMainForm>(QStringList { first });
        form_->createDialogs(nullptr);
        form_->show();
        QTRY_VERIFY(!TMainForm::firstTime());
        answerBoxes();
        form_->CreateMDIChild(second);
        QVERIFY(form_->FindDocument(second));
        form_->FindDocument(second)->close();
        QVERIFY(!form_->FindDocument(second));
        QVERIFY(form_->close());

        QCOMPARE(events(),
            (QStringList { QStringLiteral("open ") + first, QStringLiteral("start"), QStringLiteral("open ") + second,
                QStringLiteral("close"), QStringLiteral("exit"), QStringLiteral("close") }));
    }

    void thePageDrivesTheMenuToolbarAndSettings()
    {
        startForm();
        dialog()->setMessageBox([this](const QString &text) { errors_ << text; });
        QVERIFY(!form_->menu(ActionIds::MenuMakro)->isEnabled());
        // The shipped modules beside ours; the global one is not listed.
        QCOMPARE(moduleChoices(), (QStringList { "SCRIPT_EXAMPLES.TVM", "TOOLS.TVM", "WSCRIPT_DEMO.TVM" }));

        // NONAME + the number of entries: a deleted entry's number comes again.
        page()->Button2->click();
        page()->Button2->click();
        QCOMPARE(menuCaptions(), (QStringList { "NONAME1", "NONAME2" }));
        page()->listMakro->setCurrentRow(0);
        QTest::keyClick(page()->listMakro, Qt::Key_Delete);
        page()->Button2->click();
        QCOMPARE(menuCaptions(), (QStringList { "NONAME2", "NONAME2" }));
        QCOMPARE(makros().order, (QList<int> { 2, 3 }));
        QCOMPARE(toolbarCaptions(), menuCaptions());
        QVERIFY(form_->menu(ActionIds::MenuMakro)->isEnabled());

        // The new entry: a caption, a module and procedure from the engine, a key.
        QCOMPARE(page()->listMakro->currentRow(), 1);
        QVERIFY(!page()->EditMakroProcedure->isEnabled());
        QLineEdit *name = page()->editMakroName;
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("&Hello"));
        page()->EditMakroModule->setCurrentIndex(1);
        QVERIFY(page()->EditMakroProcedure->isEnabled());
        QCOMPARE(page()->EditMakroProcedure->count(), 2);
        page()->EditMakroProcedure->setCurrentIndex(0);
        QComboBox *keys = page()->EditMakroSCut;
        keys->setCurrentIndex(keys->findText(QStringLiteral("Ctrl+S"))); // File > Save's
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(keys->currentIndex(), 0);
        keys->setCurrentIndex(keys->findText(QStringLiteral("Ctrl+Alt+M")));
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(menuCaptions(), (QStringList { "NONAME2", "&Hello" }));
        QAction *hello = form_->menu(ActionIds::MenuMakro)->actions().at(1);
        QCOMPARE(hello->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
        QCOMPARE(hello->property("category").toString(), QStringLiteral("&Makro"));

        // It runs at once.
        hello->trigger();
        QCOMPARE(events(), (QStringList { "start", "hello" }));
        QCOMPARE(errors_.size(), 1);

        // OK saves in list order; Cancel after an edit reads that back.
        dialog()->accept();
        SettingsStore store;
        QCOMPARE(store.read(Settings::MakroName), (QStringList { "NONAME2", "&Hello" }));
        QCOMPARE(store.read(Settings::MakroModule.at(2)), QStringLiteral("TOOLS.TVM"));
        QCOMPARE(store.read(Settings::MakroProcedure.at(2)), QStringLiteral("Hello"));
        QCOMPARE(store.read(Settings::MakroCut.at(2)), QStringLiteral("Ctrl+Alt+M"));
        QCOMPARE(store.read(Settings::MakroCut.at(1)), QString());
        page()->listMakro->setCurrentRow(0);
        QTest::keyClick(page()->listMakro, Qt::Key_Delete);
        QCOMPARE(menuCaptions(), QStringList { "&Hello" });
        dialog()->reject();
        QCOMPARE(menuCaptions(), (QStringList { "NONAME2", "&Hello" }));
        QCOMPARE(page()->listMakro->count(), 2);

        // Dragging the last entry onto the first puts it on top, and OK
        // stores it as macro 1.
        QVERIFY(page()->listMakro->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0));
        QTRY_COMPARE(menuCaptions(), (QStringList { "&Hello", "NONAME2" }));
        dialog()->accept();
        QCOMPARE(SettingsStore().read(Settings::MakroName), (QStringList { "&Hello", "NONAME2" }));
    }

    // Reload asks first; the modules are then read again from their files.
    // The debugger box, greyed out, keeps the stored setting.
    void reloadAsksAndOffersNewModules()
    {
        SettingsStore().write(Settings::Debugger, false);
        startForm();
        QStringList asked;
        bool yes = false;
        page()->setQuestionBox([&](const QString &text) {
            asked << text;
            return yes;
        });
        writeFile(userFile(QStringLiteral("MAKROS/MORE.TVM")), "Sub More()\r\nEnd Sub\r\n");
        const QStringList before = moduleChoices();
        page()->btnReloadMakros->click();
        QCOMPARE(asked, QStringList { QStringLiteral("Reload all makros (this will reset all global variables!)?") });
        QCOMPARE(moduleChoices(), before);
        yes = true;
        page()->btnReloadMakros->click();
        QCOMPARE(moduleChoices(), QStringList { QStringLiteral("MORE.TVM") } + before);
        QVERIFY(!page()->CheckDebug->isEnabled());
        QVERIFY(!page()->CheckDebug->isChecked());
        dialog()->accept();
        QCOMPARE(SettingsStore().read(Settings::Debugger), false);
    }
};

QTEST_MAIN(MakrosTest)
#include "tst_makros.moc"
