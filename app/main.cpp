// SPDX-License-Identifier: MIT
// The program's main block: the command line, the board, the start of the window (StartWindow),
// the event loop.

#include "app/installed_examples.h"
#include "app/monitor/outside_destroy_watch.h"
#include "app/shared/message_boxes.h"
#include "app/start_window.h"
#include "app/window/main_form.h"
#include "arb_version.h"
#include "board/active_board.h"

#include <QApplication>

#include <cfenv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kUsage =
    "Usage: arbdemo [FILE]\n"
    "Plays a table of voltages (one line a scan, one column a channel) on a USB DAC board, or\n"
    "on a simulated board when the board's library is not installed.\n"
    "\n"
    "  FILE       a table to load at start, its folder shown in the file pane; or a folder\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

enum class Early { Run, Help, Version };

// --help and --version are answered before the window system is touched, so they work without
// a display.
Early EarlyRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            break;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return Early::Help;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            return Early::Version;
        }
    }
    return Early::Run;
}

} // namespace

int main(int argc, char** argv) {
    switch (EarlyRequest(argc, argv)) {
    case Early::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case Early::Version:
        std::printf("arbdemo %s\n", ARB_VERSION);
        return 0;
    case Early::Run:
        break;
    }

    std::fesetround(FE_TONEAREST); // real-to-integer conversions round halves to even

    QApplication app(argc, argv); // takes the window system's own options out of the list
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "arbdemo: unknown option '%s'\n%s", qPrintable(argument), kUsage);
            return 2;
        } else {
            files << argument;
        }
    }
    if (files.size() > 1) {
        std::fprintf(stderr, "arbdemo: one file at a time\n%s", kUsage);
        return 2;
    }

    if (files.isEmpty()) {
        // Installed and started from the desktop menu: open on the examples.
        const QString examples =
            arb::InstalledExamplesFolder(QCoreApplication::applicationDirPath());
        if (!examples.isEmpty()) {
            files << examples;
        }
    }

    arb::QtMessageBoxes boxes;
    arb::ActiveBoard board;
    const std::unique_ptr<arb::TMainForm> window = arb::StartWindow(board, boxes, files.value(0));
    arb::OutsideDestroyWatch destroyWatch(*window);
    return app.exec();
}
