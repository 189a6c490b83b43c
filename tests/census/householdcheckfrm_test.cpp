// The household check's dialog: on its own, and end to end through the main
// window ("Go back" returns to the row, "Save anyway" saves).
#include "census/householdcheckfrm.h"

#include "support/dialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace qm;
using namespace qmtest;

// Covers the household check dialog on its own and through the main window, where Go back keeps
// the household unsaved and Save anyway writes it.
class householdcheckfrm_test : public QObject {
    Q_OBJECT

private:
    // Supplies the sample file and opens it in a main window for the end-to-end slot.
    windowfiles files_;

private slots:
    // Runs before the slots, so a missing fixture fails once at the start.
    void initTestCase() { QVERIFY(files_.valid()); }

    // The findings as a screen reader hears them; the buttons, the keys; none, no dialog.
    void findingsandbuttons()
    {
        // Findings carry zero-based rows; the list shows them one-based, so row 3 appears as "4".
        const std::vector<householdfinding> found = {
            {0, findingkind::age, findingseverity::warning, "Smith, John (ID: 1) is entered as aged 54, but ..."},
            {3, findingkind::unrelated, findingseverity::information, "Pratt, Lodger (ID: 6) is not related ..."},
        };
        // answers invokes the callback when the dialog with that object name opens. If it never
        // ran, -99 is returned so the comparison fails.
        const auto run = [&](const std::function<void(QDialog*)>& act) {
            dialoganswers answers;
            answers.expect(QStringLiteral("householdcheckfrm"), act);
            const std::optional<int> back = householdcheckfrm::ask(found, nullptr);
            return answered(answers) ? back : std::optional<int>(-99);
        };
        // Save anyway returns an empty optional, meaning nothing to go back to.
        QCOMPARE(run([](QDialog* d) { child(d, "savebut")->click(); }), std::optional<int>());
        QCOMPARE(run([&](QDialog* d) {
                     auto* list = child<QTreeWidget>(d, "findingslst");
                     QCOMPARE(list->accessibleName(), QStringLiteral("Findings"));
                     QCOMPARE(list->topLevelItemCount(), 2);
                     // Column 0 is the row number, 1 the severity word (Warning or Note) and 2 the
                     // message.
                     QCOMPARE((QStringList{list->topLevelItem(0)->text(1), list->topLevelItem(0)->text(2),
                                           list->topLevelItem(1)->text(0), list->topLevelItem(1)->text(1)}),
                              (QStringList{"Warning", found[0].message, "4", "Note"}));
                     QVERIFY(child<QPushButton>(d, "backbut")->isDefault());
                     // Down makes the second finding current, so Go back returns its row, 3.
                     QTest::keyClick(list, Qt::Key_Down);
                     child(d, "backbut")->click();
                 }),
                 std::optional<int>(3));
        // Escape returns the first finding's row, 0, not the empty answer of Save anyway.
        QCOMPARE(run([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }), std::optional<int>(0));
        // With no findings, no dialog opens and nothing needs answering.
        QCOMPARE(householdcheckfrm::ask({}, nullptr), std::optional<int>());
    }

    // William Ashworth (born MAR 1856) typed as 52 in the 1881 census.
    void endtoend()
    {
        const QString file = files_.sample();
        // The file's bytes before adding, used to prove that Go back wrote nothing.
        const std::string before = readfile(file);
        settings s = defaultsettings();
        // Both settings are switched off on this copy of the defaults, which is passed to the
        // opened window.
        s.requestimage = false;
        s.birthdate = false;
        auto run = files_.opened(file, &s);
        QVERIFY(run);
        mainfrm& w = *run->w;
        chooseyear(w, QStringLiteral("1881"));
        w.panel()->locationtxt->setText(QStringLiteral("Hebden Bridge, Yorkshire, England"));
        w.panel()->referencetxt->setText(QStringLiteral("RG11/4426/52"));
        // William (id 11) was born MAR 1856 and so was about 25 in April 1881, which makes the
        // typed 52 an age finding on row 1.
        typehousehold(w, {{11, "52"}, {27, "23"}, {28, "2"}});
        w.panel()->texttxt->setPlainText(QStringLiteral("William Ashworth Head"));
        w.panel()->texttxt->setFocus();

        {
            dialoganswers answers;
            QString shown;
            answers.expect(QStringLiteral("householdcheckfrm"), [&](QDialog* d) {
                auto* list = d->findChild<QTreeWidget*>(QStringLiteral("findingslst"));
                shown = list->topLevelItem(0)->text(0) + u' ' + list->topLevelItem(0)->text(2);
                child(d, "backbut")->click();
            });
            w.findChild<QPushButton*>(QStringLiteral("addbut"))->click();
            QVERIFY2(shown.startsWith(QStringLiteral("1 Ashworth, William (ID: 11) is entered as aged 52")),
                     qPrintable(shown));
            // After Go back the file is unchanged and all three rows are still chosen.
            QVERIFY(answered(answers) && readfile(file) == before && w.household().selectioncount == 3);
            // Focus returns to the age box of the first visible row, where the finding is.
            QCOMPARE(w.focusWidget(), rowcontrols<QLineEdit>(w, "agetxt")[0]);
        }
        {
            dialoganswers answers;
            answers.expect(QStringLiteral("householdcheckfrm"), [](QDialog* d) { child(d, "savebut")->click(); });
            w.findChild<QPushButton*>(QStringLiteral("addbut"))->click();
            // Save anyway writes the typed age as given, with CRLF line endings.
            QVERIFY(readfile(file).find("2 AGE 52y\r\n") != std::string::npos);
            // Saving clears the household rows.
            QVERIFY(answered(answers) && w.household().selectioncount == 0);
        }
        // No other question was raised during the whole run.
        QCOMPARE(run->prompts.unexpected(), 0);
    }
};

QTEST_MAIN(householdcheckfrm_test)
#include "householdcheckfrm_test.moc"
