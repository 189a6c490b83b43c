// The Census Date Check dialog from the Tools menu to the changes made; over
// the open file alone, a file changed by another program and a failed rewrite.
#include "tools/datecheckfrm.h"
#include "tools/toolsmenu_ui.h"

#include "platform/clock.h"
#include "writer/saveroad.h"
#include "support/dialogs.h"
#include "support/openfixture.h"

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QtTest>

using namespace qm;
using namespace qmtest;

namespace {

// Replaces whole lines (1-based numbers), each only when it reads `from`.
bool editlines(const QString& path, const std::vector<std::tuple<int, const char*, const char*>>& edits)
{
    // The whole list is checked before anything is written, so a mismatch at any edit returns
    // false and leaves the file untouched. An out-of-range number also counts as a mismatch,
    // because value() gives an empty string instead of failing.
    QStringList lines = filelines(path);
    for (const auto& [n, from, to] : edits) {
        if (lines.value(n - 1) != QLatin1String(from))
            return false;
        lines[n - 1] = QLatin1String(to);
    }
    // The lines are joined again with CRLF separators, which matches the line endings the GEDCOM
    // test files use.
    writefile(path, lines.join(QStringLiteral("\r\n")).toStdString());
    return true;
}

QStringList details(QDialog* d)
{
    // The static_cast assumes the people list's model is a QStringListModel; details() returns its
    // rows as plain strings.
    return static_cast<QStringListModel*>(child<QListView>(d, "peoplelst")->model())->stringList();
}

} // namespace

// Both tests build their family file through family(), and refusedandfailedrewrites does so once
// on each loop pass. The settings for each run come from files.
class datecheckfrmtest : public QObject {
    Q_OBJECT

    windowfiles files;

