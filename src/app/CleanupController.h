#pragma once

#include <QObject>

#include <functional>

class QWidget;
struct Options;

// File > Cleanup and Project > Cleanup Project: ask, delete the auxiliary
// files the options name, tell how much was freed.
class CleanupController : public QObject {
    Q_OBJECT
public:
    // status shows a text in status panel 2 and repaints it at once;
    // isOpen tells the files that are open as documents, which stay.
    CleanupController(const Options &options, QWidget *window, std::function<void(const QString &)> status,
        std::function<bool(const QString &path)> isOpen);

    void Cleanup1Click();
    // The project's cleanup walks the folder of its main file, else the
    // folder of its project file; both empty: the project has no folder yet.
    void Cleanupproject1Click(const QString &mainFileFolder, const QString &projectFileFolder);

private:
    bool extensionsDefined();
    bool confirmed(const QString &question, const QString &where);
    void run(const std::function<void(class AuxFileCleaner &)> &walk);

    const Options &options_;
    QWidget *window_;
    std::function<void(const QString &)> status_;
    std::function<bool(const QString &)> isOpen_;
};
