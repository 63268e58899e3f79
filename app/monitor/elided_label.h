// SPDX-License-Identifier: MIT
#pragma once

// A one-line label for a status that ends in a path: its head ("Recording: 40 scans to ") always
// shows whole, and the tail is shortened in the middle to what the label's width leaves, so a
// long path never pushes the line out of its window. The tooltip has the whole text.

#include <QLabel>

namespace arb {

class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setStatus(const QString& head, const QString& tail = {});
    QString fullText() const { return head_ + tail_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();

    QString head_;
    QString tail_;
};

} // namespace arb
