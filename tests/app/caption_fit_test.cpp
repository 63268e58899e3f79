// SPDX-License-Identifier: MIT
// Every caption fits its box and runs into no other control, at several fonts, at the fitted size,
// at the minimum size and larger; fitting keeps the design's order and alignment.

#include "app/window/caption_fit.h"
#include "tests/app/window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>

using arb::test::WindowFixture;

namespace {

// One visible named control as the user sees it, in the window's coordinates: where its caption
// is drawn, or its whole box when it has none.
struct Shape {
    const QWidget* control;
    QRect rect;
    bool caption;
    bool fits = true; // the caption fits the room its control gives it
};

QRect InWindow(const QWidget* control, const QRect& rect) {
    return rect.translated(control->mapTo(control->window(), QPoint(0, 0)));
}

Qt::Alignment CaptionAlignment(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->alignment();
    }
    if (qobject_cast<const QPushButton*>(control) != nullptr) {
        return Qt::AlignCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool IsContainer(const QWidget* control) {
    return qobject_cast<const QGroupBox*>(control) != nullptr ||
           QByteArray(control->metaObject()->className()) == "QWidget";
}

std::vector<Shape> Shapes(const arb::TMainForm& form) {
    std::vector<Shape> shapes;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") ||
            !w->isVisibleTo(&form)) {
            continue;
        }
        if (const std::optional<arb::CaptionRoom> room = arb::CaptionRoomOf(w)) {
            QRect text = QStyle::alignedRect(w->layoutDirection(), CaptionAlignment(w), room->text,
                                             room->area);
            if (qobject_cast<const QGroupBox*>(w) != nullptr) {
                text.moveTop(room->area.top()); // the title sits on the group's top edge
            }
            shapes.push_back({w, InWindow(w, text), true,
                              room->text.width() <= room->area.width() &&
                                  room->text.height() <= room->area.height()});
        } else if (!IsContainer(w)) {
            shapes.push_back({w, InWindow(w, w->rect()), false});
        }
    }
    return shapes;
}

// No caption runs into another control or out of the window, and no control is cut off by its
// parent.
void CheckNothingOverlaps(const arb::TMainForm& form) {
    const std::vector<Shape> shapes = Shapes(form);
    for (const Shape& a : shapes) {
        const QString where = a.control->objectName() + QStringLiteral(" at ") +
                              a.control->font().toString() +
                              QStringLiteral(", window %1x%2").arg(form.width()).arg(form.height());
        const QRect box = InWindow(a.control, a.control->rect());
        const QRect parent = InWindow(a.control->parentWidget(), a.control->parentWidget()->rect());
        QVERIFY2(parent.contains(box) || a.control->parentWidget() == &form,
                 qPrintable(where + " is cut off by its parent"));
        QVERIFY2(form.rect().contains(a.rect), qPrintable(where + " runs out of the window"));
        QVERIFY2(a.fits, qPrintable(where + " is cut"));
        if (!a.caption) {
            continue;
        }
        for (const Shape& b : shapes) {
            if (&a == &b || a.control->isAncestorOf(b.control) ||
                b.control->isAncestorOf(a.control)) {
                continue;
            }
            QVERIFY2(!a.rect.intersects(b.rect),
                     qPrintable(where + " runs into " + b.control->objectName()));
        }
    }
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// The relative place of every two controls: left of, aligned with or right of one another by
// their left edges, above, aligned with or below by their top edges; and which right and bottom
// edges are aligned. A box widened into free space may pass another's right edge.
QStringList Arrangement(const arb::TMainForm& form) {
    std::vector<std::pair<QString, QRect>> boxes;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") &&
            w->isVisibleTo(&form)) {
            boxes.emplace_back(w->objectName(), InWindow(w, w->rect()));
        }
    }
    QStringList arrangement;
    for (const auto& [nameA, a] : boxes) {
        for (const auto& [nameB, b] : boxes) {
            arrangement << QStringLiteral("%1/%2: %3 %4 %5 %6")
                               .arg(nameA, nameB)
                               .arg(Sign(a.left() - b.left()))
                               .arg(Sign(a.top() - b.top()))
                               .arg(a.right() == b.right())
                               .arg(a.bottom() == b.bottom());
        }
    }
    return arrangement;
}

QFont Font(const char* family, int points) {
    return QFont(QString::fromLatin1(family), points);
}

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

  private slots:
    void captionsFitAtEveryFont_data();
    void captionsFitAtEveryFont();
    void aFontThatFitsKeepsTheDesign();
};

void CaptionFitTest::captionsFitAtEveryFont_data() {
    QTest::addColumn<QFont>("font");
    QTest::newRow("DejaVu Sans 9") << Font("DejaVu Sans", 9);
    QTest::newRow("DejaVu Sans 11") << Font("DejaVu Sans", 11);
    QTest::newRow("DejaVu Sans 12") << Font("DejaVu Sans", 12);
    QTest::newRow("Liberation Serif 12") << Font("Liberation Serif", 12);
    QTest::newRow("DejaVu Sans 18") << Font("DejaVu Sans", 18);
}

void CaptionFitTest::captionsFitAtEveryFont() {
    QFETCH(QFont, font);
    QStringList designed;
    {
        WindowFixture small;
        arb::test::UseDesignSizedFont(small.form.get());
        designed = Arrangement(*small.form);
    }

    WindowFixture fx({{"wave.tsv", "1\t2\r\n"}});
    arb::TMainForm& form = *fx.form;
    form.setFont(font);
    fx.load("wave.tsv"); // the summary line shows a text
    QCoreApplication::processEvents();
    CheckNothingOverlaps(form);
    QCOMPARE(Arrangement(form), designed);

    // The fitted size is the smallest the window goes; larger, the anchors keep things apart.
    const QSize fitted = form.size();
    QCOMPARE(form.minimumSize(), fitted);
    form.resize(fitted - QSize(100, 100));
    QCoreApplication::processEvents();
    QCOMPARE(form.size(), fitted);
    form.resize(fitted + QSize(200, 120));
    QCoreApplication::processEvents();
    CheckNothingOverlaps(form);
}

void CaptionFitTest::aFontThatFitsKeepsTheDesign() {
    WindowFixture fx;
    arb::test::UseDesignSizedFont(fx.form.get());
    QCOMPARE(fx.form->size(), QSize(738, 440));
    QCOMPARE(fx.form->PlayButton->geometry(), QRect(373, 411, 169, 25));
    QCOMPARE(fx.form->cbDisplayFile->geometry(), QRect(104, 16, 112, 17));
}

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
