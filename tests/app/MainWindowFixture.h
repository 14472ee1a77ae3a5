#pragma once

#include "TestEnvironment.h"
#include "app/TMainForm.h"
#include "editor/DocumentManager.h"
#include "workplace/Workplace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TMDIChild;

// What the main window's tests share, for a Qt Test class to derive from
// beside QObject: per test case a new user (HOME and the XDG folders) who
// has started the program before, so neither the setup wizard nor the tips
// come up; a main window on that user's settings; and its boxes answered
// without a click, their texts collected.
class MainWindowFixture {
protected:
    // The new user; first thing in init(). A test writes its own settings
    // and files after this and before startForm().
    void newUser();

    // A main window on the stored settings, shown and past its first
    // activation, with its boxes answered as answerBoxes() does.
    void startForm();

    // Questions of the documents get documentAnswer_, those of the
    // workplace projectAnswer_; both land in questions_. Error and
    // information boxes land in errors_; the save box names saveName_.
    // Both lists start empty.
    void answerBoxes();

    // Closes down from cleanup(): the window goes without saving anything,
    // then the user's folders.
    void tearDown();

    DocumentManager *docs() const { return form_->documents(); }
    Workplace *workplace() const { return form_->workplace(); }
    TMDIChild *active() const;
    bool enabled(const char *id) const;
    QString home() const { return env_->home(); }

    static void writeFile(const QString &file, const QByteArray &bytes);
    // The file's bytes, or "<missing>" when it cannot be read.
    static QByteArray readFile(const QString &file);

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TMainForm> form_;
    QStringList questions_;
    QStringList errors_;
    DocumentManager::Dialogs::Answer documentAnswer_ = DocumentManager::Dialogs::Yes;
    Workplace::Dialogs::Answer projectAnswer_ = Workplace::Dialogs::Yes;
    QString saveName_;
};
