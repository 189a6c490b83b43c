// The options dialog on the offscreen platform: at first start, when the paths
// fail their checks, from "Options..." and on its own. What Save checks and
// writes: settings_test; here what the controls pass to it and what comes of it.
#include "settings/optionsfrm.h"

#include "app/mainfrm.h"
#include "census/censustable.h"
#include "census/entrypanel_ui.h"
#include "support/clirun.h"
#include "support/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace qm;
using namespace qmtest;

namespace {

// Paths are compared as the dialog shows them, with native separators, so the checks hold on
// Windows as well as elsewhere.
const auto native = &QDir::toNativeSeparators;

// Runs `open`, then `body` in the options dialog it opens; false when none or another opened.
bool inoptions(const std::function<bool()>& open, const std::function<void(optionsfrm&)>& body)
{
    // The answers wait for a dialog named "optionsfrm" and run the handler when it opens; any
    // other dialog that opens is counted in `unexpected`.
    dialoganswers answers;
    // Set only inside the handler, so a call to `open` that succeeds without ever showing the
    // dialog still gives false.
    bool shown = false;
    answers.expect(QStringLiteral("optionsfrm"), [&](QDialog* d) {
        shown = true;
        body(*static_cast<optionsfrm*>(d));
        // When `body` neither saved nor closed the dialog, it is still visible; rejecting it ends
        // the dialog so the code that opened it can go on.
        if (d->isVisible())
            d->reject();
    });
    // `open()` runs first in this `&&` chain, so `shown` and `unexpected` are read only after the
    // dialog has come and gone.
    return open() && shown && answers.unexpected == 0;
}

} // namespace

class optionsfrm_test : public QObject {
    Q_OBJECT

private:
    // Shared by every slot: the ini file, the sample file and the folders that the paths point
    // into.
    windowfiles files_;

    // A start with `s` stored (or none), `atstart` told, `body` run in the options dialog it opens.
    std::unique_ptr<session> started(const settings* s, const std::function<void(optionsfrm&, session&)>& body,
                                     const QString& atstart = {})
    {
        const QString ini = files_.ini();
        // With `s` null nothing is written, so the start finds no stored settings and opens the
        // dialog before the file.
        if (s)
            writeclisettings(ini, *s);
        auto r = std::make_unique<session>(ini, false);
        r->make();
        // The prompt containing "by default" is answered No at every start made here.
        r->prompts.expect(answer::no, QStringLiteral("by default"));
        // A message expected at start, before the dialog opens, such as the missing backup
        // folder's.
        if (!atstart.isEmpty())
            r->prompts.expect(answer::ok, atstart);
        // The sample path goes in double quotes as one start argument.
        const bool ok = inoptions([&] { return r->w->start({QLatin1Char('"') + files_.sample() + QLatin1Char('"')}); },
                                  [&](optionsfrm& f) { body(f, *r); });
        // Null when the dialog did not open or another dialog did, so a caller's `QVERIFY(s)`
        // fails.
        return ok ? std::move(r) : nullptr;
    }

    settings withpaths()
    {
        // The defaults, with a log file and an existing backup folder inside the test files, so
        // that Save's path checks pass.
        settings s = defaultsettings();
        s.logpath = native(files_.filepath(QStringLiteral("censuslog.txt")));
        // Created first, because Save refuses a backup folder that is not there (see `atstart`).
        QDir().mkpath(files_.filepath(QStringLiteral("start")));
        s.backupfolder = native(files_.filepath(QStringLiteral("start")));
        return s;
    }

private slots:
    void initTestCase()
    {
        // Test mode keeps the `QStandardPaths` locations apart from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(files_.valid());
    }

