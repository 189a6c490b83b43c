// The flag windows on the offscreen platform: Census Flags, its two choosers
// and one allocation from the menu; Flag Check after a file is opened and over
// the open file alone. The rules and the check: flagalloc_test, flagcheck_test.
#include "flags/flagcheckfrm.h"
#include "flags/flagdatefrm.h"
#include "flags/flagfrm.h"
#include "flags/flagnamefrm.h"

#include "flags/flagalloc.h"
#include "flags/flagcheck.h"
#include "flags/flagsmenu_ui.h"
#include "model/gedcomindex.h"
#include "model/loadgedcom.h"
#include "support/clirun.h"
#include "support/dialogs.h"
#include "support/fixedpitch.h"
#include "support/openfixture.h"
#include "support/testflags.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>

using namespace qm;
using namespace qmtest;

namespace {

// One dialog's surroundings: a family of three, the settings and their store.
struct bench {
    QTemporaryDir dir;
    std::unique_ptr<settingsstore> store = settingsstore::onfile(dir.filePath(QStringLiteral("s.ini")));
    scriptedprompts prompts;
    settings s = defaultsettings();
    gedcomindex ix;

    bench()
    {
        ix.flags = {{"__C1881", "Census 1881", "1881", 2, "UK"},
                    {"__UNUSED", "Unused", "5 APR 1891", 0, "UK"},
                    {"__C1901", "Census 1901", "31 MAR 1901", 1, "Ireland"},
                    {"__OLD", "Old flag", "", 1, ""}};
        ix.people.resize(3);
        ix.people[0].flagids = {0, 2};
        ix.people[1].flagids = {0};
        ix.people[2].flagids = {3};
    }
    QString stored(int n, const char* value) const
    {
        return store->read(QStringLiteral("Flags/%1").arg(n), QString::fromLatin1(value)).value_or(QString());
    }
    QString flaguse() const { return store->read(QStringLiteral("Flag Use")).value_or(QStringLiteral("(none)")); }
};

} // namespace

class flagfrmtest : public QObject {
    Q_OBJECT

    windowfiles files_;

    settings checking() const
    {
        settings s = clitestsettings(files_.path()); // backups in folder "backups"
        s.flagcheck = true;
        return s;
    }

    // A copy of tests/data/flags/<name>. In outofstep.ged, John lacks the 1881 flag, Mary holds
    // it with no census; Ann and Pat were counted in 1901 in Dublin (UK or Ireland?).
    QString familyfile(const char* name = "outofstep.ged")
    {
        static int n = 0;
        const QString path = files_.filepath(QStringLiteral("family%1.ged").arg(++n));
        writefile(path, databytes(QStringLiteral("flags/") + QLatin1String(name)));
        return path;
    }

    int backupcount() const { return static_cast<int>(backupsin(files_.filepath(QStringLiteral("backups"))).size()); }

private slots:
    void initTestCase() { QVERIFY(files_.valid()); }

    // The list in a fixed-pitch font (also run with a proportional "monospace"); the setting
    // stored on a click only; a row deleted; the definitions written on Escape; an allocation.
    void controlsandsetting()
    {
        bench b;
        b.s.flaguse = true;
        flagfrm d(b.ix, b.s, *b.store, b.prompts, {});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(rows(&d, "flagslst"), (QStringList{"1881           UK             Census 1881",
                                                    "5 APR 1891     UK             Unused",
                                                    "31 MAR 1901    Ireland        Census 1901"}));
        QVERIFY(linesupcolumns(child<QListWidget>(&d, "flagslst")->font()));
        QVERIFY(!child(&d, "delbut")->isEnabled() && child(&d, "flagcheckbut")->isEnabled());

        auto* flagschk = child<QCheckBox>(&d, "flagschk");
        QVERIFY(flagschk->isChecked() && b.flaguse() == QStringLiteral("(none)"));
        QTest::mouseClick(flagschk, Qt::LeftButton);
        QCOMPARE(b.flaguse(), QStringLiteral("0"));
        QTest::mouseClick(child(&d, "helpbut"), Qt::LeftButton);
        QCOMPARE(b.prompts.helpshown, QStringList{"45"});

        // A flag held by two leaves the list, not the table (flagalloc_test).
        clickitem(child<QListWidget>(&d, "flagslst"), QStringLiteral("1881"));
        QVERIFY(child(&d, "delbut")->isEnabled());
        QTest::mouseClick(child(&d, "delbut"), Qt::LeftButton);
        QVERIFY(rows(&d, "flagslst").size() == 2 && b.ix.flags.size() == 4);

        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible() && !b.store->groupexists(QStringLiteral("Flags/3")));
        QCOMPARE(b.stored(1, "Code") + b.stored(2, "Country"), QStringLiteral("__UNUSEDIreland"));

