// SPDX-License-Identifier: MIT
#pragma once

// "New Table…": standard waveforms, one row a channel, made into a table file that loops without
// a seam at the window's rate, drawn live over the board range's limits, then saved into the file
// pane's folder and loaded as Load does. Every problem shows in the dialog itself, never in a
// box, so nothing waits on the user but the dialog.

#include "board/board_limits.h"
#include "gen/loop_plan.h"
#include "gen/wave_spec.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace arb {

class LoopPlot;

namespace gen {
class WaveTable;
}

// What the dialog takes from the window.
struct NewTableSettings {
    double rateHz = 1000;
    BoardRange range = 3;
    int windowChannels = 1; // the window's channel count, where the dialog's starts
    QString folder;         // where the file goes unless its name says otherwise
};

class NewTableDialog : public QDialog {
    Q_OBJECT

  public:
    NewTableDialog(const NewTableSettings& settings, QWidget* parent = nullptr);
    ~NewTableDialog() override;

    // One channel's row.
    struct ChannelRow {
        QLabel* caption = nullptr;
        QComboBox* shape = nullptr;
        QLineEdit* frequency = nullptr;
        QLineEdit* amplitude = nullptr;
        QLineEdit* offset = nullptr;
        QLineEdit* phase = nullptr;
        QLineEdit* duty = nullptr;
    };

    // The controls, named as their objectName (a row's with its channel number: ShapeCombo1).
    QSpinBox* ChannelsSpin = nullptr;
    QSpinBox* SeedSpin = nullptr;
    QSpinBox* MaxRowsSpin = nullptr;
    std::array<ChannelRow, kBoardChannels> Rows;
    LoopPlot* Plot = nullptr;
    QLabel* LengthLabel = nullptr;
    QLabel* MessagesLabel = nullptr; // problems that stop the saving, then warnings
    QLabel* NearestLabel = nullptr;
    QPushButton* UseNearestButton = nullptr;
    QCheckBox* KeepExactCheck = nullptr;
    QLineEdit* FileNameEdit = nullptr;
    QLabel* FolderLabel = nullptr;
    QPushButton* SaveLoadButton = nullptr;

    // The waves of the shown rows; nothing while a row has a problem.
    std::optional<std::vector<gen::WaveSpec>> waves() const { return waves_; }
    const gen::LoopPlan& plan() const { return plan_; }
    // The file written by "Save and Load"; empty before.
    QString savedPath() const { return savedPath_; }
    // Where "Save and Load" would write.
    QString targetPath() const;

  private:
    void buildControls();
    QWidget* buildRows();
    void shapeChanged(int channel);
    void fitRowsArea();
    void refresh();
    void useNearest();
    void saveAndLoad();
    std::optional<gen::WaveSpec> readRow(int channel, QStringList& problems) const;
    QString uniqueName(const QString& name) const;

    NewTableSettings settings_;
    std::optional<std::vector<gen::WaveSpec>> waves_;
    gen::LoopPlan plan_;
    QString proposedName_;       // the name last proposed; another in the box is the user's
    bool proposingName_ = false; // while the box takes a proposed name
    QString savedPath_;
    QScrollArea* rowsArea_ = nullptr;
};

} // namespace arb