    // Incomplete settings: the dialog opens before the file is read, left only by Save. A backup
    // folder gone: the message, then the dialog until a folder is chosen (one not there refused).
    void atstart()
    {
        auto s = started(nullptr, [&](optionsfrm& f, session& run) {
            // At first start Cancel is off and the first tab shows.
            QVERIFY(!f.Cancelbut->isEnabled() && f.SSTab1->currentIndex() == 0);
            QCOMPARE(f.findChild<QGroupBox*>(QStringLiteral("idonlyfra"))->title(),
                     QStringLiteral("Individual Record ID"));
            // Escape and close both leave the dialog up; only Save ends it.
            QTest::keyClick(&f, Qt::Key_Escape);
            QVERIFY(f.isVisible());
            f.close();
            QVERIFY(f.isVisible() && !run.w->index()); // the file is not read yet
            f.occagechk->click();
            f.savebut->click();
            QVERIFY(!f.isVisible());
        });
        // After Save, first start is cleared and the ticked box is both in use and stored as "1".
        QVERIFY(s && s->prompts.unexpected() == 0 && !s->w->firststart() && s->w->currentsettings().occage);
        QCOMPARE(s->read("Occ Age"), QStringLiteral("1"));
        // The sample is read only after the dialog closes, giving its 40 people.
        QCOMPARE(s->w->index()->people.size(), size_t(40));

        settings bad = withpaths();
        // A folder that is never created, so the start shows "does not exist." before the dialog
        // opens.
        bad.backupfolder = files_.filepath(QStringLiteral("gone"));
        const QString start = files_.filepath(QStringLiteral("start"));
        s = started(&bad, [&](optionsfrm& f, session& run) {
            f.occagechk->click();
            run.prompts.expect(answer::ok, QStringLiteral("does not exist. "));
            f.savebut->click();
            // The refused Save keeps the dialog open, and the folder box is read-only, so only the
            // chooser can change it.
            QVERIFY(f.isVisible() && f.folderpathtxt->isReadOnly());
            // First choice: a folder not there, refused with its message and leaving the box as it
            // was.
            run.prompts.expectfile(files_.filepath(QStringLiteral("nothere")));
            run.prompts.expect(answer::ok,
                               QStringLiteral("You are not able to select that location for the backup folder."));
            f.folderpathbut->click();
            // Second choice: the start folder with a trailing slash; it is shown with the slash,
            // and stored without it as `native(start)`, as the last check shows.
            run.prompts.expectfile(start + QLatin1Char('/'));
            f.folderpathbut->click();
            QCOMPARE(f.folderpathtxt->text(), native(start + QLatin1Char('/')));
            f.savebut->click();
            QVERIFY(!f.isVisible());
        }, QStringLiteral("does not exist. "));
        QVERIFY(s && s->prompts.unexpected() == 0 && !s->w->firststart());
        QCOMPARE(s->read("Backup Folder") + u'|' + s->read("Occ Age"), native(start) + QStringLiteral("|1"));
    }

