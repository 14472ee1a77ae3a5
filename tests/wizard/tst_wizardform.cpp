/*
 * Drives a TWizardForm through its pages by calling its button handlers directly, on a fake TeX
 * tree made once in a temporary folder. setAsk swaps the wizard's message boxes for a closure that
 * records each text and returns prepared answers, and setStart swaps the start of the program for
 * a counter, so no dialog appears and nothing is launched. init() gives each test a fresh
 * TestEnvironment and points PATH at a folder that is never made, so only the fake tree can supply
 * programs. Tests check widgets found by object name and the settings read back through
 * SettingsStore.
 */
#include "wizard/TWizardForm.h"

#include "TestEnvironment.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

class TestWizardForm : public QObject {
    Q_OBJECT

private:
    // Made anew in init() before every test, so settings from one test do not reach the next.
    std::unique_ptr<TestEnvironment> environment_;
    // Shared by all tests and filled once in initTestCase().
    QTemporaryDir tree_;
    // The text of every question the wizard asked, in order.
    QStringList messages_;
    // How many times the wizard ran its start callback.
    int starts_ = 0;

    // Writes a one-line shell script at name under the tree and makes it executable, so the wizard
    // finds it as a program.
    QString program(const QString &name)
    {
        const QString file = tree_.filePath(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("#!/bin/sh\n");
        out.close();
        out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        return file;
    }

    // A wizard on the fake tree whose questions get the given answers.
    std::unique_ptr<TWizardForm> wizard(const QString &root, QList<int> answers = {})
    {
        auto form = std::make_unique<TWizardForm>(root);
        // mutable lets takeFirst() use up the captured copy of the answers one question at a time;
        // once they run out every question gets Ok.
        form->setAsk([this, answers](const QString &text, int) mutable {
            messages_.append(text);
            return answers.isEmpty() ? int(QMessageBox::Ok) : answers.takeFirst();
        });
        // Always reports success, so a finish or cancel that starts the program counts once.
        form->setStart([this](QString &) {
            ++starts_;
            return true;
        });
        return form;
    }

    // Names of the ticked top-level items, in list order.
    static QStringList ticked(QTreeWidget *list)
    {
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                names.append(list->topLevelItem(i)->text(0));
        return names;
    }

private Q_SLOTS:
    void init()
    {
        environment_ = std::make_unique<TestEnvironment>();
        QVERIFY(environment_->isValid());
        messages_.clear();
        starts_ = 0;
        // This folder is never created, so PATH leads to no program at all.
        qputenv("PATH", QFile::encodeName(tree_.filePath(QStringLiteral("nothing"))));
    }

    void initTestCase()
    {
        QVERIFY(tree_.isValid());
        // kpsewhich makes texlive a root; latex and bibtex are the only other programs there, and
        // notex/bin holds nothing.
        program(QStringLiteral("texlive/bin/x86_64-linux/kpsewhich"));
        program(QStringLiteral("texlive/bin/x86_64-linux/latex"));
        program(QStringLiteral("texlive/bin/x86_64-linux/bibtex"));
        QDir().mkpath(tree_.filePath(QStringLiteral("notex/bin")));
    }

    void findsTheProgramsAndWritesThemOnFinish()
    {
        // An empty Toolbars.dat in the user folder, which finishing must delete.
        QDir().mkpath(AppPaths::userDir());
        QFile layout(AppPaths::userDir() + QStringLiteral("/Toolbars.dat"));
        QVERIFY(layout.open(QIODevice::WriteOnly));
        layout.close();

        auto form = wizard(tree_.filePath(QStringLiteral("texlive")));
        form->btnNextClick();
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("EditRoot"))->text(), tree_.filePath(QStringLiteral("texlive")));
        // The second Next leads to page 2, the program list, where only the programs present in
        // the tree are ticked.
        form->btnNextClick();
        QCOMPARE(form->currentPage(), 2);
        auto *programs = form->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        QCOMPARE(ticked(programs), (QStringList { QStringLiteral("LaTeX"), QStringLiteral("BibTeX") }));

