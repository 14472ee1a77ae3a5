// Macros on the real main window: the window wrapped as "Tavrel" with the
// script API, opening files as File > Open does, the active document of
// either kind, the editor's object, and a kept editor whose window closed.
#include "MainWindowFixture.h"
#include "app/TMainForm.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "macros/ObjectBridge.h"
#include "vbscript/ScriptEngine.h"

#include <QPointer>
#include <QtTest>

class ScriptMainFormTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString path(const QString &name) const { return home() + QLatin1Char('/') + name; }
    std::unique_ptr<vbs::ScriptEngine> engine_;

    QString run(const QString &code)
    {
        try {
            engine_->addCode(code);
        } catch (const vbs::ScriptError &e) {
            return e.description;
        }
        return {};
    }
    QString value(const char *expression) { return engine_->eval(QString::fromLatin1(expression)).toString(); }

private Q_SLOTS:
    void init()
    {
        newUser();
        startForm();
        engine_ = std::make_unique<vbs::ScriptEngine>();
        engine_->addObject(QStringLiteral("Tavrel"), Macros::wrapObject(form_.get(), form_->scriptApi()), true);
    }
    void cleanup()
    {
        engine_.reset();
        tearDown();
    }

    void openFileAndTheActiveDocument()
    {
        QCOMPARE(run(QStringLiteral("Dim name\nname = get_filename\n")), QString());
        QCOMPARE(value("name"), QString());
        QVERIFY(value("TypeName(oEditWindow)") == QStringLiteral("Nothing"));

        writeFile(path(QStringLiteral("main.tex")), "first\nsecond\n");
        writeFile(path(QStringLiteral("refs.bib")), "@book{k, title = {T}}\n");
        QCOMPARE(run(QStringLiteral("Tavrel.Open_File \"") + path(QStringLiteral("main.tex")) + QStringLiteral("\"\n")),
            QString());
        QCOMPARE(form_->recentFiles().paths().value(0), path(QStringLiteral("main.tex")));
        QCOMPARE(value("get_filename"), path(QStringLiteral("main.tex")));
        QCOMPARE(value("get_line(2)"), QStringLiteral("second"));
        QCOMPARE(value("oEditWindow.Lines(0)"), QStringLiteral("first"));

        // A BibTeX window: its file, and no TeX editor.
        QCOMPARE(run(QStringLiteral("open_file \"") + path(QStringLiteral("refs.bib")) + QStringLiteral("\"\n")),
            QString());
        QCOMPARE(value("get_filename"), path(QStringLiteral("refs.bib")));
        QCOMPARE(run(QStringLiteral("get_sel_text\n")), QStringLiteral("Error in get_sel_text: No TeX document is active."));
        QVERIFY(value("TypeName(oEditWindow)") == QStringLiteral("Nothing"));

        const QString missing = path(QStringLiteral("none.tex"));
        QCOMPARE(run(QStringLiteral("open_file \"") + missing + QStringLiteral("\"\n")),
            QStringLiteral("Error in open_file: File does not exist (") + missing + QLatin1Char(')'));
        QCOMPARE(form_->recentFiles().paths().value(0), path(QStringLiteral("refs.bib")));
    }

    void windowPropertiesAndAClosedEditor()
    {
        QCOMPARE(run(QStringLiteral("Caption = \"Macro title\"\n")), QString());
        QCOMPARE(form_->windowTitle(), QStringLiteral("Macro title"));
        QCOMPARE(value("Tavrel.VISIBLE"), QStringLiteral("True"));
        QCOMPARE(value("TypeName(Tavrel.MainMenu)"), QStringLiteral("QMenuBar"));

        writeFile(path(QStringLiteral("a.tex")), "text\n");
        auto *window = qobject_cast<TMDIChild *>(docs()->CreateMDIChild(path(QStringLiteral("a.tex"))));
        QVERIFY(window);
        QCOMPARE(run(QStringLiteral("Dim kept\nSet kept = oEditWindow\nkept.SelText = \"new \"\n")), QString());
        QCOMPARE(window->MainEdit->text(), QStringLiteral("new text\n"));

        documentAnswer_ = DocumentManager::Dialogs::No;
        const QPointer<EditorAdapter> editor = window->MainEdit;
        window->close();
        QTRY_VERIFY(editor.isNull());
        QCOMPARE(run(QStringLiteral("kept.Text = \"x\"\n")),
            QStringLiteral("The object is no longer available (its window was closed)"));
    }
};

QTEST_MAIN(ScriptMainFormTest)
#include "tst_scriptmainform.moc"