    // From "Options...": no reload and a declined method change keep the entry; method and country reload.
    void methodchange()
    {
        const settings paths = withpaths();
        auto s = files_.opened(files_.sample(), &paths);
        QVERIFY(s);
        mainfrm& w = *s->w;
        // Person 11 is selected in the 1881 list, giving a selection of one that only a reload
        // clears.
        chooseyear(w, QStringLiteral("1881"));
        clickid(w, peoplelist(w), 11);
        // `invokeMethod` returns true when the trigger ran, which is the result `inoptions` needs
        // from `open`.
        const auto menu = [&] { return QMetaObject::invokeMethod(w.findChild<QAction*>("optionsmen"), "trigger"); };

        // Boxes that need no reload: the selection stays, and the changed values are both in use
        // and stored.
        QVERIFY(inoptions(menu, [&](optionsfrm& f) {
            f.occagechk->click();
            QVERIFY(f.householdcheckchk->isChecked());
            f.householdcheckchk->click();
            f.keeplogchk->click();
            f.savebut->click();
            QVERIFY(!f.isVisible());
        }));
        QVERIFY(w.currentsettings().occage && !w.currentsettings().householdcheck && w.household().selectioncount == 1);
        QCOMPARE(s->read("Household Check"), QStringLiteral("0"));
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("viewlogmen"))->isEnabled()); // "View Log" follows "Keep Log"

        QVERIFY(inoptions(menu, [&](optionsfrm& f) {
            // Tab 1 holds the entry method and the country.
            f.SSTab1->setCurrentIndex(1);
            QVERIFY(f.methodopt[0]->isChecked());
            f.methodopt[1]->click();
            f.images2chk->click();
            QVERIFY(f.image2eventchk->isEnabled());
            // Answering No to the method question keeps the dialog open, with the old method and
            // the selection left as they were.
            s->prompts.expect(answer::no, methodchangequestion());
            f.savebut->click();
            QVERIFY(f.isVisible() && w.currentsettings().fullentry && w.household().selectioncount == 1);
            QVERIFY(f.autorefchk->isEnabled()); // the UK's only
            f.usaopt->click();
            f.keeplogchk->click();
            QVERIFY(!f.autorefchk->isEnabled());
            // The country changes too, yet only the method question is asked; Yes saves both and
            // reloads.
            s->prompts.expect(answer::yes, methodchangequestion());
            f.savebut->click();
            QVERIFY(!f.isVisible());
        }));
        // The reload clears the selection and sets the panel to mode 1.
        QVERIFY(s->prompts.unexpected() == 0 && w.household().selectioncount == 0 && w.panel()->mode == 1);
        QVERIFY(!w.currentsettings().fullentry && w.currentsettings().country == QStringLiteral("USA"));
        QVERIFY(!child<QAction>(&w, "attachbut")->isEnabled() && child<QAction>(&w, "viewlogmen")->isEnabled());
        // The year list is filled again, for the USA.
        QCOMPARE(w.panel()->yearcom->itemText(0), fillyears(QStringLiteral("USA")).front());
    }

    // On its own: Donate, captions, every control named, a size fitting 1366 x 768; "Default
    // Settings", Cancel; the title's example and placeholders; Help; the separator and the log.
    void onitsown()
    {
        // Built directly, with no main window: prompts, a store on the ini file, the given
        // settings, and a counter for the donate callback.
        scriptedprompts prompts;
        auto store = settingsstore::onfile(files_.ini());
        settings custom = withpaths();
        // Certainty 2 shows as the second assessment button: choice = 3 − certainty = 1.
        custom.certainty = 2;
        // With the title "{YEAR}", the example label reads "1851".
        custom.title = QStringLiteral("{YEAR}");
        custom.opt1entrydate = false;
        int donations = 0;
        optionsfrm f(prompts, *store, custom, [&] { ++donations; });
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.donatebut->click();
        // Clicking the wrapped label ticks its box, as clicking the box itself would.
        QTest::mouseClick(f.findChild<QLabel*>(QStringLiteral("IDonlychklab")), Qt::LeftButton); // a wrapped caption
        QVERIFY(donations == 1 && f.IDonlychk->isChecked());

        everycontrolnamed(&f);
        // The largest minimum size over every tab must fit within the bounds checked below.
        QSize need = f.minimumSizeHint();
        for (int i = 0; i < f.SSTab1->count(); ++i) {
            f.SSTab1->setCurrentIndex(i);
            need = need.expandedTo(f.minimumSizeHint());
        }
        QVERIFY2(need.width() <= 1366 - 16 && need.height() <= 768 - 60,
                 qPrintable(QStringLiteral("%1 x %2").arg(need.width()).arg(need.height())));

        QVERIFY(f.Cancelbut->isEnabled() && f.assessmentopt[1]->isChecked());
        // The boxes that follow others: method 1 without the entry date, then method 2.
        QVERIFY(!f.entrydatetodaychk->isEnabled() && f.image2eventchk->isEnabled());
        f.methodopt[1]->click();
        QVERIFY(f.entrydatetodaychk->isEnabled() && !f.image2eventchk->isEnabled());
        f.methodopt[0]->click();
        f.opt1entrydatechk->click();
        QVERIFY(f.entrydatetodaychk->isEnabled());
        QCOMPARE(f.titleoutputlab->text(), QStringLiteral("1851"));
        // "Default Settings" restores certainty −1, which is no record, and the default title.
        f.defaultbut->click();
        QVERIFY(f.Norecordopt->isChecked() && f.titletxt->text() == defaulttitletemplate());

        // A placeholder goes in at the cursor, in place of the selection.
        f.SSTab1->setCurrentIndex(2);
        // Two spaces, with the cursor at 7, between them.
        f.titletxt->setText(QStringLiteral("Census  at"));
        f.titletxt->setCursorPosition(7);
        f.titlerefcom->setFocus();
        // Down picks the first placeholder, which is inserted at the cursor: "Census {YEAR} at".
        QTest::keyClick(f.titlerefcom, Qt::Key_Down); // {YEAR}
        QCOMPARE(f.titletxt->text(), QStringLiteral("Census {YEAR} at"));
        // The combo goes back to no choice and focus returns to the title box, ready for the next
        // pick.
        QVERIFY(f.titlerefcom->currentIndex() == -1 && f.focusWidget() == f.titletxt);
        QCOMPARE(f.titleoutputlab->text(), QStringLiteral("Census 1851 at"));
        // Selects "at" (positions 14 and 15), which the next pick replaces.
        f.titletxt->setSelection(14, 2);
        QTest::keyClick(f.titlerefcom, Qt::Key_Down);
        QCOMPARE(f.titletxt->text(), QStringLiteral("Census {YEAR} {YEAR}"));
        f.defaulttitlebut->click();
        QCOMPARE(f.titletxt->text(), defaulttitletemplate());

        // The button and F1 each show help topic "20".
        f.Command1->click();
        QTest::keyClick(&f, Qt::Key_F1);
        QCOMPARE(prompts.helpshown, (QStringList{QStringLiteral("20"), QStringLiteral("20")}));
        f.Cancelbut->click();
        // Cancel writes nothing (Certainty is absent from the store) and shows no message.
        QVERIFY(!f.isVisible() && !store->read(QStringLiteral("Certainty")) && prompts.history().empty());

        // An empty separator: its tab, box and message; the log path follows "Keep Log" and the chooser.
        settings paths = withpaths();
        paths.keeplog = false;
        // No donate callback is passed for this dialog.
        optionsfrm g(prompts, *store, paths, {});
        g.show();
        QVERIFY(!g.separatortxt->isEnabled());
        g.SSTab1->setCurrentIndex(1);
        // Ticking the box enables the separator text, focuses it and selects its default "-".
        g.separatorchk->click();
        QVERIFY(g.separatortxt->isEnabled() && g.focusWidget() == g.separatortxt);
        QCOMPARE(g.separatortxt->selectedText(), QStringLiteral("-"));
        g.separatortxt->clear();
        // Save is pressed from another tab, so the check below shows that the refusal brings back
        // the separator's tab and focus.
        g.SSTab1->setCurrentIndex(4);
        g.savebut->setFocus();
        prompts.expect(answer::ok, QStringLiteral("You must enter a character to act as a separator"));
        g.savebut->click();
        QVERIFY(g.isVisible() && g.SSTab1->currentWidget()->isAncestorOf(g.separatortxt));
        QCOMPARE(g.focusWidget(), g.separatortxt);
        QTest::keyClicks(g.separatortxt, QStringLiteral("|"));

        // `before` is kept to show that a cancelled choice leaves the path unchanged.
        const QString before = g.pathtxt->text(), mylog = native(files_.filepath(QStringLiteral("mylog.txt")));
        QVERIFY(!g.pathtxt->isEnabled() && !g.pathbut->isEnabled());
        g.keeplogchk->click();
        QVERIFY(g.pathtxt->isEnabled() && g.pathbut->isEnabled());
        // A GEDCOM file is refused with its message.
        prompts.expectfile(files_.filepath(QStringLiteral("family.GED")));
        prompts.expect(answer::ok, gedcomlogmessage());
        g.pathbut->click();
        // `nullopt`: the chooser is cancelled.
        prompts.expectfile(std::nullopt);
        g.pathbut->click();
        QCOMPARE(g.pathtxt->text(), before);
        // A name without an extension gets ".txt": "mylog" becomes "mylog.txt".
        prompts.expectfile(files_.filepath(QStringLiteral("mylog")));
        g.pathbut->click();
        QCOMPARE(g.pathtxt->text(), mylog);
        // Save stores the chosen log path and the typed "|".
        g.savebut->click();
        QVERIFY(!g.isVisible() && prompts.unexpected() == 0);
        QCOMPARE(store->read(QStringLiteral("Log Path")).value_or(QString()), mylog);
        QCOMPARE(store->read(QStringLiteral("Alternate Separator Character")).value_or(QString()), QStringLiteral("|"));
    }
};

QTEST_MAIN(optionsfrm_test)
#include "optionsfrm_test.moc"