    // Four dates that are no census day, one another country's; William's 1851 occupation cites his census.
    QString family()
    {
        const QString path = files.sample();
        const bool ok = editlines(path, {{23, "2 DATE 6 JUN 1841", "2 DATE ABT 1841"},
                                         {30, "2 DATE 30 MAR 1851", "2 DATE 1 JUN 1850"},
                                         {37, "2 DATE 7 APR 1861", "2 DATE 7 Apr 1861"},
                                         {115, "2 DATE 30 MAR 1851", "2 DATE ABT 1851"},
                                         {122, "2 DATE 30 MAR 1851", "2 DATE ABT 1851"}});
        // On a mismatch an empty path is returned, and each caller checks for it with QVERIFY
        // before going on.
        return ok ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.valid());
        // A fixed clock keeps time-based output predictable; cleanupTestCase passes a null
        // QDateTime to undo it.
        setclockfortests(QDateTime(QDate(2026, 12, 6), QTime(14, 30, 0)));
    }
    void cleanupTestCase() { setclockfortests(QDateTime()); }

    void listseditsandchanges()
    {
        const QString file = family();
        QVERIFY(!file.isEmpty());
        // s is kept here because its backup folder is checked after the run.
        const settings s = files.runsettings();
        auto run = files.opened(file, &s);
        QVERIFY(run);
        mainfrm& w = *run->w;

        auto dialogs = std::make_unique<dialoganswers>();
        bool done = false;
        // done is set first because a failing QVERIFY only returns from this lambda. Setting it
        // early still ends the QTRY_VERIFY wait, and the failure stays recorded.
        dialogs->expect(QStringLiteral("Datecheckfrm"), [&](QDialog* d) {
            done = true;
            QVERIFY(child<QRadioButton>(d, "countryopt0")->isChecked());
            // The lists as the check makes them (their texts: datecheck_test).
            QCOMPARE(rows(d, "changelst").size(), 3);
            QCOMPARE(rows(d, "countrylst"), QStringList{QStringLiteral("1 JUN 1850 (1 occurence) : USA 1850 Census")});
            QCOMPARE(rows(d, "currentlst").value(0), QStringLiteral("6 JUN 1841 (5 occurences) : UK 1841 Census"));
            auto* changebut = child<QPushButton>(d, "changebut");
            auto* frame = child<QGroupBox>(d, "suggestionframe");
            auto* combo = child<QComboBox>(d, "suggestcombo");
            QVERIFY(changebut->isEnabled() && frame->isHidden());
            child(d, "helpbut")->click();
            // The help button asks the prompts for topic 35 rather than opening help itself.
            QCOMPARE(run->prompts.helpshown, QStringList{QStringLiteral("35")});

            // Another country's date: only "Don't make change" or "Change to:".
            clickitem(d, "countrylst", 0);
            // For another country's date, the frame opens with the combo and the first option
            // disabled, and "Don't make change" already chosen.
            QVERIFY(frame->isVisible() && !combo->isEnabled() && !child<QRadioButton>(d, "suggestopt0")->isEnabled());
            QVERIFY(child<QRadioButton>(d, "suggestopt1")->isChecked());
            QCOMPARE(details(d), QStringList{qs(w.index()->people[0].name) + QStringLiteral(" 43 Hebden Bridge, Yorkshire, England")});
            child(d, "OKbut")->click();
            // OK with "Don't make change" hides the frame, but the row stays in the country list.
            QVERIFY(frame->isHidden() && rows(d, "countrylst").size() == 1);

            clickitem(d, "changelst", 0);
            // A date in the change list opens with the first suggestion chosen. Choosing
            // suggestopt1 instead refuses the change, and the row's text then records the refusal.
            QVERIFY(child<QRadioButton>(d, "suggestopt0")->isChecked());
            child(d, "suggestopt1")->click();
            child(d, "OKbut")->click();
            QCOMPARE(rows(d, "changelst")[0],
                     QStringLiteral("ABT 1841 (1 occurence) : [User has requested Quillmark not to replace this date]"));

            // Change the second to another census: first without choosing one.
            clickitem(d, "changelst", 1);
            child(d, "suggestopt2")->click();
            QVERIFY(combo->isEnabled());
            // OK with "Change to:" and no census chosen only warns. The frame stays open, so a
            // choice can still be made.
            run->prompts.expect(answer::ok, QStringLiteral("You must choose a census date from the 'change to' drop-down list"));
            child(d, "OKbut")->click();
            QVERIFY(frame->isVisible());
            // This choice is what turns 7 Apr 1861 into 14 JAN 1861 in the file.
            combo->setCurrentIndex(combo->findText(QStringLiteral("Canada 1861 Census (14 JAN 1861)")));
            child(d, "OKbut")->click();
            QCOMPARE(rows(d, "changelst")[1],
                     QStringLiteral("7 Apr 1861 (1 occurence) : [Suggest replacing with Canada 1861 Census date 14 JAN 1861]"));

            clickitem(d, "currentlst", 0);
            // Selecting a current census date clears the change list's selection but removes none
            // of its rows.
            QVERIFY(rows(d, "changelst").size() == 3 && child<QListWidget>(d, "changelst")->selectedItems().isEmpty());
            child(d, "peopleopt1")->click();
            QCOMPARE(details(d), QStringList{QStringLiteral("Heptonstall, Yorkshire, England (in 5 census events)")});

            // Answering "no" leaves the dialog open, so the second click, answered "yes", is the
            // one that writes.
            run->prompts.expect(answer::no, QStringLiteral("Are you sure you want to make the changes to dates"));
            changebut->click();
            QVERIFY(d->isVisible());
            run->prompts.expect(answer::yes, QStringLiteral("Are you sure you want to make the changes to dates"));
            changebut->click();
        });
        w.menuBar()->findChild<QAction*>(QStringLiteral("datecheckmen"))->trigger();
        QTRY_VERIFY(done);
        QVERIFY(dialogs->unexpected == 0 && run->prompts.unexpected() == 0);
        dialogs.reset();
        // A single backup is required, made before the file was rewritten.
        QCOMPARE(backupsin(s.backupfolder).size(), 1);

        // Refused; another country's; changed to Canada's; agreed, and the occupation.
        const QStringList lines = filelines(file);
        QCOMPARE((QStringList{lines[22], lines[29], lines[36], lines[114], lines[121]}),
                 (QStringList{"2 DATE ABT 1841", "2 DATE 1 JUN 1850", "2 DATE 14 JAN 1861", "2 DATE 30 MAR 1851",
                              "2 DATE 30 MAR 1851"}));
        // The file was read again: the index holds the new dates.
        QCOMPARE(qs(w.index()->people[2].census[1].date), QStringLiteral("30 MAR 1851"));
        QVERIFY(w.watching());
    }

    // Over the open file alone. Changed outside meanwhile: nothing written, the file
    // to be read again. A failed rewrite: its message, the file kept, the program to end.
    void refusedandfailedrewrites()
    {
        // The first pass changes the file outside the dialog; the second makes the rewrite fail.
        for (const bool outside : {true, false}) {
            const QString file = family();
            QVERIFY(!file.isEmpty());
            const settings s = files.runsettings();
            // Only the file is opened, with no main window, and censusdatecheck is called with its
            // own scripted prompts.
            const openrun open = openon(files.ini(), file, s);
            QVERIFY(open.read);
            scriptedprompts p;
            std::string expected;

            dialoganswers dialogs;
            dialogs.expect(QStringLiteral("Datecheckfrm"), [&](QDialog* d) {
                if (outside)
                    QVERIFY(replaceinfile(file, "2 DATE ABT 1841", "2 DATE ABT 1842"));
                else
                    setinputfaultfortests(true);
                // expected is read after the outside edit, so the check at the end proves the tool
                // wrote nothing over it.
                expected = readfile(file);
                p.expect(answer::yes, QStringLiteral("Are you sure"));
                p.expect(answer::ok, outside ? QDir::toNativeSeparators(file) + QStringLiteral(
                                                   " has been modified by another application. Dates will not be "
                                                   "changed as a precaution to ensure there is no data loss. This "
                                                   "form will now close and the file will be reloaded.")
                                             : QStringLiteral("An error occurred"));
                child<QPushButton>(d, "changebut")->click();
            });
            const toolend end = censusdatecheck(*open.file, p, nullptr);
            // The fault is cleared before any check that could return early, so it cannot leak
            // into the next pass.
            setinputfaultfortests(false);
            QCOMPARE(end, outside ? toolend::reload : toolend::fatal);
            QVERIFY(answered(dialogs) && p.unexpected() == 0);
            QVERIFY(open.file->watching());
            // An empty backup folder is required only when the outside change is found.
            if (outside)
                QVERIFY(backupsin(s.backupfolder).isEmpty());
            QVERIFY(readfile(file) == expected);
        }
    }
};

QTEST_MAIN(datecheckfrmtest)
#include "datecheckfrm_test.moc"
