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
    // status shows a text in status panel 2 and repaints it at once.
    CleanupController(const Options &options, QWidget *window, std::function<void(const QString &)> status);

    void Cleanup1Click();
    // folder: the project's folder; empty when the project has none yet.
    void Cleanupproject1Click(const QString &folder);

private:
    bool extensionsDefined();
    bool confirmed(bool project);
    void run(const std::function<void(class AuxFileCleaner &)> &walk);

    const Options &options_;
    QWidget *window_;
    std::function<void(const QString &)> status_;
};
