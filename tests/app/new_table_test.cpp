// SPDX-License-Identifier: MIT
// "New Table…" from the window, on the offscreen platform: opened by Ctrl+N, filled and saved with
// the keyboard alone, its file loaded and played as Load and Play do; the nearest frequencies and
// the seam; problems and warnings shown in the dialog, never in a box; the name it proposes; its
// plot's scale.

#include "app/window/loop_plot.h"
#include "app/window/new_table_dialog.h"
#include "gen/volts_text.h"
#include "gen/wave_table.h"
#include "output/sample_conversion.h"
#include "table/extended_precision.h"
#include "tests/app/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

using arb::NewTableDialog;
using arb::test::BoardOp;
using arb::test::WindowFixture;

namespace {

// The dialog the window opened; null when none is open.
NewTableDialog* OpenDialog(const WindowFixture& fx) {
    return fx.form->findChild<NewTableDialog*>();
}

NewTableDialog* OpenByKeyboard(WindowFixture& fx) {
    QTest::keyClick(fx.form.get(), Qt::Key_N, Qt::ControlModifier);
    NewTableDialog* dialog = OpenDialog(fx);
    if (dialog != nullptr && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

// Types into the widget that has the keyboard, as a user does: the old text selected first.
void TypeIntoFocus(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
}

void Tab(int times = 1) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

QString Messages(const NewTableDialog& dialog) {
    return dialog.MessagesLabel->isVisible() ? dialog.MessagesLabel->text() : QString();
}

} // namespace

class NewTableTest : public QObject {
    Q_OBJECT

  private slots:
    void keyboardAloneFillsSavesAndTheWindowLoadsIt();
    void theNearestFrequenciesOrASeam();
    void problemsAndWarningsStayInTheDialog();
    void theProposedNameNeverReplacesAFile();
    void thePlotSpansTheRangeAndWhatLeavesIt();
};

void NewTableTest::keyboardAloneFillsSavesAndTheWindowLoadsIt() {
    WindowFixture fx;
    fx.form->tbHz->setValue(8192);
    fx.form->cbNumDACs->setCurrentIndex(1); // two channels play
    NewTableDialog* dialog = OpenByKeyboard(fx);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->ChannelsSpin->value(), 2);
    QCOMPARE(QApplication::focusWidget(), dialog->Rows[0].shape);

    // Channel 1: a 50 Hz sine of 4 V p-p; channel 2: a 10 Hz square of 5 V p-p, 25 % duty.
    Tab(); // frequency
    TypeIntoFocus(QStringLiteral("50"));
    Tab(); // amplitude
    TypeIntoFocus(QStringLiteral("4"));
    Tab(3); // offset, phase, then channel 2's shape (the sine's duty is greyed)
    QCOMPARE(QApplication::focusWidget(), dialog->Rows[1].shape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // sine -> square
    QCOMPARE(dialog->Rows[1].shape->currentText(), QStringLiteral("square"));
    Tab();
    TypeIntoFocus(QStringLiteral("10"));
    Tab();
    TypeIntoFocus(QStringLiteral("5"));
    Tab(3); // offset, phase, duty
    QCOMPARE(QApplication::focusWidget(), dialog->Rows[1].duty);
    TypeIntoFocus(QStringLiteral("25"));

    QCOMPARE(dialog->plan().rows, std::size_t{4096});
    QCOMPARE(dialog->LengthLabel->text(),
             QStringLiteral("Length: 4,096 rows, 0.5 s at 8192 Hz, one loop"));
    QCOMPARE(dialog->FileNameEdit->text(), QStringLiteral("sine-50Hz_square-10Hz.tsv"));
    QCOMPARE(dialog->FolderLabel->text(),
             QStringLiteral("in ") + QDir::toNativeSeparators(fx.folder.path()));
    QVERIFY(dialog->SaveLoadButton->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the default button

    // The file, and the window loading it as Load does.
    const QString path = fx.path(QStringLiteral("sine-50Hz_square-10Hz.tsv"));
    QTRY_VERIFY(OpenDialog(fx) == nullptr);
    QTRY_VERIFY(fx.form->Rows() != nullptr);
    QCOMPARE(fx.form->FileLabel->text(),
             QStringLiteral("sine-50Hz_square-10Hz.tsv - 4097 Rows, 2 Cols"));
    QCOMPARE(fx.form->MainFileEdit->text(), QStringLiteral("sine-50Hz_square-10Hz.tsv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("sine:50:4\tsquare:10:5:0:0:25\n"));
    QCOMPARE(file.readLine(), QByteArray("0\t2.5\n"));
    QVERIFY(fx.boxes.boxes.empty());

    // Play sends the first block: the generator's codes, after the header line, which plays as a
    // copy of the first row where the loader keeps it as a row.
    fx.form->PlayButton->click();
    const auto blocks = fx.board.callsOf(BoardOp::OutputProcess);
    QCOMPARE(blocks.size(), std::size_t{1});
    const std::vector<std::uint16_t>& sent = blocks.front()->samples;
    QCOMPARE(sent.size(), std::size_t{40});
    const std::vector<arb::gen::WaveSpec> waves = {*arb::gen::ParseWave("sine:50:4").wave,
                                                   *arb::gen::ParseWave("square:10:5:0:0:25").wave};
    const arb::gen::LoopPlan plan = arb::gen::PlanLoop(waves, 8192, arb::gen::kDefaultMaxRows,
                                                       arb::gen::FrequencyChoice::Asked);
    const arb::gen::WaveTable expected(plan, 8192, 1);
    const arb::ExtendedPrecision precision;
    const bool headerPlays = sent[2] == sent[0] && sent[3] == sent[1];
    for (std::size_t scan = 0; scan < 20; ++scan) {
        const std::size_t row = headerPlays && scan > 0 ? scan - 1 : scan;
        for (std::size_t c = 0; c < 2; ++c)
            QCOMPARE(sent[scan * 2 + c], arb::VoltsToCode(expected.volts(c, row), 3));
    }
}

void NewTableTest::theNearestFrequenciesOrASeam() {
    WindowFixture fx;
    fx.form->tbHz->setValue(8192);
    NewTableDialog* dialog = OpenByKeyboard(fx);
    QVERIFY(dialog != nullptr);
    dialog->Rows[0].frequency->setText(QStringLiteral("50.123"));
    QVERIFY(!dialog->plan().made);
    QVERIFY(!dialog->SaveLoadButton->isEnabled());
    QVERIFY(dialog->UseNearestButton->isVisible());
    QVERIFY(dialog->KeepExactCheck->isVisible());
    QCOMPARE(dialog->NearestLabel->text(),
             QStringLiteral("No table of up to 1,000,000 rows holds whole periods of every channel "
                            "at 8192 Hz. The nearest frequencies that loop, in 969,187 rows: Ch 1 "
                            "50.122999998968204 Hz."));
    QVERIFY(Messages(*dialog).contains(QStringLiteral("Use the nearest frequencies")));
    // The plot shows the asked frequency meanwhile.
    QVERIFY(dialog->Plot->table() != nullptr);

    // Kept with a seam: the dialog says where it falls.
    QTest::keyClick(dialog->KeepExactCheck, Qt::Key_Space);
    QVERIFY(dialog->KeepExactCheck->isChecked());
    QVERIFY(dialog->plan().made);
    QVERIFY(dialog->SaveLoadButton->isEnabled());
    QVERIFY(dialog->NearestLabel->text().endsWith(QStringLiteral(
        "Ch 1's seam falls 4.395e-05\u00B0 into a period; each loop jumps back there.")));

    // The nearest: written into the row, and the table loops whole.
    QTest::keyClick(dialog->UseNearestButton, Qt::Key_Space);
    QCOMPARE(dialog->Rows[0].frequency->text(), QStringLiteral("50.122999998968204"));
    QVERIFY(!dialog->KeepExactCheck->isChecked());
    QVERIFY(dialog->plan().made && dialog->plan().clean);
    QCOMPARE(dialog->plan().rows, std::size_t{969187});
    QVERIFY(!dialog->UseNearestButton->isVisible());
    QVERIFY(dialog->SaveLoadButton->isEnabled());

    // A longer table allowed: the asked frequency loops whole.
    dialog->Rows[0].frequency->setText(QStringLiteral("50.123"));
    dialog->MaxRowsSpin->setValue(10'000'000);
    QVERIFY(dialog->plan().made && dialog->plan().clean);
    QCOMPARE(dialog->plan().rows, std::size_t{8'192'000});
}

void NewTableTest::problemsAndWarningsStayInTheDialog() {
    WindowFixture fx; // 1000 Hz, one channel, ±10V
    NewTableDialog* dialog = OpenByKeyboard(fx);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->SaveLoadButton->isEnabled());
    QCOMPARE(Messages(*dialog), QString());

    dialog->Rows[0].frequency->setText(QStringLiteral("abc"));
    QVERIFY(!dialog->SaveLoadButton->isEnabled());
    QVERIFY(
        Messages(*dialog).contains(QStringLiteral("Ch 1: the frequency 'abc' is not a number")));
    QCOMPARE(dialog->LengthLabel->text(), QStringLiteral("Length: none until every row reads"));
    QVERIFY(dialog->Plot->table() == nullptr);

    dialog->Rows[0].frequency->setText(QStringLiteral("600"));
    QVERIFY(Messages(*dialog).contains(
        QStringLiteral("Ch 1: 600 Hz is above half the sample rate (500 Hz at 1000 Hz)")));

    // Beyond the board range: a warning, and the table can still be made.
    dialog->Rows[0].frequency->setText(QStringLiteral("50"));
    dialog->Rows[0].amplitude->setText(QStringLiteral("30"));
    QVERIFY(dialog->SaveLoadButton->isEnabled());
    QVERIFY(Messages(*dialog).contains(QStringLiteral("Ch 1 goes from -15 V to 15 V, beyond \u00B1"
                                                      "10V (-10 V to 10 V): the board clips it.")));

    // More channels than the window plays; a DC channel reads its offset alone.
    dialog->ChannelsSpin->setValue(2);
    QVERIFY(dialog->Rows[1].shape->isVisible());
    dialog->Rows[1].shape->setCurrentIndex(5); // dc
    QVERIFY(!dialog->Rows[1].frequency->isEnabled());
    QVERIFY(dialog->Rows[1].offset->isEnabled());
    dialog->Rows[1].offset->setText(QStringLiteral("2.5"));
    QVERIFY(dialog->SaveLoadButton->isEnabled());
    QVERIFY(Messages(*dialog).contains(QStringLiteral(
        "The window plays 1 channel: set its number of channels to 2 to play every one.")));
    QCOMPARE(dialog->FileNameEdit->text(), QStringLiteral("sine-50Hz_dc-2.5V.tsv"));

    // A file that cannot be written: said in the dialog, which stays open.
    dialog->FileNameEdit->setText(QStringLiteral("no-such-folder/x.tsv"));
    QTest::keyClick(dialog->SaveLoadButton, Qt::Key_Space);
    QVERIFY(dialog->isVisible());
    QVERIFY(Messages(*dialog).contains(QStringLiteral("Could not write")));
    QVERIFY(fx.boxes.boxes.empty());
    QVERIFY(fx.form->Rows() == nullptr);

    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(OpenDialog(fx) == nullptr);
    QVERIFY(fx.form->Rows() == nullptr);
}

void NewTableTest::theProposedNameNeverReplacesAFile() {
    WindowFixture fx(
        {{QStringLiteral("sine-50Hz.tsv"), "1\n"}, {QStringLiteral("sine-50Hz-2.tsv"), "2\n"}});
    NewTableDialog* dialog = OpenByKeyboard(fx);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->FileNameEdit->text(), QStringLiteral("sine-50Hz-3.tsv"));
    QCOMPARE(Messages(*dialog), QString());

    // A name typed by the user stays, and replacing a file is said before it happens.
    dialog->FileNameEdit->setFocus();
    TypeIntoFocus(QStringLiteral("sine-50Hz.tsv"));
    QVERIFY(Messages(*dialog).contains(
        QStringLiteral("'sine-50Hz.tsv' exists: Save and Load replaces it.")));
    dialog->Rows[0].frequency->setText(QStringLiteral("25"));
    QCOMPARE(dialog->FileNameEdit->text(), QStringLiteral("sine-50Hz.tsv"));
    QVERIFY(dialog->SaveLoadButton->isEnabled());
    QTest::keyClick(dialog->SaveLoadButton, Qt::Key_Space);
    QTRY_VERIFY(OpenDialog(fx) == nullptr);
    QFile file(fx.path(QStringLiteral("sine-50Hz.tsv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("sine:25:4\n"));
    QTRY_COMPARE(fx.form->FileLabel->text(), QStringLiteral("sine-50Hz.tsv - 41 Rows, 1 Cols"));
}

void NewTableTest::thePlotSpansTheRangeAndWhatLeavesIt() {
    WindowFixture fx;
    fx.form->BoardRangeCombo->setCurrentIndex(0); // 0-5V
    NewTableDialog* dialog = OpenByKeyboard(fx);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->Plot->scale(), (arb::gen::VoltSpan{-2, 5})); // the sine dips below 0 V
    dialog->Rows[0].offset->setText(QStringLiteral("2.5"));
    QCOMPARE(dialog->Plot->scale(), (arb::gen::VoltSpan{0, 5}));
    // 0 V and 5 V lie at the edges of the traces' area, inside it.
    const QRect area = dialog->Plot->traceArea();
    QVERIFY(dialog->Plot->yForVolts(5) > area.top());
    QVERIFY(dialog->Plot->yForVolts(0) < area.bottom());
    QVERIFY(dialog->Plot->yForVolts(5) < dialog->Plot->yForVolts(0));
}

QTEST_MAIN(NewTableTest)
#include "new_table_test.moc"
