// The Find Individual dialog on its own over a small index, and from the main
// window's Find button three times in one session.
#include "tools/findfrm.h"

#include "model/loadgedcom.h"
#include "support/testfiles.h"
#include "support/dialogs.h"
#include "support/screenreader.h"
#include "tools/findindividual.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

using namespace qm;
using namespace qmtest;

namespace {

QString text(QWidget* d, const char* name)
{
    return child<QLineEdit>(d, name)->text();
}

QStringList familytexts(mainfrm& w)
{
    QStringList out;
    auto* m = static_cast<peoplelistmodel*>(familylist(w)->model());
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->textat(r);
    return out;
}

} // namespace

class findfrm_test : public QObject {
    Q_OBJECT

private:
    windowfiles files_;

private slots:
    void initTestCase() { QVERIFY(files_.valid()); }

    // The individual shown, browsing by mouse and keyboard, record numbers.
    void showsindividual()
    {
        // Ann (a birth, a census), Bob her parent and her spouse, Cy their child.
        const auto x = loadgedcombytes(databytes("tools/find_lee.ged"), flagtable{});
        QVERIFY(x);
        scriptedprompts asker;
        findfrm d(*x, findlist(*x, false, {}), -1, asker);
        d.show();
        QCOMPARE(child<QLabel>(&d, "countlab")->text(), QStringLiteral("3 individuals."));
        QCOMPARE(accessiblename(child<QLabel>(&d, "countlab")), QStringLiteral("3 individuals."));
        QVERIFY(!child(&d, "okbut")->isEnabled() && !child(&d, "IDfindbut")->isEnabled());

        QTest::keyClicks(child<QLineEdit>(&d, "searchnametxt"), QStringLiteral("lee, a"));
        QCOMPARE((QStringList{text(&d, "nametxt"), text(&d, "idtxt"), text(&d, "dobtxt"), text(&d, "placetxt")}),
                 (QStringList{"Lee, Ann", "1", "ABT 1850", "Leeds"}));
        QCOMPARE(rows(&d, "censuslst"), QStringList{"1881: aged 30 at York (4 High St)"});
        QCOMPARE((QStringList{rows(&d, "parentlst") + rows(&d, "spouselst") + rows(&d, "childrenlst")}),
                 (QStringList{"Lee, Bob", "Lee, Bob", "Lee, Cy"}));
        QVERIFY(child(&d, "okbut")->isEnabled());

        // Browsing to Bob; a search text that matches nothing leaves him shown.
        clickitem(&d, "spouselst", 0);
        QCOMPARE((QStringList{text(&d, "nametxt"), text(&d, "dobtxt")} + rows(&d, "spouselst")),
                 (QStringList{"Lee, Bob", "", "Lee, Ann"}));
        QTest::keyClicks(child<QLineEdit>(&d, "searchnametxt"), QStringLiteral("x"));
        QCOMPARE(text(&d, "nametxt"), QStringLiteral("Lee, Bob"));

        // By keyboard: Enter on a relative browses to it and does not close.
        auto* children = child<QListWidget>(&d, "childrenlst");
        children->setFocus();
        children->setCurrentRow(0);
        QTest::keyClick(children, Qt::Key_Return);
        QVERIFY(d.isVisible() && text(&d, "nametxt") == QStringLiteral("Lee, Cy"));

        // Digits only; not found: told, the button off until the number changes;
        // found: shown, the box emptied; Enter finds and does not press OK.
        auto* box = child<QLineEdit>(&d, "IDfindtxt");
        auto* but = child(&d, "IDfindbut");
        QTest::keyClicks(box, QStringLiteral("9x9-"));
        QVERIFY(box->text() == QStringLiteral("99") && but->isEnabled());
        asker.expect(answer::ok, QStringLiteral("No individuals have this ID"));
        QTest::mouseClick(but, Qt::LeftButton);
        QVERIFY(!but->isEnabled() && text(&d, "idtxt") == QStringLiteral("3"));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("2"));
        QVERIFY(but->isEnabled());
        QTest::mouseClick(but, Qt::LeftButton);
        QCOMPARE(text(&d, "nametxt"), QStringLiteral("Lee, Bob"));
        QVERIFY(box->text().isEmpty() && !but->isEnabled());
        QTest::keyClicks(box, QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(d.isVisible() && text(&d, "nametxt") == QStringLiteral("Lee, Ann"));

        QTest::mouseClick(child(&d, "helpbut"), Qt::LeftButton);
        QCOMPARE(asker.helpshown, QStringList{QStringLiteral("14")});
        QTest::mouseClick(child(&d, "Cancelbut"), Qt::LeftButton);
        QVERIFY(d.result() == -1 && asker.unexpected() == 0);
    }

