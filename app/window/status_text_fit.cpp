// SPDX-License-Identifier: MIT
#include "app/window/status_text_fit.h"

#include <QFontMetrics>

namespace arb {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// The path in `room` pixels: the folders shortened in their middle while the file name fits
// whole beside an ellipsis, else the file name's end alone.
QString ShortenedPath(const QString& path, int room, const QFontMetrics& metrics) {
    if (metrics.horizontalAdvance(path) <= room)
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const QString folders = path.left(slash + 1);
    const int nameWidth = metrics.horizontalAdvance(name);
    if (slash >= 0 && nameWidth + metrics.horizontalAdvance(kEllipsis) <= room)
        return metrics.elidedText(folders, Qt::ElideMiddle, room - nameWidth) + name;
    return metrics.elidedText(name, Qt::ElideLeft, room);
}

// What `make` writes for a budget of `room` pixels, the budget cut until the text fits whole: text
// measured in pieces can come out a pixel or two wider whole (kerning and rounding differ between
// fonts and systems). Empty when `make` gives up.
template <class Make> QString FitWhole(int room, const QFontMetrics& metrics, Make make) {
    for (int budget = room; budget > 0;) {
        QString text = make(budget);
        const int over = metrics.horizontalAdvance(text) - room;
        if (text.isEmpty() || over <= 0)
            return text;
        budget -= over;
    }
    return {};
}

} // namespace

QString FitStatusText(const StatusText& status, int room, const QFontMetrics& metrics) {
    QString whole = status.whole();
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    if (!status.path.isEmpty()) {
        const int rest = metrics.horizontalAdvance(status.before + status.after);
        QString withPath = FitWhole(room, metrics, [&](int budget) {
            const QString path = ShortenedPath(status.path, budget - rest, metrics);
            // Empty where not even an ellipsis fits beside the rest.
            return path.isEmpty() ? QString() : status.before + path + status.after;
        });
        if (!withPath.isEmpty())
            return withPath;
    }
    return FitWhole(room, metrics,
                    [&](int budget) { return metrics.elidedText(whole, Qt::ElideMiddle, budget); });
}

} // namespace arb
