// SPDX-License-Identifier: MIT
// The file list's mask: wildcards, sets, several masks, case.

#include "app/window/file_mask.h"

#include <QtTest>

class FileMaskTest : public QObject {
    Q_OBJECT

  private slots:
    void matchesNamesAsTheUserMeans_data();
    void matchesNamesAsTheUserMeans();
};

void FileMaskTest::matchesNamesAsTheUserMeans_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    const struct {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.tsv", "wave.tsv", true},
        {"*.tsv", "WAVE.TSV", true},      // case does not count
        {"*.tsv", "wave.tsv.bak", false}, // the whole name
        {"*.tsv", ".tsv", true},          // "*" may take nothing
        {"*.tsv", "wave.csv", false},
        {"*.tsv;*.csv", "wave.csv", true},  // several masks
        {" *.csv ; *.tsv ", "a.tsv", true}, // spaces around them
        {"*.*", "README", true},            // every file, as on Windows
        {"*", "any name.txt", true},
        {"run_??.tsv", "run_07.tsv", true}, // "?" takes exactly one
        {"run_??.tsv", "run_7.tsv", false},
        {"*a*b*c", "xxaxxbxxbxxc", true}, // a "*" that must give way more than once
        {"*a*b*c", "xxaxxcxxb", false},
        {"[ab]*.tsv", "b1.tsv", true}, // sets and ranges
        {"[ab]*.tsv", "c1.tsv", false},
        {"[!ab]*.tsv", "c1.tsv", true},
        {"run[0-9].tsv", "run5.tsv", true},
        {"run[0-9].tsv", "runx.tsv", false},
        {"[]]x", "]x", true},    // a "]" first belongs to the set
        {"a[b", "a[b", true},    // an unclosed "[" is itself
        {"", "wave.tsv", false}, // no mask lists nothing
    };
    for (const auto& c : cases)
        QTest::addRow("%s | %s", c.mask, c.name)
            << QString::fromUtf8(c.mask) << QString::fromUtf8(c.name) << c.matches;
}

void FileMaskTest::matchesNamesAsTheUserMeans() {
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(arb::FileMask(mask).matches(name), matches);
}

QTEST_GUILESS_MAIN(FileMaskTest)
#include "file_mask_test.moc"
