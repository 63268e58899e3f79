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

} // namespace

QString FitStatusText(const StatusText& status, int room, const QFontMetrics& metrics) {
    const QString whole = status.whole();
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    if (!status.path.isEmpty()) {
        const int pathRoom = room - metrics.horizontalAdvance(status.before + status.after);
        const QString path = ShortenedPath(status.path, pathRoom, metrics);
        // Empty where not even an ellipsis fits beside the rest.
        if (!path.isEmpty())
            return status.before + path + status.after;
    }
    return metrics.elidedText(whole, Qt::ElideMiddle, room);
}

} // namespace arb
