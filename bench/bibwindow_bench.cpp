// The BIB window on a database as big as users keep them: 25 MB, 80,000
// entries (or a .bib named on the command line, e.g. TeX Live's databases
// concatenated). Measures opening it in the window until the window and
// its tree are ready to click, the process's peak memory, showing an entry
// by double-click (plain, and after an edit that moves its caption), the
// expansion of the largest type node, and saving.
// Goals: open under 2 s within 300 MB; double-click under 50 ms; save
// under 1 s.
//
//   QT_QPA_PLATFORM=offscreen build/tests-bin/bibwindow_bench [file.bib]
#include "app/TMainForm.h"
#include "app/WorkplacePane.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "bib/window/BibPanel.h"
#include "bib/window/BibWindows.h"
#include "bib/window/TBIBChild.h"
#include "editor/DocumentManager.h"
#include "platform/AppPaths.h"
#include "workplace/Workplace.h"
#include "workplace/WorkplaceTreeView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

// The entry kinds of a working database: articles with abstracts and
// macros, books, proceedings papers in parentheses, web pages as misc,
// theses, reports; strings, a preamble, comments and entries of types the
// forms do not know.
QByteArray generate(qint64 wanted, int *entries)
{
    QRandomGenerator random(7);
    const char *const words[] = { "analysis", "theory", "method", "data", "model", "results", "study", "approach",
        "system", "network", "learning", "quantum", "field", "structure", "dynamic", "linear", "stochastic",
        "optimal", "control", "graph", "algebra", "finite", "element", "wave", "equation" };
    const char *const names[] = { "Knuth, Donald E.", "Lamport, Leslie", "M{\\\"u}ller, J{\\\"o}rg",
        "Smith, John and Doe, Jane", "van der Berg, Piet", "Garc{\\'\\i}a, Mar{\\'\\i}a" };
    const auto title = [&](int n) {
        QByteArray t;
        for (int i = 0; i < n; ++i)
            t += QByteArray(i ? " " : "") + words[random.bounded(25)];
        return t;
    };
    QByteArray out = "% generated database\n@preamble{\"\\newcommand{\\noopsort}[1]{}\"}\n"
                     "@string{jgr = \"J. Geophys. Res.\"}\n\n";
    int i = 0;
    while (out.size() < wanted) {
        ++i;
        const QByteArray key = "key" + QByteArray::number(i);
        const QByteArray author = names[random.bounded(6)];
        const int year = 1950 + random.bounded(75);
        const int kind = random.bounded(100);
        if (kind < 40)
            out += "@article{" + key + ",\n  author = {" + author + "},\n  title = {" + title(6)
                + " {B}ased},\n  journal = jgr,\n  year = " + QByteArray::number(year) + ",\n  volume = "
                + QByteArray::number(i % 99) + ",\n  pages = {" + QByteArray::number(i % 900) + "--"
                + QByteArray::number(i % 900 + 15) + "},\n  abstract = {" + title(24) + "\n    " + title(12)
                + "}\n}\n\n";
        else if (kind < 60)
            out += "@Book{" + key + ",\n  author =       \"" + author + "\",\n  title =        \"{" + title(4)
                + "}\",\n  publisher =    \"Addison-Wesley\",\n  year =         " + QByteArray::number(year)
                + ",\n  address =      {Reading, MA},\n  note = {" + title(12) + "}\n}\n\n";
        else if (kind < 80)
            out += "@INPROCEEDINGS(" + key + ",\n\tauthor = {" + author + "},\n\ttitle = {" + title(7)
                + "},\n\tbooktitle = {Proc. " + title(2) + "},\n\tyear = {" + QByteArray::number(year)
                + "},\n\tkeywords = {" + title(6) + "}\n)\n\n";
        else if (kind < 90)
            out += "@misc{" + key + ", author = {" + author + "}, title = {" + title(5)
                + "}, howpublished = {\\url{https://example.org/" + QByteArray::number(i) + "}}, year = "
                + QByteArray::number(year) + "}\n\n";
        else if (kind < 96)
            out += "@phdthesis{" + key + ",\n  author = {" + author + "},\n  title = {" + title(7)
                + "},\n  school = {University of " + title(1) + "},\n  year = " + QByteArray::number(year)
                + "\n}\n\n";
        else if (kind < 99)
            out += "@online{" + key + ", title = {" + title(3) + "}, url = {https://example.org/" + key + "}}\n\n";
        else
            out += "@comment{note " + key + "}\n\n";
    }
    *entries = i;
    return out;
}

long peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// The process's own processor time: on a machine busy with other work the
// wall time says more about the others than about us.
qint64 cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppPaths::setProgramDir(QStringLiteral(TAVREL_PROGRAM_DIR));
    for (const char *variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" }) {
        const QString path = dir.filePath(QLatin1String(variable));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(variable, QFile::encodeName(path));
    }
    SettingsStore store;
    store.write(Settings::StartFirstTime, false);
    store.write(Settings::ShowTips, false);

    QString file;
    if (argc > 1) {
        file = QString::fromLocal8Bit(argv[1]);
    } else {
        int entries = 0;
        const QByteArray bytes = generate(25 * 1024 * 1024, &entries);
        file = dir.filePath(QStringLiteral("big.bib"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
        std::printf("database: %.1f MB, %d entries and comments\n", double(bytes.size()) / (1024 * 1024), entries);
    }

    auto *form = new TMainForm(QStringList());
    form->createDialogs(nullptr);
    form->resize(1280, 900);
    form->show();
    while (TMainForm::firstTime())
        QCoreApplication::processEvents();
    settle();
    const long before = peakMegabytes();
    form->documents()->dialogs().question = [](const QString &, bool) { return DocumentManager::Dialogs::Yes; };

    QElapsedTimer clock;
    clock.start();
    qint64 cpu = cpuMs();
    auto *window = qobject_cast<TBIBChild *>(form->documents()->CreateMDIChild(file));
    settle();
    const qint64 openMs = clock.elapsed();
    if (!window)
        return 1;
    int count = 0;
    int largest = 1;
    for (int type = 0; type < 16; ++type) {
        count += window->typeNode(type)->childCount();
        if (window->typeNode(type)->childCount() > window->typeNode(largest)->childCount())
            largest = type;
    }
    std::printf("open to ready:        %5lld ms, %lld ms of processor time (%d entries in the tree)\n", openMs,
        cpuMs() - cpu, count);
    std::printf("peak memory:          %5ld MB (%ld MB before opening)\n", peakMegabytes(), before);

    WorkplaceTreeView *tree = form->workplacePane()->TreeView1();
    clock.restart();
    tree->expand(form->workplace()->model()->indexOf(window->typeNode(largest)));
    settle();
    std::printf("expand largest type:  %5lld ms (%d entries)\n", clock.elapsed(),
        window->typeNode(largest)->childCount());

    BibWindows *bib = form->bibWindows();
    WorkplaceNode *articles = window->typeNode(largest);
    QRandomGenerator random(3);
    qint64 worst = 0;
    qint64 total = 0;
    const int clicks = 200;
    for (int i = 0; i < clicks; ++i) {
        WorkplaceNode *entry = articles->child(random.bounded(articles->childCount()));
        clock.restart();
        bib->nodeDoubleClicked(entry);
        tree->scrollTo(form->workplace()->model()->indexOf(entry));
        settle();
        const qint64 ns = clock.nsecsElapsed();
        worst = std::max(worst, ns);
        total += ns;
    }
    std::printf("double-click an entry: %4.1f ms average, %.1f ms worst\n", double(total) / clicks / 1e6,
        double(worst) / 1e6);

    // An edited key moves the entry to its new place when the next one is
    // shown.
    worst = 0;
    total = 0;
    for (int i = 0; i < 50; ++i) {
        WorkplaceNode *entry = articles->child(random.bounded(articles->childCount()));
        bib->nodeDoubleClicked(entry);
        const auto edits = window->currentPanel()->findChildren<QLineEdit *>();
        edits.first()->setText(QStringLiteral("a%1").arg(i));
        WorkplaceNode *next = articles->child(random.bounded(articles->childCount()));
        clock.restart();
        bib->nodeDoubleClicked(next);
        settle();
        const qint64 ns = clock.nsecsElapsed();
        worst = std::max(worst, ns);
        total += ns;
    }
    std::printf("double-click after an edit: %4.1f ms average, %.1f ms worst\n", double(total) / 50 / 1e6,
        double(worst) / 1e6);

    window->SetBibModified(true);
    clock.restart();
    cpu = cpuMs();
    const bool saved = form->documents()->SaveDocument(window);
    settle();
    std::printf("save:                 %5lld ms, %lld ms of processor time (%s)\n", clock.elapsed(), cpuMs() - cpu,
        saved ? "written" : "FAILED");
    std::printf("peak memory at end:   %5ld MB\n", peakMegabytes());
    window->SetBibModified(false);
    delete form;
    return saved ? 0 : 1;
}
