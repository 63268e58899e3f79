// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace arb {

// A file or folder dropped from the desktop anywhere on a window is handed to `opened`. Drags
// that carry no local path are left to the controls, so text still drops into the text boxes.
class FileDrop : public QObject {
    Q_OBJECT

  public:
    FileDrop(QWidget* window, std::function<void(const QString&)> opened);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const QString&)> opened_;
};

} // namespace arb
