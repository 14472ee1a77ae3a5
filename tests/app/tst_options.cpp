// The options dialog on a main window: OK, Enter, Cancel and Default as
// one table over edits on every page, the program page's shortcut check
// and its work on each entry's own action, and the outline that follows
// the structure commands.
#include "MainWindowFixture.h"
#include "app/OptionsController.h"
#include "app/TMainForm.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "config/EditorPage.h"
#include "config/FileTypes.h"
#include "config/ProgramsPage.h"
#include "config/ShortcutsPage.h"
#include "config/StructurePage.h"
#include "config/Topt.h"
#include "runner/ProgramList.h"
#include "workplace/WorkplaceNode.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class OptionsTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString userFile(const QString &name) const
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrel/") + name;
    }
    Topt *dialog() const { return form_->optionsController()->dialog(); }
    ProgramList &programs() const { return form_->optionsController()->programList(); }
    template <typename W>
    W *control(const char *name) const
    {
        W *widget = dialog()->findChild<W *>(QLatin1String(name));
        Q_ASSERT(widget);
        return widget;
    }
    QStringList menuCaptions() const
    {
        QStringList captions;
        for (QAction *action : form_->menu(ActionIds::MenuTeX)->actions())
            captions << action->text();
        return captions;
    }
    // Every menu item runs the slot whose entry it shows.
    void verifyMenuMatchesList() const
    {
        QStringList listed;
        for (const int slot : programs().order)
            listed << programs().entry(slot).Caption;
        QCOMPARE(menuCaptions(), listed);
        for (QAction *action : form_->menu(ActionIds::MenuTeX)->actions()) {
            const TCustomEntry &entry = programs().entry(action->data().toInt());
            QCOMPARE(entry.Caption, action->text());
            QCOMPARE(entry.Action.data(), static_cast<QObject *>(action));
        }
    }
    static QStringList numbered(const QString &prefix, int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << prefix + QString::number(i);
        return names;
    }
    void selectProgram(int row) const { control<QListWidget>("ListPrg")->setCurrentRow(row); }