        b.ix.people.clear();
        flagfrm e(b.ix, b.s, *b.store, b.prompts, {});
        QVERIFY(!child(&e, "flagcheckbut")->isEnabled() && answered(b.prompts));

        // With "Flag Use" off an allocation asks: No leaves it, Yes ticks and stores it.
        bench c;
        flagfrm a(c.ix, c.s, *c.store, c.prompts, {});
        a.setcensus(QStringLiteral("Canada"), QStringLiteral("4 APR 1881"));
        QCOMPARE(rows(&a, "flagslst").size(), 3); // no name yet: nothing allocated
        c.prompts.expect(answer::no, flaguseprompt());
        a.setflagname(QStringLiteral("Canada 1881"));
        QCOMPARE(rows(&a, "flagslst").back(), QStringLiteral("4 APR 1881     Canada         Canada 1881"));
        QVERIFY(child<QLineEdit>(&a, "datelab")->text().isEmpty() && !child<QCheckBox>(&a, "flagschk")->isChecked());
        QCOMPARE(c.flaguse(), QStringLiteral("(none)"));

        c.prompts.expect(answer::yes, flaguseprompt());
        a.setflagname(QStringLiteral("Old flag"), 3);
        a.setcensus(QStringLiteral("UK"), QStringLiteral("30 MAR 1851"));
        QVERIFY(c.ix.flags[3].date == "30 MAR 1851" && c.flaguse() == QStringLiteral("1"));

