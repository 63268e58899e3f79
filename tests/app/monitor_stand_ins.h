// SPDX-License-Identifier: MIT
#pragma once
// The monitor's questions and messages answered in the test instead of in dialogs.

#include "app/monitor/board_monitor_prompts.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace arb::test {

// Answers the file question at once with a set path, or not at all when the path is empty.
class AnsweringPicker final : public RecordFilePicker {
  public:
    void pickRecordFile(QWidget&, std::function<void(const QString&)> chosen) override {
        ++asked;
        if (!answer.isEmpty())
            chosen(answer);
    }
    QString answer;
    int asked = 0;
};

class CapturedMessages final : public MonitorMessages {
  public:
    void showMonitorMessage(QWidget&, const QString& text, const QString& caption) override {
        texts << text;
        captions << caption;
    }
    QStringList texts, captions;
};

} // namespace arb::test