    // OK adds the individual and its family (an outside change found as Find closes). Opened
    // again, OK waits for a choice; "Refocus Immediate Family" rebuilds the family, else it stays.
    void fromthemainwindow()
    {
        const QString file = files_.sample();
        auto run = files_.opened(file);
        QVERIFY(run);
        mainfrm& w = *run->w;
        const QLabel* caption = child<QLabel>(&w, "immediatefamilylab");
        dialoganswers dialogs;
        dialogs.expect(QStringLiteral("findfrm"), [&](QDialog* d) {
            QVERIFY(!child(d, "okbut")->isEnabled());
            QTest::keyClicks(child<QLineEdit>(d, "searchnametxt"), QStringLiteral("ASHWORTH, JOHN (3"));
            QCOMPARE(text(d, "idtxt"), QStringLiteral("3"));
            QCOMPARE(rows(d, "spouselst"), QStringList{"Kershaw, Ellen"});
            QVERIFY(replaceinfile(file, "1 NAME John /Ashworth/", "1 NAME Johnny /Ashworth/"));
            QTest::mouseClick(child(d, "okbut"), Qt::LeftButton);
        });
        run->prompts.expect(answer::ok,
                            QDir::toNativeSeparators(file) + QStringLiteral(" has been modified by another application"));
        QTest::mouseClick(child(&w, "findbut"), Qt::LeftButton);
        QCOMPARE(shownnames(w), QStringList{QStringLiteral("Ashworth, Johnny")});
        QCOMPARE(caption->text(), QStringLiteral("Immediate Family of Ashworth, Johnny:"));
        QVERIFY(w.watching());
        typerow(w, 0, QStringLiteral("20"));
        const QStringList johns = familytexts(w);

        dialogs.expect(QStringLiteral("findfrm"), [](QDialog* d) {
            auto* list = child<QListView>(d, "peoplelst");
            QCOMPARE(text(d, "idtxt"), QStringLiteral("3"));
            QVERIFY(!child(d, "okbut")->isEnabled());
            // A click on the pre-selected entry itself is the user's own choice.
            clickrow(list, list->currentIndex().row());
            QVERIFY(child(d, "okbut")->isEnabled());
            clickitem(d, "parentlst", 0);
            QCOMPARE(text(d, "idtxt"), QStringLiteral("1"));
            QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Ashworth, William (ABT 1808)"));
            child<QCheckBox>(d, "refocuschk")->setChecked(true);
            QTest::mouseClick(child(d, "okbut"), Qt::LeftButton);
        });
        QTest::mouseClick(child(&w, "findbut"), Qt::LeftButton);
        QCOMPARE(shownnames(w), (QStringList{"Ashworth, Johnny", "Ashworth, William"}));
        QCOMPARE(caption->text(), QStringLiteral("Immediate Family of Ashworth, William:"));
        QVERIFY(familytexts(w).contains(QStringLiteral("CHI Ashworth, Johnny (3 JAN 1831)")) && familytexts(w) != johns);

        // Enter in the search box is OK.
        typerow(w, 1, QStringLiteral("53"));
        dialogs.expect(QStringLiteral("findfrm"), [](QDialog* d) {
            auto* search = child<QLineEdit>(d, "searchnametxt");
            QTest::keyClicks(search, QStringLiteral("greenwood"));
            QTest::keyClick(search, Qt::Key_Return);
        });
        QTest::mouseClick(child(&w, "findbut"), Qt::LeftButton);
        QVERIFY(answered(dialogs) && answered(run->prompts));
        QCOMPARE(shownnames(w).last(), QStringLiteral("Greenwood, Hannah"));
        QCOMPARE(caption->text(), QStringLiteral("Immediate Family of Ashworth, William:"));
    }
};

QTEST_MAIN(findfrm_test)
#include "findfrm_test.moc"