        a.setflagname(QStringLiteral("USA 1900"));
        a.setcensus(QStringLiteral("USA"), QStringLiteral("1900"));
        QVERIFY(answered(c.prompts)); // asked twice only
        a.accept();
        QCOMPARE(c.stored(6, "Name"), QStringLiteral("USA 1900"));
    }

    // The census: the country option from the setting, the dates offered, refused, chosen.
    void choosers()
    {
        bench b;
        flagdatefrm d(b.ix.flags, QStringLiteral("Ireland"), b.prompts);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(rows(&d, "datelst"), flagdates(b.ix.flags, QStringLiteral("Ireland")));
        QVERIFY(child<QRadioButton>(&d, "IrelandOpt")->isChecked() && !child(&d, "datebut")->isEnabled()
                && !child(&d, "Yearbut")->isEnabled());

        QTest::mouseClick(child(&d, "ukopt"), Qt::LeftButton);
        QCOMPARE(rows(&d, "datelst"), flagdates(b.ix.flags, QStringLiteral("UK")));
        clickitem(child<QListWidget>(&d, "datelst"), QStringLiteral("3 APR 1881"));
        b.prompts.expect(answer::ok, QStringLiteral("with UK 3 APR 1881."));
        QTest::mouseClick(child(&d, "datebut"), Qt::LeftButton);
        b.prompts.expect(answer::ok, QStringLiteral("with UK 1881."));
        QTest::mouseClick(child(&d, "Yearbut"), Qt::LeftButton);
        QVERIFY(d.isVisible() && !d.chosen());

        QTest::mouseClick(child(&d, "CanadaOpt"), Qt::LeftButton);
        clickitem(child<QListWidget>(&d, "datelst"), QStringLiteral("4 APR 1881"));
        QTest::mouseClick(child(&d, "datebut"), Qt::LeftButton);
        QVERIFY(!d.isVisible() && d.chosen());
        QCOMPARE(d.chosen()->country + QLatin1Char(' ') + d.chosen()->date, QStringLiteral("Canada 4 APR 1881"));

        // A year: the year of the census day; any other country setting opens on UK.
        flagdatefrm y(b.ix.flags, QStringLiteral("France"), b.prompts);
        y.show();
        QVERIFY(child<QRadioButton>(&y, "ukopt")->isChecked());
        clickitem(child<QListWidget>(&y, "datelst"), QStringLiteral("7 APR 1861"));
        QTest::mouseClick(child(&y, "Yearbut"), Qt::LeftButton);
        QCOMPARE(y.chosen().value().date, QStringLiteral("1861"));
        QTest::mouseClick(child(&y, "helpbut"), Qt::LeftButton);
        QCOMPARE(b.prompts.helpshown, QStringList{"45"});

        // The name: the options follow the list and the box; a refused name keeps the box.
        flagnamefrm m(b.ix.flags, b.prompts);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        const QList<QRadioButton*> opt = m.findChildren<QRadioButton*>(QStringLiteral("optflag"));
        QCOMPARE(rows(&m, "flagslst"), QStringList{"Old flag"});
        auto* ok = child(&m, "okbut");
        QVERIFY(opt.size() == 2 && opt[0]->isChecked() && !ok->isEnabled());

        // Typing chooses a new name; OK only for a name that is not blank.
        auto* text = child<QLineEdit>(&m, "flagnametxt");
        QTest::keyClicks(text, QStringLiteral("  "));
        QVERIFY(opt[1]->isChecked() && !ok->isEnabled());
        QTest::keyClicks(text, QStringLiteral("o.l.d"));
        QVERIFY(ok->isEnabled());
        b.prompts.expect(answer::ok, QStringLiteral("Name is too similar to an existing flag name."));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(m.isVisible() && text->hasFocus());

        clickitem(child<QListWidget>(&m, "flagslst"), QStringLiteral("Old flag"));
        QVERIFY(opt[0]->isChecked() && ok->isEnabled());
        QTest::mouseClick(text, Qt::LeftButton);
        QVERIFY(opt[1]->isChecked());
        // (on the button's indicator: the stretched button reacts only there and on its text)
        QTest::mouseClick(opt[0], Qt::LeftButton, {}, QPoint(6, opt[0]->height() / 2));
        QVERIFY(opt[0]->isChecked() && ok->isEnabled() && child<QListWidget>(&m, "flagslst")->hasFocus());
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(m.chosen() && m.chosen()->name == QStringLiteral("Old flag") && m.chosen()->existing == 3u
                && answered(b.prompts));

        // No unallocated flag: only a new name, given back trimmed on Return.
        b.ix.flags.pop_back();
        flagnamefrm n(b.ix.flags, b.prompts);
        n.show();
        QVERIFY(!n.findChildren<QRadioButton*>(QStringLiteral("optflag"))[0]->isEnabled());
        QTest::keyClicks(child<QLineEdit>(&n, "flagnametxt"), QStringLiteral(" Census 1891 "));
        QTest::keyClick(child<QLineEdit>(&n, "flagnametxt"), Qt::Key_Return);
        QVERIFY(n.result() == QDialog::Accepted && n.chosen() && !n.chosen()->existing);
        QCOMPARE(n.chosen()->name, QStringLiteral("Census 1891"));
    }

    // From the menu through both choosers; the flag check's rewrite closes Census Flags, the file read again.
    void fromthemenu()
    {
        const QString file = files_.sample();
        auto run = files_.opened(file);
        QVERIFY(run);
        const QString name = QStringLiteral("Census 1871");
        bool listed = false, closed = false;
        dialoganswers answers;
        answers.expect(QStringLiteral("flagfrm"), [&](QDialog* d) {
            QTimer::singleShot(0, d, [&, d] {
                QTest::mouseClick(child(d, "Datebut"), Qt::LeftButton);
                QTest::mouseClick(child(d, "flagbut"), Qt::LeftButton);
                listed = rows(d, "flagslst").contains(QStringLiteral("2 APR 1871     UK             ") + name);
                QTest::mouseClick(child(d, "flagcheckbut"), Qt::LeftButton);
                closed = !d->isVisible() && qobject_cast<flagfrm*>(d)->reloadneeded();
            });
        });
        answers.expect(QStringLiteral("flagdatefrm"), [](QDialog* d) {
            QTest::mouseClick(child(d, "ukopt"), Qt::LeftButton);
            clickitem(child<QListWidget>(d, "datelst"), QStringLiteral("2 APR 1871"));
            QTest::mouseClick(child(d, "datebut"), Qt::LeftButton);
        });
        answers.expect(QStringLiteral("flagnamefrm"), [&](QDialog* d) {
            QTest::keyClicks(child<QLineEdit>(d, "flagnametxt"), name);
            QTest::mouseClick(child(d, "okbut"), Qt::LeftButton);
        });
        answers.expect(QStringLiteral("flagcheckfrm"), [](QDialog* d) {
            QVERIFY(child<QListWidget>(d, "addlst")->count() > 0);
            QTest::mouseClick(child(d, "Changebut"), Qt::LeftButton);
        });
        run->prompts.expect(answer::no, flaguseprompt());
        run->prompts.expect(answer::yes, QStringLiteral("Are you sure you want to set/unset flags as suggested?"));
        run->w->findChild<QAction*>(QStringLiteral("flagsmen"))->trigger();
        QVERIFY(answered(answers) && answered(run->prompts) && listed && closed && run->w->watching());
        QCOMPARE(run->store->read(QStringLiteral("Flags/1"), QStringLiteral("Code")).value_or(QString()),
                 QStringLiteral("__CENSUS_1871"));

        // Written, and read again: the index counts the individuals given it.
        const auto given = static_cast<int>(QByteArray::fromStdString(readfile(file)).count("\r\n2 __CENSUS_1871 Census 1871\r\n"));
        const flagtable& flags = run->w->index()->flags;
        const auto held = findentryflag(flags, "2 APR 1871", "UK");
        QVERIFY(given > 0 && held && flags[*held].code == "__CENSUS_1871" && flags[*held].date == "2 APR 1871"
                && flags[*held].count == given);
    }

    // A file in step opens without a word; one out of step: the message, the question
    // for Ann (Ireland, for all of Dublin: Pat is not asked), the rows, the changes.
    void checkafteropening()
    {
        auto r = std::make_unique<session>(files_.ini());
        r->save(checking());
        saveflagdefs(*r->store, testflagdefs());
        r->make();
        r->prompts.expect(answer::no, QStringLiteral("by default"));
        dialoganswers dialogs;
        QVERIFY(r->w->start({QLatin1Char('"') + familyfile("instep.ged") + QLatin1Char('"')}));
        r->w->show();
        QTest::qWait(30);
        QVERIFY(dialogs.seen.isEmpty() && answered(r->prompts));

        const QString file = familyfile();
        const int before = backupcount();
        QStringList countries;
        QString shown;
        dialogs.expect(QStringLiteral("flagcheckcountryfrm"), [&](QDialog* d) {
            for (int i = 0; i < 4; ++i) {
                auto* o = child<QRadioButton>(d, QStringLiteral("countryopt%1").arg(i));
                if (!o->isHidden())
                    countries << o->text() + (o->isChecked() ? QStringLiteral("*") : QString());
            }
            for (const char* name : {"namelab", "idlab", "datelab", "placelab"})
                shown += child<QLabel>(d, name)->text() + QLatin1Char('|');
            press(d, "countryopt1");
            child<QCheckBox>(d, "alwayschk")->setChecked(true);
            press(d, "okbut");
        });
        QStringList added, removed;
        dialogs.expect(QStringLiteral("flagcheckfrm"), [&](QDialog* d) {
            added = rows(d, "addlst");
            removed = rows(d, "removelst");
            press(d, "Changebut");
        });
        r->prompts.expect(answer::no, QStringLiteral("by default"));
        r->prompts.expect(answer::ok, QStringLiteral("out of sync with the census entries"));
        r->prompts.expect(answer::yes, QStringLiteral("Are you sure you want to set/unset flags as suggested?"));
        r->w->openfamilyfile(file);
        QVERIFY(answered(dialogs) && answered(r->prompts));
        QCOMPARE(countries, QStringList({QStringLiteral("UK*"), QStringLiteral("Ireland")}));
        QCOMPARE(shown, QStringLiteral("Byrne, Ann|3|31 MAR 1901|Dublin|"));
        QCOMPARE(added, QStringList({QStringLiteral("'Census 1881' flag to individual Smith, John (ID: 1)"),
                                     QStringLiteral("'Census Ireland 1901' flag to individual Byrne, Ann (ID: 3)"),
                                     QStringLiteral("'Census Ireland 1901' flag to individual Byrne, Pat (ID: 4)")}));
        QCOMPARE(removed, QStringList({QStringLiteral("'Census 1881' flag from individual Smith, Mary (ID: 2)")}));
        QVERIFY(readfile(file).find("2 PLAC Dublin\r\n1 _FLGS\r\n2 __CENSUS_IRELAN Census Ireland 1901\r\n")
                != std::string::npos);
        QCOMPARE(backupcount(), before + 1);
        QVERIFY(r->w->gedcomfile() == file && !flagsoutofstep(*r->w->index()) && r->w->watching());
    }

    // Over the open file alone: a cancel or "Don't make changes" writes nothing; a change by another
    // program while the dialog is open is kept, the file read again. Then the dialog alone.
    void checkoverthefile()
    {
        for (const int run : {0, 1, 2}) {
            const bool cancel = run == 0, outside = run == 2;
            const QString file = familyfile();
            const int before = backupcount();
            const flagtable defs = testflagdefs();
            const openrun open = openon(files_.ini(), file, checking(), &defs);
            QVERIFY(open.read);
            scriptedprompts p;
            dialoganswers dialogs;
            dialogs.expect(QStringLiteral("flagcheckcountryfrm"), [cancel, outside](QDialog* d) {
                child<QCheckBox>(d, "alwayschk")->setChecked(!outside); // else asked for Pat too
                press(d, cancel ? "cancelbut" : "okbut");
            });
            if (outside)
                dialogs.expect(QStringLiteral("flagcheckcountryfrm"), [](QDialog* d) { press(d, "okbut"); });
            if (!cancel)
                dialogs.expect(QStringLiteral("flagcheckfrm"), [&](QDialog* d) {
                    if (outside)
                        QVERIFY(replaceinfile(file, "1 NAME Pat /Byrne/", "1 NAME Patrick /Byrne/"));
                    press(d, outside ? "Changebut" : "closebut");
                });
            p.expect(answer::ok, QStringLiteral("out of sync"));
            if (cancel)
                p.expect(answer::ok, QStringLiteral("Flag check was cancelled. The flags in the file have not been changed."));
            if (outside) {
                p.expect(answer::yes, QStringLiteral("set/unset"));
                p.expect(answer::ok, QDir::toNativeSeparators(file) +
                                         QStringLiteral(" has been modified by another application. Flags will not be "
                                                        "changed as a precaution to ensure there is no data loss. This "
                                                        "form will now close and the file will be reloaded."));
            }
            QCOMPARE(silentflagcheck(*open.file, p, nullptr), outside ? toolend::reload : toolend::unchanged);
            QVERIFY(open.file->watching() && answered(dialogs) && answered(p));
            std::string now = databytes("flags/outofstep.ged");
            if (outside)
                now.replace(now.find("1 NAME Pat"), 10, "1 NAME Patrick");
            QCOMPARE(readfile(file), now);
            QCOMPARE(backupcount(), before);
        }

        // The dialog alone: "Flag Check" stored on a click only, nothing to change, a failed backup.
        auto store = settingsstore::onfile(files_.ini());
        scriptedprompts prompts;
        settings s = checking();
        std::unique_ptr<gedcomindex> empty = loadgedcombytes("0 HEAD\r\n0 TRLR\r\n", testflagdefs());
        {
            flagcheckfrm d(*empty, s, *store, prompts);
            QVERIFY(rows(&d, "addlst").size() == 1 && !child(&d, "Changebut")->isEnabled()); // the nothing row
            QVERIFY(child(&d, "flagschk")->isChecked() && !store->read(QStringLiteral("Flag Check")));
            press(&d, "flagschk");
            QCOMPARE(store->read(QStringLiteral("Flag Check")).value_or(QString()), QStringLiteral("0"));
            press(&d, "helpbut");
            QCOMPARE(prompts.helpshown, QStringList({QStringLiteral("55")}));
        }

        // A backup that cannot be made: the message, the dialog stays, nothing written.
        const QString file = familyfile("missingflag.ged"); // no country to ask
        const loadresult loaded = loadgedcom(file, testflagdefs());
        QVERIFY(loaded.index);
        s.backupfolder = file + QStringLiteral("/backups"); // under a file: cannot be made
        flagcheckfrm d(*loaded.index, s, *store, prompts, nullptr);
        d.show();
        QVERIFY(!d.cancelled() && child(&d, "Changebut")->isEnabled());
        prompts.expect(answer::no, QStringLiteral("set/unset"));
        press(&d, "Changebut");
        prompts.expect(answer::yes, QStringLiteral("set/unset"));
        prompts.expect(answer::ok);
        press(&d, "Changebut");
        QVERIFY(answered(prompts) && d.isVisible() && d.outcome() == toolend::unchanged);
        QCOMPARE(readfile(file), databytes("flags/missingflag.ged"));
    }
};

QTEST_MAIN(flagfrmtest)
#include "flagfrm_test.moc"
