/*
 * Implements the main-window test fixture. newUser builds a fresh environment and stores settings
 * that mark the program as started before. startForm then builds and shows the window and hooks
 * its boxes through answerBoxes. tearDown destroys the window before the environment. The hooks
 * capture the fixture, so they rely on the fixture living at least as long as the form.
 */
#include "MainWindowFixture.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/TMDIChild.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

void MainWindowFixture::newUser()
{
    env_ = std::make_unique<TestEnvironment>();
    // QVERIFY2 returns from this method on failure, so settings are written only into a valid
    // environment.
    QVERIFY2(env_->isValid(), qPrintable(env_->error()));
    SettingsStore store;
    store.write(Settings::StartFirstTime, false);
    store.write(Settings::ShowTips, false);
    // Answers start as Yes for every test. tearDown switches them to No so that anything asked
    // while the window closes is declined.
    documentAnswer_ = DocumentManager::Dialogs::Yes;
    projectAnswer_ = Workplace::Dialogs::Yes;
    saveName_.clear();
}

void MainWindowFixture::startForm()
{
    form_ = std::make_unique<TMainForm>(QStringList());
    form_->createDialogs(nullptr);
    form_->show();
    // QTRY_VERIFY keeps processing events until the first activation has cleared the first-time
    // flag, or until it times out.
    QTRY_VERIFY(!TMainForm::firstTime());
    // The hooks can only be installed once the form exists, because docs() and workplace() come
    // from it.
    answerBoxes();
}

void MainWindowFixture::answerBoxes()
{
    questions_.clear();
    errors_.clear();
    DocumentManager::Dialogs &d = docs()->dialogs();
    d.question = [this](const QString &text, bool) {
        questions_ << text;
        return documentAnswer_;
    };
    d.error = [this](const QString &text) { errors_ << text; };
    d.information = [this](const QString &text) { errors_ << text; };
    d.saveFileName = [this](const QString &) { return saveName_; };
    Workplace::Dialogs &w = workplace()->dialogs();
    w.question = [this](const QString &text, bool) {
        questions_ << text;
        return projectAnswer_;
    };
    w.error = [this](const QString &text) { errors_ << text; };
}

void MainWindowFixture::tearDown()
{
    documentAnswer_ = DocumentManager::Dialogs::No;
    projectAnswer_ = Workplace::Dialogs::No;
    // The form goes first, so the window closes while the user's folders still exist.
    form_.reset();
    env_.reset();
}

TMDIChild *MainWindowFixture::active() const
{
    return qobject_cast<TMDIChild *>(docs()->activeDocument());
}

bool MainWindowFixture::enabled(const char *id) const
{
    return form_->action(id)->isEnabled();
}

void MainWindowFixture::writeFile(const QString &file, const QByteArray &bytes)
{
    // Missing parent folders are created first, so a test can write files anywhere under its home.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray MainWindowFixture::readFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
