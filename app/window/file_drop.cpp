// SPDX-License-Identifier: MIT
#include "app/window/file_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace arb {

namespace {

// The first local path a drag carries; empty when it carries none.
QString DroppedPath(const QMimeData* data) {
    if (data == nullptr) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

} // namespace

FileDrop::FileDrop(QWidget* window, std::function<void(const QString&)> opened)
    : QObject(window), opened_(std::move(opened)) {
    setObjectName(QStringLiteral("FileDrop"));
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Controls that take drops of their own (text boxes) would take a file's name as text.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->acceptDrops()) {
            child->installEventFilter(this);
        }
    }
}

bool FileDrop::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DroppedPath(drag->mimeData()).isEmpty()) {
            return false;
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedPath(drop->mimeData());
        if (path.isEmpty()) {
            return false;
        }
        drop->acceptProposedAction();
        opened_(path);
        return true;
    }
    default:
        return false;
    }
}

} // namespace arb