        // A ticked program that is not there is cleared and named.
        programs->findItems(QStringLiteral("Biber"), Qt::MatchExactly).first()->setCheckState(0, Qt::Checked);
        // Biber is ticked but absent, so one question names it, it is unticked again, and the
        // wizard still moves on to page 3.
        form->btnNextClick();
        QCOMPARE(form->currentPage(), 3);
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.first().startsWith(QStringLiteral("The program(s) Biber could not be found in")),
            qPrintable(messages_.first()));
        QCOMPARE(ticked(programs), (QStringList { QStringLiteral("LaTeX"), QStringLiteral("BibTeX") }));

        form->btnNextClick();
        QCOMPARE(ticked(form->findChild<QTreeWidget *>(QStringLiteral("ListView3"))),
            QStringList()); // the summary has no ticks, only names
        // The built-in PDF pane is always offered and ticked: no viewer is installed here.
        QCOMPARE(form->findChild<QTreeWidget *>(QStringLiteral("ListView3"))->topLevelItemCount(), 3);
        form->btnFinishClick();

        QCOMPARE(starts_, 1);
        QVERIFY(!QFile::exists(layout.fileName()));
        const SettingsValues values = SettingsStore().readAll();
        QVERIFY(!values.read(Settings::StartFirstTime));
        QCOMPARE(values.read(Settings::TeXProgsName),
            (QStringList { QStringLiteral("LaTeX"), QStringLiteral("BibTeX"), QStringLiteral("View PDF (internal)") }));
    }

    void refusesAFolderWithoutTeXAndAnEmptyChoice()
    {
        // An empty root leaves the folder to be typed into EditRoot by hand.
        auto form = wizard(QString());
        form->btnNextClick();
        form->findChild<QLineEdit *>(QStringLiteral("EditRoot"))->setText(tree_.filePath(QStringLiteral("notex")));
        // A folder without kpsewhich keeps the wizard on page 1, with one message naming the
        // folder.
        form->btnNextClick();
        QCOMPARE(form->currentPage(), 1);
        QCOMPARE(messages_, QStringList { QStringLiteral("TeX Live could not be found at \"%1\"!").arg(tree_.filePath(QStringLiteral("notex"))) });

        form->findChild<QLineEdit *>(QStringLiteral("EditRoot"))->setText(tree_.filePath(QStringLiteral("texlive")));
        form->btnNextClick();
        QCOMPARE(form->currentPage(), 2);
        auto *programs = form->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        for (int i = 0; i < programs->topLevelItemCount(); ++i)
            programs->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        // With nothing ticked the wizard stays on page 2 and says why.
        form->btnNextClick();
        QCOMPARE(form->currentPage(), 2);
        QCOMPARE(messages_.last(), QStringLiteral("You must select at least one program in the list!"));
        form->btnBackClick();
        QCOMPARE(form->currentPage(), 1);
    }

    // Each row gives the answers in the order the questions come: Yes to the first closes without
    // writing; No then Yes closes, writes the defaults and starts once; No twice or Cancel keeps
    // the wizard open and writes nothing.
    void cancelAnswers_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("starts");
        QTest::addColumn<bool>("firstTime"); // StartFirstTime afterwards (true when unwritten)
        QTest::newRow("again") << QList<int> { QMessageBox::Yes } << true << 0 << true;
        QTest::newRow("without setup") << QList<int> { QMessageBox::No, QMessageBox::Yes } << true << 1 << false;
        QTest::newRow("not sure") << QList<int> { QMessageBox::No, QMessageBox::No } << false << 0 << true;
        QTest::newRow("stay") << QList<int> { QMessageBox::Cancel } << false << 0 << true;
    }

    void cancelAnswers()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, closed);
        QFETCH(int, starts);
        QFETCH(bool, firstTime);
        auto form = wizard(tree_.filePath(QStringLiteral("texlive")), answers);
        // Shown first, so isVisible() tells whether cancelling closed the window.
        form->show();
        form->btnCancelClick();
        QCOMPARE(form->isVisible(), !closed);
        QCOMPARE(starts_, starts);
        QCOMPARE(SettingsStore().read(Settings::StartFirstTime), firstTime);
        // The program list is empty exactly when nothing was written, so the firstTime column
        // serves here too.
        QCOMPARE(SettingsStore().read(Settings::TeXProgsName).isEmpty(), firstTime);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWizardForm)
#include "tst_wizardform.moc"
