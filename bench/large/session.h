#pragma once

// What a session with the main window on the large project needs beside the application: the
// program's controls and tabs (a fresh configuration in a temporary folder), and the process's
// peak memory.

#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "mainwindow/mainwindow.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "utils/instance.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace tervalis::bench {

struct ProgramInstances {
    explicit ProgramInstances(std::unique_ptr<Prompts> prompts) : prompts(std::move(prompts)) {}

    QTemporaryDir config_dir;
    ScopedInstance<Config> config{std::make_unique<Config>(config_dir.path())};
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    ScopedInstance<ProjectControl> project_control{std::make_unique<ProjectControl>()};
    ScopedInstance<ClipboardControl> clipboard_control{std::make_unique<ClipboardControl>()};
    ScopedInstance<SelectionControl> selection_control{std::make_unique<SelectionControl>()};
    ScopedInstance<Prompts> prompts;
    ScopedInstance<DefaultTabs> default_tabs{make_default_tabs()};
    ScopedInstance<TabsControl> tabs_control{std::make_unique<TabsControl>()};
};

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM").
inline double status_mb(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Starts the high-water mark of resident memory again from what is resident now.
inline void reset_peak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The process's high-water mark of resident memory.
inline double peak_mb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Shows the window at 1600 x 1000 and opens the project at `path` in it; nullptr, said on the
// standard error, when it does not open.
inline std::shared_ptr<BaseProject> open_project(QApplication& app, MainWindow& window, const char* path)
{
    window.resize(1600, 1000);
    window.show();
    app.processEvents();
    window.open_project(QString::fromLocal8Bit(path));
    app.processEvents();
    std::shared_ptr<BaseProject> project = project_control().project();
    if (!project)
        std::fprintf(stderr, "the project did not open\n");
    return project;
}

// How long `act` takes with the events it posted handled, in milliseconds.
inline qint64 timed(QApplication& app, const std::function<void()>& act)
{
    QElapsedTimer clock;
    clock.start();
    act();
    app.processEvents();
    return clock.elapsed();
}

}  // namespace tervalis::bench
