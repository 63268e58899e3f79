// SPDX-License-Identifier: MIT
// "New Table…" on the screen the offscreen platform is configured with (ctest runs it once per
// size and scale, see CMakeLists.txt): with sixteen channels it lies wholly on the screen, its
// rows scroll, and the plot, the messages, the file's name and its buttons stay in sight.

#include "app/window/loop_plot.h"
#include "app/window/new_table_dialog.h"
#include "tests/app/window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>

using arb::NewTableDialog;
using arb::test::WindowFixture;

class NewTableScreensTest : public QObject {
    Q_OBJECT

  private slots:
    void fitsTheScreenWithSixteenChannels() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect room = screen->availableGeometry();
        qInfo("screen %dx%d at scale %.1f", room.width(), room.height(),
              screen->devicePixelRatio());
        WindowFixture fx;
        fx.form->cbNumDACs->setCurrentIndex(15);
        fx.form->tbHz->setValue(8192);
        QTest::keyClick(fx.form.get(), Qt::Key_N, Qt::ControlModifier);
        auto* dialog = fx.form->findChild<NewTableDialog*>();
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->ChannelsSpin->value(), 16);
        dialog->Rows[0].amplitude->setText(QStringLiteral("30"));     // a warning line
        dialog->Rows[1].frequency->setText(QStringLiteral("50.123")); // the nearest, and a problem
        QCoreApplication::processEvents();

        QVERIFY2(room.contains(dialog->frameGeometry()), "the dialog lies wholly on the screen");
        const auto inSight = [&](const QWidget* w) {
            const QRect inDialog(w->mapTo(dialog, QPoint(0, 0)), w->size());
            return w->isVisible() && dialog->rect().contains(inDialog) && w->height() > 0;
        };
        for (const QWidget* w : {static_cast<const QWidget*>(dialog->Plot),
                                 static_cast<const QWidget*>(dialog->LengthLabel),
                                 static_cast<const QWidget*>(dialog->NearestLabel),
                                 static_cast<const QWidget*>(dialog->UseNearestButton),
                                 static_cast<const QWidget*>(dialog->MessagesLabel),
                                 static_cast<const QWidget*>(dialog->FileNameEdit),
                                 static_cast<const QWidget*>(dialog->SaveLoadButton)})
            QVERIFY2(inSight(w),
                     qPrintable(w->objectName() + QStringLiteral(" %1,%2 %3x%4 visible %5 in %6x%7")
                                                      .arg(w->mapTo(dialog, QPoint(0, 0)).x())
                                                      .arg(w->mapTo(dialog, QPoint(0, 0)).y())
                                                      .arg(w->width())
                                                      .arg(w->height())
                                                      .arg(w->isVisible())
                                                      .arg(dialog->width())
                                                      .arg(dialog->height())));
        // Every message line whole, the plot readable, and at least four rows in the scroll area.
        QVERIFY(dialog->MessagesLabel->height() >=
                dialog->MessagesLabel->heightForWidth(dialog->MessagesLabel->width()));
        QVERIFY(dialog->Plot->traceArea().height() >= 60);
        auto* rows = dialog->findChild<QScrollArea*>(QStringLiteral("RowsArea"));
        QVERIFY(rows != nullptr);
        QVERIFY(rows->viewport()->height() >= 4 * dialog->Rows[0].shape->height());
        // The last row's fields can be reached: the area scrolls to a field with the keyboard.
        dialog->Rows[15].duty->setFocus();
        rows->ensureWidgetVisible(dialog->Rows[15].shape);
        QCoreApplication::processEvents();
        const QRect last(dialog->Rows[15].shape->mapTo(rows->viewport(), QPoint(0, 0)),
                         dialog->Rows[15].shape->size());
        QVERIFY(rows->viewport()->rect().contains(last));
    }
};

QTEST_MAIN(NewTableScreensTest)
#include "new_table_screens_test.moc"
