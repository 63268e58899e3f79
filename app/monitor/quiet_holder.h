// SPDX-License-Identifier: MIT
#pragma once

// Holds one widget whose contents change often (a status that counts scans while recording)
// without a layout of its own. A label asks its parent's layout to look again at every change of
// text; held here, the request stops at the holder, instead of laying out the whole window again,
// which cost milliseconds between two blocks. The held widget always fills the holder.

#include <QWidget>

namespace arb {

class QuietHolder : public QWidget {
    Q_OBJECT

  public:
    explicit QuietHolder(QWidget* held, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* held_;
};

} // namespace arb
