#include "app/ToolbarCustomizer.h"

#include "TestEnvironment.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "config/ToolbarStyles.h"
#include "editor/TextLooks.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

class TestToolbarCustomizer : public QObject {
    Q_OBJECT

private:
    TestEnvironment env_;
    QTemporaryDir dir_;

    // A window with the given toolbars, each with its number of actions.
    static std::unique_ptr<QMainWindow> window(const QList<QPair<QString, int>> &bars)
    {
        auto form = std::make_unique<QMainWindow>();
        for (const auto &[name, actions] : bars) {
            auto *toolbar = new QToolBar(name, form.get());
            toolbar->setObjectName(name);
            for (int i = 0; i < actions; ++i)
                toolbar->addAction(QStringLiteral("%1 %2").arg(name).arg(i));
            form->addToolBar(Qt::TopToolBarArea, toolbar);
        }
        form->resize(800, 600);
        form->show();
        return form;
    }

    static QToolBar *bar(QMainWindow *form, const char *name)
    {
        return form->findChild<QToolBar *>(QLatin1String(name));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(env_.isValid(), qPrintable(env_.error())); }

    void theLayoutComesBackAfterToolbarsAndActionsChanged()
    {
        const QString file = dir_.filePath(QStringLiteral("Toolbars.dat"));
        {
            auto form = window({ { QStringLiteral("ToolbarMain"), 3 }, { QStringLiteral("ToolbarTex"), 4 },
                { QStringLiteral("ToolBarGreek"), 2 } });
            form->addToolBar(Qt::LeftToolBarArea, bar(form.get(), "ToolbarTex"));
            bar(form.get(), "ToolBarGreek")->hide();
            ToolbarCustomizer customizer(form.get(), file, {});
            QVERIFY(customizer.saveLayout());
        }
        // Since then: a program was removed from the TeX toolbar, the Greek
        // bar is gone and a Makro toolbar is new.
        auto form = window({ { QStringLiteral("ToolbarMain"), 3 }, { QStringLiteral("ToolbarTex"), 3 },
            { QStringLiteral("ToolbarMakro"), 2 } });
        ToolbarCustomizer customizer(form.get(), file, {});
        QVERIFY(customizer.restoreLayout());
        QCOMPARE(form->toolBarArea(bar(form.get(), "ToolbarTex")), Qt::LeftToolBarArea);
        QCOMPARE(bar(form.get(), "ToolbarTex")->actions().size(), 3);
        QVERIFY(bar(form.get(), "ToolbarTex")->isVisible());
        QCOMPARE(form->toolBarArea(bar(form.get(), "ToolbarMakro")), Qt::TopToolBarArea);
        QVERIFY(bar(form.get(), "ToolbarMakro")->isVisible());

        // A damaged file changes nothing.
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a layout");
        damaged.close();
        QVERIFY(!customizer.restoreLayout());
        QCOMPARE(form->toolBarArea(bar(form.get(), "ToolbarTex")), Qt::LeftToolBarArea);
    }

    void captionsFollowTheSwitchesOfTheToolbarsThatExist()
    {
        auto form = window({ { QStringLiteral("ToolbarMain"), 1 }, { QStringLiteral("ToolbarTex"), 1 } });
        ToolbarCustomizer customizer(form.get(), QString(), {});
        SettingsStore store;
        store.write(Settings::checkMain, true);
        store.write(Settings::checkTex, false);
        customizer.readSettings(store.readAll());
        customizer.apply(); // no Makro toolbar: nothing to do for it
        QCOMPARE(bar(form.get(), "ToolbarMain")->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(bar(form.get(), "ToolbarTex")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    void aStoredStyleOutsideTheListIsTheDesktopsOwn()
    {
        for (int stored : { -1, int(ToolbarStyles::all().size()), 1000 }) {
            SettingsStore().write(Settings::style, stored);
            auto form = window({});
            ToolbarCustomizer customizer(form.get(), QString(), {});
            customizer.readSettings(SettingsStore().readAll());
            QCOMPARE(customizer.style, 0);
        }
    }

    void theDarkStyleDarkensTheWindowAndTheEditorAndBack()
    {
        auto form = window({ { QStringLiteral("ToolbarMain"), 1 } });
        int changes = 0;
        ToolbarCustomizer customizer(form.get(), QString(), [&changes] { ++changes; });
        const bool darkAtStart = HighlightLooks::darkDesktop();
        int dark = -1;
        for (int i = 0; i < ToolbarStyles::all().size(); ++i)
            if (ToolbarStyles::all().at(i).dark)
                dark = i;
        QVERIFY(dark > 0);
        customizer.comboStyleChange(dark);
        QVERIFY(HighlightLooks::darkDesktop());
        QCOMPARE(form->styleSheet(), ToolbarStyles::all().at(dark).sheet);
        customizer.comboStyleChange(1);
        QCOMPARE(HighlightLooks::darkDesktop(), darkAtStart);
        QCOMPARE(changes, 2);
        customizer.comboStyleChange(0);
        QCOMPARE(form->styleSheet(), QString());
        QCOMPARE(changes, 2); // light to light: the editor keeps its colours
    }
};

QTEST_MAIN(TestToolbarCustomizer)
#include "tst_toolbarcustomizer.moc"
