// SPDX-License-Identifier: MIT
#include "app/monitor/board_monitor_prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace arb {

namespace {

// A save dialog that adds ".csv" to a name typed without an extension, except to a device or a
// pipe that the name already names (/dev/full, /dev/stdout): that is where the lines are to go,
// and a regular file beside it, such as /dev/full.csv, is not.
class RecordFileDialog final : public QFileDialog {
  public:
    RecordFileDialog(QWidget* parent)
        : QFileDialog(parent, QStringLiteral("Record the board's output to"), QString(),
                      QStringLiteral("CSV files (*.csv);;All files (*)")) {
        setObjectName(QStringLiteral("RecordFileDialog"));
        setAcceptMode(QFileDialog::AcceptSave);
        setDefaultSuffix(kSuffix);
    }

    void accept() override {
        setDefaultSuffix(QString());
        const QStringList typed = selectedFiles();
        const QFileInfo named(typed.size() == 1 ? typed.first() : QString());
        const bool device =
            typed.size() == 1 && named.exists() && !named.isFile() && !named.isDir();
        setDefaultSuffix(device ? QString() : kSuffix);
        // Writing to a device replaces nothing, so there is nothing to confirm.
        setOption(QFileDialog::DontConfirmOverwrite, device);
        QFileDialog::accept();
        setDefaultSuffix(kSuffix);
    }

  private:
    static inline const QString kSuffix = QStringLiteral("csv");
};

} // namespace

void DialogRecordFilePicker::pickRecordFile(QWidget& parent,
                                            std::function<void(const QString&)> chosen) {
    // One question at a time: a second click brings the open dialog forward.
    if (auto* open = parent.findChild<QFileDialog*>(QStringLiteral("RecordFileDialog"))) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new RecordFileDialog(&parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, &parent,
                     [chosen = std::move(chosen)](const QString& path) { chosen(path); });
    dialog->open(); // window-modal, and returns at once
}

void BoxMonitorMessages::showMonitorMessage(QWidget& parent, const QString& text,
                                            const QString& caption) {
    auto* box = new QMessageBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, &parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace arb
