#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders (config, data, cache, runtime)
// at fresh subfolders of one temporary folder, so a test never reads or
// writes a real user's settings, logs or sockets. The runtime folder gets
// mode 0700 as the XDG rules demand. Nothing is restored: every test binary
// is its own process. The temporary folder is removed with the object; a
// new object (one per test case) points the variables at new folders.
//
// Test binaries are built apart from the program, so it also names the
// build's program folder (bin/, where the shipped files are copied) as
// AppPaths::programDir().
//
// GoogleTest binaries get one from the shared main (gtest_main.cpp); Qt
// Test binaries make one in initTestCase().
class TestEnvironment {
public:
    TestEnvironment();

    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    // False when the folders could not be made; the error says why.
    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    QString root() const { return dir_.path(); }
    QString home() const { return root() + QStringLiteral("/home"); }
    QString configHome() const { return root() + QStringLiteral("/config"); }
    QString dataHome() const { return root() + QStringLiteral("/data"); }
    QString cacheHome() const { return root() + QStringLiteral("/cache"); }
    QString runtimeDir() const { return root() + QStringLiteral("/runtime"); }

private:
    QTemporaryDir dir_;
    QString error_;
};
