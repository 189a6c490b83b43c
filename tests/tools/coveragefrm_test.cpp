// The Census Coverage window on its own over a hand-made family, and from the
// Tools menu to a saved entry that the grid then shows recorded.
#include "tools/coveragefrm.h"

#include "model/loadgedcom.h"
#include "support/testfiles.h"
#include "support/dialogs.h"
#include "support/screenreader.h"
#include "tools/findindividual.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace qm;
using namespace qmtest;

namespace {

QTableView* grid(QWidget* w)
{
    return child<QTableView>(w, "coveragegrid");
}

// The individual shown in each row: its record number.
QList<int32_t> shownids(coveragefrm& d, const gedcomindex& x)
{
    QList<int32_t> out;
    for (const int32_t k : d.model().rows())
        out << x.people[static_cast<size_t>(k)].id;
    return out;
}

int censuscolumn(coveragefrm& d, const QString& year)
{
    for (size_t c = 0; c < d.coverage().columns(); ++c)
        if (d.coverage().year(c) == year)
            return coveragemodel::firstcensuscolumn + static_cast<int>(c);
    return -1;
}

// Makes the cell of record id and census year the current one; its index.
QModelIndex gotocell(coveragefrm& d, const gedcomindex& x, int32_t id, const QString& year)
{
    const QModelIndex i = d.model().index(d.model().rowof(personofid(x, id)), censuscolumn(d, year));
    grid(&d)->setCurrentIndex(i);
    return i;
}

QString celltext(coveragefrm& d, const gedcomindex& x, int32_t id, const QString& year)
{
    return gotocell(d, x, id, year).data().toString();
}

} // namespace

class coveragefrm_test : public QObject {
    Q_OBJECT

private:
    windowfiles files_;

private slots:
    void initTestCase() { QVERIFY(files_.valid()); }

