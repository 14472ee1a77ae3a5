#pragma once

// What the editor benchmarks share: the 20 MB, 400,000-line document of
// make-bigfile.sh, fixtures made on first use, and a main that runs on the
// offscreen platform with HOME and the XDG folders in a temporary folder,
// so nothing of a real user's is read or written.

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace BenchSupport {

// The document make-bigfile.sh writes into dir, as bytes; lines 0 takes
// its default length.
inline QByteArray bigDocument(const QTemporaryDir &dir, int lines = 0)
{
    const QString file = dir.filePath(QStringLiteral("big.tex"));
    QStringList arguments { QStringLiteral(TAVREL_SOURCE_DIR "/bench/make-bigfile.sh"), file };
    if (lines > 0)
        arguments << QString::number(lines);
    QProcess::execute(QStringLiteral("bash"), arguments);
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Fixtures hold widgets: they go before the application object does.
inline std::vector<std::function<void()>> &fixtureDrops()
{
    static std::vector<std::function<void()>> drops;
    return drops;
}

// One fixture of a kind, made when a benchmark first asks for it (a
// benchmark left out by a filter costs nothing).
template <class Fixture>
Fixture &shared()
{
    static std::unique_ptr<Fixture> fixture;
    if (!fixture) {
        fixture = std::make_unique<Fixture>();
        fixtureDrops().push_back([] { fixture.reset(); });
    }
    return *fixture;
}

inline int runBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(name, home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto &drop : fixtureDrops())
        drop();
    return 0;
}

} // namespace BenchSupport
