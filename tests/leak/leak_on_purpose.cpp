// SPDX-License-Identifier: MIT
// A window program that leaks one buffer on purpose, from a slot the event loop calls, so that Qt's
// own libraries are on the allocation's stack. Run by ctest in the sanitizer build, which expects
// the leak checker's summary to name exactly this one buffer: a suppression that matched any stack
// with a Qt frame would hide it, and one-time allocations of Qt and the libraries it loads that the
// suppressions miss would add to it.

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstddef>

namespace {

// Distinctive, so the summary cannot mistake another allocation for it.
constexpr std::size_t kLeakedBytes = 4321;

// Not inlined, so the report's stack names it.
[[gnu::noinline]] void LeakOnPurpose() {
    char* buffer = new char[kLeakedBytes];
    *static_cast<volatile char*>(buffer) = 1; // a volatile write: the compiler keeps the buffer
    // The only pointer to it dies here.
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("A window, so the platform plugin and the fonts load"));
    label.show();
    QTimer::singleShot(0, &app, [] {
        LeakOnPurpose();
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