    // Cells, screen reader, totals, filters, order, keys, country, options, export, new index.
    void gridfiltersandkeys()
    {
        // John and Mary, parents of Tom; Zoe alone, with no dates.
        const auto x = loadgedcombytes(databytes("tools/coverage_family.ged"), flagtable{});
        QVERIFY(x);
        scriptedprompts asker;
        settings s = defaultsettings();
        std::vector<std::pair<int32_t, int>> asked;
        coveragefrm d(*x, s, asker, [&](int32_t k, int year) { asked.emplace_back(k, year); });
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));

        // In name order: Alone, Brown, Smith John, Smith Tom.
        QCOMPARE(shownids(d, *x), (QList<int32_t>{4, 2, 1, 3}));
        QCOMPARE(child<QLabel>(&d, "countlab")->text(), QStringLiteral("4 of 4 individuals shown"));
        QCOMPARE((QStringList{celltext(d, *x, 1, "1841"), celltext(d, *x, 1, "1871"), celltext(d, *x, 2, "1851"),
                              celltext(d, *x, 3, "1871"), celltext(d, *x, 4, "1881")}),
                 (QStringList{"\u2718 missing", "\u2013 not alive", "\u2714 recorded", "\u2192 elsewhere", "? uncertain"}));
        // Readable without colour, and by a screen reader: the census and the word.
        const QModelIndex gap = gotocell(d, *x, 1, "1841");
        QCOMPARE(gap.data(Qt::AccessibleTextRole).toString(), QStringLiteral("1841: missing"));
        QVERIFY(gap.data(Qt::BackgroundRole).value<QColor>() != gotocell(d, *x, 2, "1851").data(Qt::BackgroundRole).value<QColor>());
        QCOMPARE(d.model().headerData(censuscolumn(d, "1851"), Qt::Horizontal).toString(),
                 QStringLiteral("1851\n1 recorded\n2 missing"));
        QCOMPARE(accessiblename(child<QLabel>(&d, "countlab")), QStringLiteral("4 of 4 individuals shown"));

        // The line under the grid tells the cell; Transcribe only for a gap.
        gotocell(d, *x, 1, "1841");
        QVERIFY(child<QLabel>(&d, "celllab")->text().startsWith(
            QStringLiteral("Smith, John (ID: 1), census of 1841: missing: alive on the census day")));
        QVERIFY(child<QPushButton>(&d, "transcribebut")->isEnabled());
        grid(&d)->setFocus();
        QTest::keyClick(grid(&d), Qt::Key_Return);
        QCOMPARE(asked, (std::vector<std::pair<int32_t, int>>{{0, 1841}}));
        gotocell(d, *x, 2, "1851");
        QVERIFY(!child<QPushButton>(&d, "transcribebut")->isEnabled());
        QTest::keyClick(grid(&d), Qt::Key_Enter);
        const QModelIndex tom = gotocell(d, *x, 3, "1861");
        // A double-click comes after the press of its first click.
        QTest::mouseClick(grid(&d)->viewport(), Qt::LeftButton, {}, grid(&d)->visualRect(tom).center());
        QTest::mouseDClick(grid(&d)->viewport(), Qt::LeftButton, {}, grid(&d)->visualRect(tom).center());
        QCOMPARE(asked, (std::vector<std::pair<int32_t, int>>{{0, 1841}, {2, 1861}}));

        // Gaps only: Zoe, uncertain everywhere, goes.
        QTest::mouseClick(child<QCheckBox>(&d, "gapschk"), Qt::LeftButton);
        QCOMPARE(shownids(d, *x), (QList<int32_t>{2, 1, 3}));
        child<QCheckBox>(&d, "gapschk")->click();

        // Relatives of the individual chosen: Tom's ancestors.
        gotocell(d, *x, 3, "1841");
        auto* relatives = child<QComboBox>(&d, "relativescom");
        relatives->setCurrentIndex(relatives->findText(QStringLiteral("Ancestors of")));
        QCOMPARE(shownids(d, *x), (QList<int32_t>{2, 1, 3}));
        QCOMPARE(child<QLabel>(&d, "relativelab")->text(), QStringLiteral("Smith, Tom (ID: 3)"));
        relatives->setCurrentIndex(0);
        QCOMPARE(shownids(d, *x).size(), 4);

        // By birth year, those without one last.
        auto* order = child<QComboBox>(&d, "sortcom");
        order->setCurrentIndex(order->findText(QStringLiteral("Birth year")));
        QCOMPARE(shownids(d, *x), (QList<int32_t>{1, 2, 3, 4}));
        QCOMPARE(d.model().index(0, coveragemodel::borncolumn).data().toString(), QStringLiteral("1800"));

        // Another country: a gap there is not for the entry form (Options: UK).
        auto* country = child<QComboBox>(&d, "countrycom");
        QCOMPARE(country->currentText(), QStringLiteral("UK"));
        country->setCurrentIndex(country->findText(QStringLiteral("USA")));
        QCOMPARE(d.coverage().country, QStringLiteral("USA"));
        asker.expect(answer::ok, QStringLiteral("Census entries are made for the census country chosen in Options (UK)"));
        gotocell(d, *x, 1, "1850");
        QTest::keyClick(grid(&d), Qt::Key_Return);
        QCOMPARE(asked.size(), size_t(2));
        country->setCurrentIndex(0);
        // Options as they stand: the country named; "Residence" counts John's 1861 residence.
        s.country = QStringLiteral("Ireland");
        asker.expect(answer::ok, QStringLiteral("census country chosen in Options (Ireland)"));
        gotocell(d, *x, 1, "1841");
        QTest::keyClick(grid(&d), Qt::Key_Return);
        s.country = QStringLiteral("UK");
        QCOMPARE(celltext(d, *x, 1, "1861"), QStringLiteral("\u2718 missing"));
        s.residence = true;
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(&d, &activated);
        QCOMPARE(celltext(d, *x, 1, "1861"), QStringLiteral("\u2714 recorded"));
        QCOMPARE(asked.size(), size_t(2));

        // A name, as typed; the export of the rows shown; a missing folder told.
        QTest::keyClicks(child<QLineEdit>(&d, "nametxt"), QStringLiteral("SMITH"));
        QTRY_COMPARE(shownids(d, *x), (QList<int32_t>{1, 3}));
        QCOMPARE(child<QLabel>(&d, "countlab")->text(), QStringLiteral("2 of 4 individuals shown"));
        const QString csv = files_.filepath(QStringLiteral("coverage.csv"));
        asker.expectfile(csv);
        child<QPushButton>(&d, "exportbut")->click();
        QCOMPARE(QString::fromStdString(readfile(csv)).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{"id,name,1841,1851,1861,1871,1881,1891,1901",
                              "1,\"Smith, John\",missing,missing,recorded,not alive,not alive,not alive,not alive",
                              "3,\"Smith, Tom\",missing,missing,missing,elsewhere,not alive,not alive,not alive"}));
        asker.expectfile(files_.filepath(QStringLiteral("no such folder/coverage.csv")));
        asker.expect(answer::ok, QStringLiteral("The census coverage could not be written to"));
        child<QPushButton>(&d, "exportbut")->click();

        // John's 1841 census entered: the grid follows, the cell stays chosen.
        gotocell(d, *x, 1, "1841");
        const auto y = loadgedcombytes(databytes("tools/coverage_family1841.ged"), flagtable{});
        d.setindex(*y, s);
        QCOMPARE(grid(&d)->currentIndex().data().toString(), QStringLiteral("\u2714 recorded"));
        QCOMPARE(shownids(d, *y), (QList<int32_t>{1, 3}));

        child<QPushButton>(&d, "helpbut")->click();
        QVERIFY(asker.helpshown == QStringList{QStringLiteral("60")} && asker.unexpected() == 0);
    }

    // Enter on William's missing 1881 census: the 1871 household given up, his family in the form.
    void fromagaptoasavedentry()
    {
        settings s = defaultsettings();
        s.requestimage = false;
        auto run = files_.opened(files_.sample(), &s);
        QVERIFY(run);
        mainfrm& w = *run->w;
        chooseyear(w, QStringLiteral("1871"));
        clickid(w, peoplelist(w), 27);
        QCOMPARE(shownnames(w).size(), 1);

        w.menuBar()->findChild<QAction*>(QStringLiteral("coveragemen"))->trigger();
        auto* d = w.findChild<coveragefrm*>();
        QVERIFY(d && d->isVisible());
        const gedcomindex& x = *w.index();
        QCOMPARE(celltext(*d, x, 11, "1881"), QStringLiteral("\u2718 missing"));
        const QString recorded1881 = d->model().headerData(censuscolumn(*d, "1881"), Qt::Horizontal).toString();
        run->prompts.expect(answer::yes, QStringLiteral("The census entry you are making has not been saved"));
        QTest::keyClick(grid(d), Qt::Key_Return);
        QCOMPARE(run->prompts.unexpected(), 0);

        entrypanel* p = w.panel();
        QCOMPARE(p->yearcom->currentText() + u'|' + p->fixeddatetxt->text(), QStringLiteral("1881|3 APR 1881"));
        QCOMPARE(shownnames(w), QStringList{QStringLiteral("Ashworth, William")});
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("immediatefamilylab"))->text(),
                 QStringLiteral("Immediate Family of Ashworth, William:"));
        typerow(w, 0, QStringLiteral("25"));
        p->locationtxt->setText(QStringLiteral("Hebden Bridge, Yorkshire, England"));
        p->referencetxt->setText(QStringLiteral("RG11/4426/52"));
        p->texttxt->setPlainText(QStringLiteral("William Ashworth\tHead"));
        w.findChild<QPushButton*>(QStringLiteral("addbut"))->click();
        QVERIFY(run->prompts.unexpected() == 0 && w.household().selectioncount == 0);

        // The grid was given the file read after the save.
        QVERIFY(w.findChild<coveragefrm*>() == d);
        QCOMPARE(celltext(*d, *w.index(), 11, "1881"), QStringLiteral("\u2714 recorded"));
        QVERIFY(d->model().headerData(censuscolumn(*d, "1881"), Qt::Horizontal).toString() != recorded1881);
        // The menu item brings the one window back rather than a second.
        w.menuBar()->findChild<QAction*>(QStringLiteral("coveragemen"))->trigger();
        QCOMPARE(w.findChildren<coveragefrm*>().size(), 1);
        d->close();
        QTRY_VERIFY(!w.findChild<coveragefrm*>());
    }

    // Not a test: scripts/screenshot.sh pictures the grid over the sample with it.
    void screenshot()
    {
        const QString out = qEnvironmentVariable("QM_SCREENSHOT_COVERAGE");
        if (out.isEmpty())
            QSKIP("QM_SCREENSHOT_COVERAGE names no file");
        auto run = files_.opened(files_.sample());
        QVERIFY(run);
        mainfrm& w = *run->w;
        w.menuBar()->findChild<QAction*>(QStringLiteral("coveragemen"))->trigger();
        auto* d = w.findChild<coveragefrm*>();
        QVERIFY(d && QTest::qWaitForWindowExposed(d));
        d->resize(1200, 640);
        gotocell(*d, *w.index(), 11, "1881");
        QApplication::processEvents();
        QVERIFY(d->grab().save(out));
        d->close();
    }
};

QTEST_MAIN(coveragefrm_test)
#include "coveragefrm_test.moc"