private Q_SLOTS:
    void init()
    {
        newUser();
        SettingsStore store;
        // Longer than the shipped list of seven.
        store.write(Settings::TeXProgsName, numbered(QStringLiteral("P"), 9));
        store.write(Settings::TeXProgsCut.at(1), QStringLiteral("F5"));
        writeFile(userFile(QStringLiteral("Struct.txt")), "\\chapter\r\n");
        writeFile(userFile(QStringLiteral("SCuts.txt")), "[SCUT]\r\nfig\r\nFigure\r\n\\begin{figure}\r\n[EOF]\r\n");
        startForm();
        dialog()->setMessageBox([this](const QString &text) { errors_ << text; });
    }

    void cleanup() { tearDown(); }

    void closingActsOnEveryPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Enter in a field") << "enter";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Default, then OK") << "default";
    }
    void closingActsOnEveryPage()
    {
        QFETCH(QString, button);
        Topt *opt = dialog();
        opt->show();
        QVERIFY(QTest::qWaitForWindowExposed(opt));

        control<QCheckBox>("CheckBIB")->click();
        QVERIFY(!form_->options().useBibEdit); // at once, before any save
        QLineEdit *delay = control<QLineEdit>("EditDelay");
        delay->selectAll();
        QTest::keyClicks(delay, QStringLiteral("25x0")); // the letter is not taken
        QCOMPARE(form_->options().braceDelay, QStringLiteral("250"));
        opt->structurePage()->EditStruct->setPlainText(QStringLiteral("\\chapter\n\\section\n"));
        opt->shortcutsPage()->addShortcut(QStringLiteral("zeta"), QString());
        QTest::keyClicks(opt->shortcutsPage()->MemoSCut, QStringLiteral("[EOF]"));

        control<QPushButton>("BtnAddPrg")->click();
        QCOMPARE(menuCaptions().last(), QStringLiteral("NONAME10"));
        // An emptied name is not taken: it would end the stored list there.
        selectProgram(2);
        QLineEdit *name = dialog()->programsPage()->EditName;
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        selectProgram(1);
        name->setFocus();
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("X"));
        QCOMPARE(menuCaptions().at(1), QStringLiteral("P2X")); // the entry's own action, at once

        if (button == QLatin1String("ok"))
            control<QPushButton>("BitBtn2")->click();
        else if (button == QLatin1String("enter"))
            QTest::keyClick(name, Qt::Key_Return);
        else if (button == QLatin1String("cancel"))
            control<QPushButton>("BitBtn3")->click();
        else {
            QVERIFY(opt->restoreDefaults());
            QVERIFY(opt->isVisible()); // Default leaves the dialog open
            control<QPushButton>("BitBtn2")->click();
        }
        QVERIFY(!opt->isVisible());

        const SettingsStore store;
        const QStringList names = store.read(Settings::TeXProgsName);
        const QByteArray scuts = readFile(userFile(QStringLiteral("SCuts.txt")));
        if (button == QLatin1String("ok") || button == QLatin1String("enter")) {
            QStringList expected = numbered(QStringLiteral("P"), 9) << QStringLiteral("NONAME10");
            expected[1] = QStringLiteral("P2X");
            QCOMPARE(names, expected);
            QCOMPARE(store.read(Settings::UseBIBEdit), false);
            QCOMPARE(store.read(Settings::BraceDelay), QStringLiteral("250"));
            QCOMPARE(readFile(userFile(QStringLiteral("Struct.txt"))), QByteArray("\\chapter\r\n\\section\r\n"));
            QVERIFY2(scuts.endsWith("[SCUT]\r\nzeta\r\n\r\n\\[EOF]\r\n[EOF]\r\n"), scuts.constData());
            QVERIFY(!form_->options().useBibEdit);
        } else if (button == QLatin1String("cancel")) {
            QCOMPARE(names, numbered(QStringLiteral("P"), 9));
            QCOMPARE(store.read(Settings::UseBIBEdit), true);
            QCOMPARE(readFile(userFile(QStringLiteral("Struct.txt"))), QByteArray("\\chapter\r\n"));
            QVERIFY(!scuts.contains("zeta"));
            QVERIFY(form_->options().useBibEdit);
            QCOMPARE(form_->options().braceDelay, QStringLiteral("500"));
            QCOMPARE(opt->shortcuts().size(), 1);
        } else {
            QCOMPARE(names.size(), 8); // the user's ninth is gone
            QCOMPARE(names.first(), QStringLiteral("PDFLaTeX"));
            QVERIFY(!store.valueExists(QStringLiteral("TeXProgsName10")));
            QCOMPARE(store.read(Settings::StartFirstTime), false);
            QVERIFY(form_->options().useBibEdit);
        }
        verifyMenuMatchesList();
        QCOMPARE(errors_, QStringList());
    }

    // A ticked type is registered on OK; unticked again, OK takes our
    // default back and leaves the other application's.
    void fileTypesFollowTheirTicks()
    {
        const FileTypes::Folders folders = FileTypes::userFolders();
        const QString mimeApps = folders.configHome + QStringLiteral("/mimeapps.list");
        writeFile(mimeApps, "[Default Applications]\ntext/x-tex=texworks.desktop;\n");
        const QString tex = QStringLiteral("text/x-tex");
        Topt *opt = dialog();
        QListWidgetItem *item = control<QListWidget>("checkListExtensions")->item(0);
        for (const bool ticked : { true, false }) {
            opt->show();
            QVERIFY(QTest::qWaitForWindowExposed(opt));
            QCOMPARE(item->checkState(), ticked ? Qt::Unchecked : Qt::Checked);
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            control<QPushButton>("BitBtn2")->click();
            QCOMPARE(FileTypes::isRegistered(folders, tex), ticked);
        }
        QCOMPARE(readFile(mimeApps), QByteArray("[Default Applications]\ntext/x-tex=texworks.desktop;\n"));
        QCOMPARE(errors_, QStringList());
    }

    // The list shows what is registered each time the dialog opens, and a
    // tick changed before Cancel neither registers nor sticks: with
    // reclaiming on as well, Cancel leaves mimeapps.list as it was.
    void cancelledTicksDoNotStick_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("reclaim");
        QTest::newRow("ticked, then Cancel") << false << false;
        QTest::newRow("unticked, then Cancel") << true << false;
        QTest::newRow("ticked, then Cancel, reclaiming on") << false << true;
        QTest::newRow("unticked, then Cancel, reclaiming on") << true << true;
    }
    void cancelledTicksDoNotStick()
    {
        QFETCH(bool, registered);
        QFETCH(bool, reclaim);
        SettingsStore().write(Settings::ReclaimFileExt, reclaim);
        const FileTypes::Folders folders = FileTypes::userFolders();
        const QString mimeApps = folders.configHome + QStringLiteral("/mimeapps.list");
        const QString bib = QStringLiteral("text/x-bibtex");
        const QByteArray other("[Default Applications]\ntext/x-bibtex=jabref.desktop;\n");
        const QByteArray ours = FileTypes::withDefaults(other, { bib });
        writeFile(mimeApps, registered ? ours : other);
        Topt *opt = dialog();
        QListWidgetItem *item = control<QListWidget>("checkListExtensions")->item(1);
        const auto reopen = [&]() -> bool {
            opt->show();
            return QTest::qWaitForWindowExposed(opt);
        };

        QVERIFY(reopen());
        QCOMPARE(item->checkState() == Qt::Checked, registered);
        item->setCheckState(registered ? Qt::Unchecked : Qt::Checked);
        control<QPushButton>("BitBtn3")->click();
        QCOMPARE(readFile(mimeApps), registered ? ours : other);
        QVERIFY(reopen());
        QCOMPARE(item->checkState() == Qt::Checked, registered);
        control<QPushButton>("BitBtn3")->click();

        // Another program changes the registration while the dialog is
        // closed: the next opening shows that, tick or no tick.
        writeFile(mimeApps, registered ? other : ours);
        QVERIFY(reopen());
        QCOMPARE(item->checkState() == Qt::Checked, !registered);
        control<QPushButton>("BitBtn3")->click();
        QCOMPARE(readFile(mimeApps), registered ? other : ours);
        QCOMPARE(errors_, QStringList());
    }

    void aKeyTakenElsewhereIsRefused()
    {
        selectProgram(1);
        QComboBox *keys = control<QComboBox>("EditSCut");
        for (const char *taken : { "F5", "Ctrl+S", "Ctrl+O", "Ctrl+Z", "Ctrl+F", "Ctrl+G" }) {
            errors_.clear();
            keys->setCurrentIndex(keys->findText(QLatin1String(taken)));
            QCOMPARE(errors_.size(), 1);
            QVERIFY2(errors_.first().startsWith(QLatin1String(taken)), qPrintable(errors_.first()));
            QCOMPARE(keys->currentIndex(), 0);
            QCOMPARE(programs().entry(programs().order.at(1)).ShortCut, quint16(0));
        }
        errors_.clear();
        keys->setCurrentIndex(keys->findText(QStringLiteral("Ctrl+Alt+S")));
        QCOMPARE(errors_, QStringList());
        auto *action = qobject_cast<QAction *>(programs().entry(programs().order.at(1)).Action.data());
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    }

    // Two entries may share a caption: each field acts on its entry's action.
    void fieldsActOnTheEntrysOwnAction()
    {
        selectProgram(1);
        QLineEdit *name = dialog()->programsPage()->EditName;
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("P1"));
        control<QComboBox>("EditSCut")->setCurrentIndex(control<QComboBox>("EditSCut")->findText(QStringLiteral("F12")));
        QCOMPARE(form_->menu(ActionIds::MenuTeX)->actions().at(0)->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(form_->menu(ActionIds::MenuTeX)->actions().at(1)->shortcut(), QKeySequence(Qt::Key_F12));

        // The Delete key removes the selected entry and its menu item.
        QListWidget *list = control<QListWidget>("ListPrg");
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 8);
        QCOMPARE(menuCaptions().at(1), QStringLiteral("P3"));
        QCOMPARE(list->currentRow(), 1);
        verifyMenuMatchesList();

        // Slots of deleted entries are reused once the list is full.
        while (programs().order.size() < ProgramList::SlotCount)
            control<QPushButton>("BtnAddPrg")->click();
        QCOMPARE(errors_, QStringList());
        verifyMenuMatchesList();
        control<QPushButton>("BtnAddPrg")->click();
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(programs().order.size(), ProgramList::SlotCount);
    }

    // A drag within the list moves the entry; the menu follows and OK
    // stores the new order.
    void draggingReordersMenuAndStore()
    {
        QListWidget *list = control<QListWidget>("ListPrg");
        QVERIFY(list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
        QTRY_COMPARE(menuCaptions().mid(0, 3), (QStringList { "P2", "P3", "P1" }));
        verifyMenuMatchesList();
        dialog()->show();
        control<QPushButton>("BitBtn2")->click();
        QCOMPARE(SettingsStore().read(Settings::TeXProgsName).mid(0, 3), (QStringList { "P2", "P3", "P1" }));
        QCOMPARE(SettingsStore().read(Settings::TeXProgsCut.at(3)), QStringLiteral("F5"));
    }

    void keyConversionRefusesAnEmptyKey()
    {
        Topt *opt = dialog();
        control<QLineEdit>("EditKeyReplace")->setText(QStringLiteral("\\\"a"));
        opt->editorPage()->Button1Click();
        QCOMPARE(errors_.size(), 1);
        QVERIFY(form_->options().keyConversions.isEmpty());
        control<QLineEdit>("EditKey")->setText(QStringLiteral("ä"));
        control<QLineEdit>("EditKeyReplace")->setText(QStringLiteral("\\\"a"));
        opt->editorPage()->Button1Click();
        QCOMPARE(form_->options().keyConversions,
            (QList<KeyConversion> { { QStringLiteral("ä"), QStringLiteral("\\\"a") } }));
    }

    void newStructureCommandsOutlineOpenDocuments()
    {
        const QString tex = home() + QStringLiteral("/doc.tex");
        writeFile(tex, "\\chapter{One}\n\\section{Inner}\n");
        QVERIFY(form_->CreateMDIChild(tex));
        const auto has = [this](const QString &caption) {
            bool found = false;
            workplace()->root()->walk([&](WorkplaceNode *node) {
                found = node->caption == caption;
                return found;
            });
            return found;
        };
        QTRY_VERIFY(has(QStringLiteral("One")));
        QVERIFY(!has(QStringLiteral("Inner")));
        dialog()->show();
        dialog()->structurePage()->EditStruct->setPlainText(QStringLiteral("\\chapter\n\\section"));
        control<QPushButton>("BitBtn2")->click();
        QTRY_VERIFY(has(QStringLiteral("Inner")));
    }
};

QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
