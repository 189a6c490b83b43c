// Saving a census entry from the main window, offscreen: the form typed and
// saved with each recording method, a file changed by another program while
// the entry was typed, the save's checks in their order, birth details, the
// milestone, Auto Text, the source text editor and the divider.
#include "app/mainfrm.h"
#include "census/entrypanel_ui.h"
#include "platform/clock.h"
#include "support/goldenfiles.h"
#include "support/dialogs.h"
#include "writer/saveroad.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QToolButton>

#include <cmath>

using namespace qm;
using namespace qmtest;

namespace {

// The sample's John Ashworth (I28) made to have no birth event.
bool withoutjohnsbirth(const QString& file)
{
    return replaceinfile(file, "1 NAME John /Ashworth/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 1879\r\n2 PLAC Hebden Bridge, "
                               "Yorkshire, England\r\n",
                         "1 NAME John /Ashworth/\r\n1 SEX M\r\n");
}

// Clicks Save expecting exactly this message, answered with a.
void savewith(session& run, answer a, const QString& message)
{
    run.prompts.expect(a, message);
    press(run.w.get(), "addbut");
    QCOMPARE(run.prompts.unexpected(), 0);
    QCOMPARE(run.prompts.history().back().m.text, message);
}

const QString hebdenbridge = QStringLiteral("Hebden Bridge, Yorkshire, England");

} // namespace

class saveentryfrm_test : public QObject {
    Q_OBJECT

private:
    windowfiles files_;

    // Settings of one run: no Census Images dialog or household check (imagesfrm_test, householdcheckfrm_test).
    settings testsettings()
    {
        settings s = files_.runsettings();
        s.requestimage = false;
        s.householdcheck = false;
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files_.valid());
        setclockfortests(QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9)));
    }
    void cleanupTestCase() { setclockfortests(QDateTime()); }

    // Method 1: the 1881 household of William Ashworth with a new source, typed.
    // Agnes renamed by another program before Save: nothing is written, the file
    // is read again, the entry saved at the second try. Count was 9: the milestone.
    void fullentry()
    {
        const QString file = files_.sample();
        settings s = testsettings();
        s.count = 9;
        auto run = files_.opened(file, &s);
        QVERIFY(run);
        mainfrm& w = *run->w;
        entrypanel* p = w.panel();
        QCOMPARE(p->objectName() + u'|' + p->sourceidlab->text(), QStringLiteral("entrypanel0|12"));

        chooseyear(w, QStringLiteral("1881"));
        QCOMPARE(QApplication::focusWidget(), p->locationtxt);
        // Place completion offers the known place as its letters are typed.
        QTest::keyClicks(p->locationtxt, QStringLiteral("Hebden Bridge"));
        QCOMPARE(p->locationtxt->text(), hebdenbridge);
        QCOMPARE(p->locationtxt->selectedText(), QStringLiteral(", Yorkshire, England"));
        QTest::keyClick(p->locationtxt, Qt::Key_End);
        QTest::keyClicks(p->addresstxt, QStringLiteral("27 Hangingroyd Lane"));
        QTest::keyClicks(p->referencetxt, QStringLiteral("RG11/4426/52"));
        QTest::keyClicks(p->othertxt, QStringLiteral("William Ashworth"));
        const QString title = QStringLiteral("Census 1881 Hebden Bridge, Yorkshire, England RG11/4426/52 (William Ashworth)");
        QCOMPARE(p->titletxt->text(), title);

        clickid(w, peoplelist(w), 11);
        typerow(w, 0, QStringLiteral("28"), QString(), QStringLiteral("Fustian Cutter"));
        for (const auto& [row, id, age, unit] : {std::tuple{1, 27, "26", ""}, {2, 28, "2", ""}, {3, 29, "1", "M"}}) {
            clickid(w, familylist(w), id);
            typerow(w, row, QString::fromLatin1(age), QString::fromLatin1(unit));
        }
        p->texttxt->setFocus();
        typetext(p->texttxt, QStringLiteral("William Ashworth\tHead\nAgnes Ashworth\tWife"));
        QCOMPARE(QApplication::focusWidget(), p->texttxt);
        p->notetxt->setPlainText(QStringLiteral("Enumerator's district 5"));

        QVERIFY(replaceinfile(file, QStringLiteral("1 NAME Agnes /Schröder/").toUtf8(), "1 NAME Agnes /Schroeder/"));
        const std::string before = readfile(file);
        savewith(*run, answer::ok, QDir::toNativeSeparators(file)
                                       + QStringLiteral(" has been modified by another application and will be reloaded."));
        QVERIFY(readfile(file) == before && backupsin(s.backupfolder).isEmpty());
        QCOMPARE(run->read("Count"), QStringLiteral("9"));
        QCOMPARE(shownnames(w), (QStringList{QStringLiteral("Ashworth, William"), QStringLiteral("Schroeder, Agnes"),
                                             QStringLiteral("Ashworth, John"), QStringLiteral("Ashworth, Frederick")}));
        QCOMPARE(p->titletxt->text() + u'|' + p->texttxt->toPlainText(),
                 title + QStringLiteral("|William Ashworth\tHead\nAgnes Ashworth\tWife"));
        QVERIFY(w.watching());

        dialoganswers dialogs;
        QString milestone;
        dialogs.expect(QStringLiteral("donatefrm"), [&](QDialog* d) {
            milestone = d->windowTitle() + QLatin1Char('|') + d->findChild<QLabel*>(QStringLiteral("mainlab"))->text();
            press(d, "closebut");
        });
        press(&w, "addbut");
        QVERIFY(run->prompts.unexpected() == 0 && dialogs.unexpected == 0);
        QCOMPARE(run->prompts.history().size(), size_t(2)); // the default-file question, the outside change
        QCOMPARE(milestone, QStringLiteral("Milestone|For your information you have now used Quillmark to create at "
                                           "least 10 census entries."));

        // Each field typed reaches the rewrite: the sample as written.
        const auto written = matchesgolden(QStringLiteral("app/fullentry_sample.ged"), readfile(file));
        QVERIFY2(written, written.message());
        // The log names the source and each individual as read again (its layout: the log's own tests).
        const QStringList log = filelines(s.logpath);
        for (const QString& line : {QStringLiteral("Source created: ") + title + QStringLiteral(" (ID: 12)"),
                                    QStringLiteral("Name: Schroeder, Agnes (27) : created census event"),
                                    QStringLiteral("Name: Ashworth, William (11) : created census event and occupation "
                                                   "attribute (Fustian Cutter)")})
            QVERIFY2(log.contains(line), qPrintable(line));

        // The form is cleared for the next entry (place, text, the next source number) and the file read again.
        QCOMPARE((QStringList{p->locationtxt->text(), p->texttxt->toPlainText(), p->sourceidlab->text(),
                              run->read("Count")}),
                 (QStringList{"", "", "13", "10"}));
        QVERIFY(w.household().selectioncount == 0 && p->yearcom->currentIndex() == -1 && w.watching());
        QCOMPARE(w.focusWidget(), p->yearcom); // the window's, once the milestone has closed
        QCOMPARE(backupsin(s.backupfolder).size(), 1);
    }

    // Method 2: the entry cites an existing census source. Where within it
    // and the source are asked for first; choosing the source names its
    // number and chooses the year of its title. Count 1 is no milestone.
    void existingsource()
    {
        const QString file = files_.sample();
        settings s = testsettings();
        s.fullentry = false;
        auto run = files_.opened(file, &s);
        QVERIFY(run);
        mainfrm& w = *run->w;
        entrypanel* p = w.panel();
        QCOMPARE(p->objectName() + u'|' + p->sourceidlab->text(), QStringLiteral("entrypanel1|"));
        chooseyear(w, QStringLiteral("1901"));
        typehousehold(w, {{11, "28"}, {27, "26", "Weaver"}});
        p->texttxt->setPlainText(QStringLiteral("William Ashworth\tHead\nAgnes Ashworth\tWife"));
        p->locationtxt->setText(QStringLiteral("Leeds"));
        p->wherewithinsourcetxt->setText(QStringLiteral("ab  "));
        savewith(*run, answer::ok, QStringLiteral("You must enter the text for the 'Where within Source' entry"));
        QCOMPARE(QApplication::focusWidget(), p->wherewithinsourcetxt);
        p->wherewithinsourcetxt->setText(QStringLiteral(" RG11/4426/88 p 23 "));
        savewith(*run, answer::ok, QStringLiteral("You must select a source from the drop-down list"));
        QVERIFY(backupsin(s.backupfolder).isEmpty());

        const int item = p->sourcecom->findText(QStringLiteral("Census 1881 Hebden Bridge RG11/4426/88 (John Ashworth)"));
        QVERIFY(item >= 0);
        p->sourcecom->setCurrentIndex(item);
        QCOMPARE((QStringList{p->sourceidlab->text(), p->yearcom->currentText(), p->fixeddatetxt->text()}),
                 (QStringList{"7", "1881", "3 APR 1881"}));
        QCOMPARE(QApplication::focusWidget(), p->locationtxt);
        p->locationtxt->setText(hebdenbridge);
        p->addresstxt->setText(QStringLiteral("27 Hangingroyd Lane"));
        dialoganswers dialogs;
        w.findChild<QAction*>(QStringLiteral("savemen"))->trigger();
        QVERIFY(run->prompts.unexpected() == 0 && dialogs.seen.isEmpty());

        const QStringList log = filelines(s.logpath);
        QVERIFY(log.contains(QStringLiteral("Source referred to: Census 1881 Hebden Bridge RG11/4426/88 (John Ashworth) (ID: 7)")));
        QVERIFY(log.contains(QStringLiteral("Where within source: RG11/4426/88 p 23")));
        QCOMPARE(run->read("Count"), QStringLiteral("1"));
        QVERIFY(w.household().selectioncount == 0 && p->sourceidlab->text().isEmpty()
                && p->sourcecom->currentIndex() == -1);
    }

    // The save's checks in turn (message and focus), nothing written; then a failed
    // rewrite: the file as it was and the program ends. John (I28) has no birth
    // event, but with "Birthdate" off he is not asked about.
    void checksintheirorderthenafailedrewrite()
    {
        const QString file = files_.sample();
        QVERIFY(withoutjohnsbirth(file));
        const std::string bytes = readfile(file);
        settings s = testsettings();
        s.birthdate = false;
        auto run = files_.opened(file, &s);
        QVERIFY(run);
        mainfrm& w = *run->w;
        entrypanel* p = w.panel();
        const QString invaliddate = QStringLiteral("Invalid date - reselect the year from the list box above to reset to "
                                                   "original value");
        const struct {
            std::function<void()> before;
            QString message;
            QWidget* focus;
            answer reply = answer::ok;
        } steps[] = {
            {[] {}, QStringLiteral("The census entry must refer to at least 1 person!"), nullptr},
            {[&] { chooseyear(w, QStringLiteral("1881")), clickid(w, peoplelist(w), 28); },
             QStringLiteral("You must first enter an age for this individual"), nullptr},
            {[&] { typerow(w, 0, QStringLiteral("2")); }, QStringLiteral("Location must be specified"), p->locationtxt},
            {[&] {
                 p->locationtxt->setText(QStringLiteral("  Leeds "));
                 p->titletxt->setText(QStringLiteral(" Census 1881 ")); // 11 characters once trimmed
             },
             QStringLiteral("You must provide a full title for the entry"), p->titletxt},
            {[&] { p->titletxt->setText(QStringLiteral("Census 1881L")), p->yearcom->setCurrentIndex(-1); },
             QStringLiteral("You must select a census year from the list"), nullptr},
            {[&] { chooseyear(w, QStringLiteral("1881")), p->fixeddatetxt->setText(QStringLiteral("31 FEB 1881")); },
             invaliddate, p->fixeddatetxt},
            {[&] { p->fixeddatetxt->setText(QString()); }, invaliddate, p->fixeddatetxt}, // no date is no date either
            {[&] {
                 // A date typed is checked and written the GEDCOM way on leaving the box.
                 p->fixeddatetxt->setFocus();
                 QTest::keyClicks(p->fixeddatetxt, QStringLiteral("4 apr 1881"));
                 p->addresstxt->setFocus();
                 QCOMPARE(p->fixeddatetxt->text(), QStringLiteral("04 APR 1881"));
                 p->texttxt->setPlainText(QStringLiteral(" ab "));
             },
             QStringLiteral("The Source Text hasn't been filled in. Are you sure you want to save this census record "
                            "without entering this information?"),
             nullptr, answer::no},
        };
        for (const auto& step : steps) {
            step.before();
            savewith(*run, step.reply, step.message);
            if (step.focus)
                QCOMPARE(QApplication::focusWidget(), step.focus);
        }
        const message& last = run->prompts.history().back().m;
        QVERIFY(last.title == QStringLiteral("Save census") && last.defaultanswer == answer::no && last.kind == icon::question);
        QVERIFY(readfile(file) == bytes && backupsin(s.backupfolder).isEmpty() && run->read("Count").isEmpty());
        QCOMPARE(w.household().selectioncount, 1); // the form is as it was typed
        QCOMPARE(p->locationtxt->text(), QStringLiteral("  Leeds "));
        QVERIFY(w.watching());

        dialoganswers dialogs;
        setinputfaultfortests(true);
        run->prompts.expect(answer::yes, QStringLiteral("The Source Text hasn't been filled in."));
        run->prompts.expect(answer::ok, QStringLiteral("program will close"));
        press(&w, "addbut");
        setinputfaultfortests(false);
        QVERIFY(run->prompts.unexpected() == 0 && run->prompts.history().back().m.kind == icon::critical);
        QVERIFY(!w.isVisible() && dialogs.seen.isEmpty());
        QVERIFY(readfile(file) == bytes && run->read("Count").isEmpty());
    }

    // Auto Text for a head, his wife, two children, his mother and his sister
    // in the 1891 census with the condition column; birth details; the editors
    // of the source text and note, and the divider between them.
    void autotextandtexteditors()
    {
        const QString file = files_.sample();
        QVERIFY(withoutjohnsbirth(file));
        settings s = testsettings();
        s.marriagecondition = true;
        s.occscholar = false;
        auto run = files_.opened(file, &s);
        QVERIFY(run);
        mainfrm& w = *run->w;
        entrypanel* p = w.panel();
        QPushButton* autotext = child<QPushButton>(&w, "Autosourcebut");
        QVERIFY(!autotext->isEnabled());
        chooseyear(w, QStringLiteral("1891"));
        typehousehold(w, {{3, "60", "Dyer's Labourer"}, {9, "58"}, {15, "24", "Fustian Cutter"}, {16, "20"}, {2, "79"}, {4, "57"}});
        QVERIFY(autotext->isEnabled());
        p->texttxt->setPlainText(QStringLiteral("replaced"));
        autotext->click();
        // The rows and the condition setting reach the text (its columns: the Auto Text tests).
        const QStringList lines = p->texttxt->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 8);
        QCOMPARE((QStringList{lines[0], lines[1], lines[5], lines[6]}),
                 (QStringList{"Name\tRelated\tCond\tAge\tOccupation\tBirth Place",
                              "John Ashworth\tHead\tM\t60\tDyer's Labourer\tHeptonstall, Yorkshire, England",
                              "Hannah Ashworth\tMother\tW\t79\t\tWadsworth, Yorkshire, England",
                              "Mary Ashworth\tSis\tS\t57\t\tHeptonstall, Yorkshire, England"}));

        // The census date is checked first.
        p->fixeddatetxt->setText(QStringLiteral("5 APRIL"));
        run->prompts.expect(answer::ok, QStringLiteral("You have not selected a valid date for the census - reselect "
                                                       "the year from the list box above to reset to original value"));
        autotext->click();
        QCOMPARE(QApplication::focusWidget(), p->fixeddatetxt);
        p->fixeddatetxt->setText(QString());
        run->prompts.expect(answer::ok, QStringLiteral("Before using the Auto-text function, you must first choose a "
                                                       "date for the census"));
        autotext->click();
        run->prompts.expect(answer::yes, QStringLiteral("Are you sure you want to clear all of the data"));
        w.findChild<QAction*>(QStringLiteral("clearallmen"))->trigger();

        // Birth details asked by Auto Text and Save for one without a birth event;
        // "Do Not Create" asks again next time, "Create" writes the calculated event.
        chooseyear(w, QStringLiteral("1881"));
        p->locationtxt->setText(hebdenbridge);
        typehousehold(w, {{11, "28"}, {28, "2"}});

        dialoganswers dialogs;
        QString name, dob;
        dialogs.expect(QStringLiteral("birthfrm"), [&](QDialog* d) {
            name = d->findChild<QLabel*>(QStringLiteral("namelab"))->text();
            dob = d->findChild<QLabel*>(QStringLiteral("doblab"))->text();
            press(d, "cancelbut");
        });
        autotext->click();
        QCOMPARE(dialogs.seen, QStringList{QStringLiteral("birthfrm")});
        QCOMPARE(name + u'|' + dob, QStringLiteral("Ashworth, John|1879"));
        QVERIFY(p->texttxt->toPlainText().contains(QStringLiteral("John Ashworth\tSon\tUnm\t2\t\t\n")));

        // Asked again; the place typed is completed from the known places.
        dialogs.expect(QStringLiteral("birthfrm"), [&](QDialog* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("birthplacetxt")), QStringLiteral("Hebd"));
            press(d, "okbut");
        });
        autotext->click();
        QCOMPARE(dialogs.seen.size(), 2);
        const QString born = QStringLiteral("John Ashworth\tSon\tUnm\t2\t\t") + hebdenbridge + QLatin1Char('\n');
        QVERIFY(p->texttxt->toPlainText().contains(born));

        // Deleting the row and choosing the individual again keeps the details.
        rowcontrols<QToolButton>(w, "deleterowbut")[1]->click();
        clickid(w, familylist(w), 28);
        typerow(w, 1, QStringLiteral("2"));
        press(&w, "addbut");
        QCOMPARE(dialogs.seen.size(), 2); // not asked a third time
        QVERIFY(dialogs.unexpected == 0 && run->prompts.unexpected() == 0);

        QVERIFY(filelines(s.logpath).contains(QStringLiteral("Name: Ashworth, John (28) : created census event and birth "
                                                            "event (1879 (cal) Hebden Bridge, Yorkshire, England)")));
        // Read again, the individual has the birth event and is not asked about.
        QVERIFY(!w.index()->people[27].birthedited && w.index()->people[27].hasbirthdate);

        // The large editor for the source text and note, Tab in the source text,
        // and the divider between the two boxes.
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        p->texttxt->setFocus();
        QTest::keyClicks(p->texttxt, QStringLiteral("Name"));
        QTest::keyClick(p->texttxt, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p->texttxt);
        QTest::keyClick(p->texttxt, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != p->texttxt);
        QCOMPARE(p->texttxt->toPlainText(), QStringLiteral("Name\t"));

        // OK takes the text typed in the editor; Cancel leaves the box as it was.
        dialogs.expect(QStringLiteral("sourcetextfrm"), [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Source Text"));
            auto* box = d->findChild<QPlainTextEdit*>(QStringLiteral("sourcetxt"));
            QCOMPARE(box->toPlainText(), QStringLiteral("Name\t"));
            box->moveCursor(QTextCursor::End);
            typetext(box, QStringLiteral("Age\nJohn Smith\t45"));
            press(d, "okbut");
        });
        p->fulltextbut->click();
        QCOMPARE(p->texttxt->toPlainText(), QStringLiteral("Name\tAge\nJohn Smith\t45"));
        p->notetxt->setPlainText(QStringLiteral("Page torn"));
        dialogs.expect(QStringLiteral("sourcetextfrm"), [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Source Note"));
            auto* box = d->findChild<QPlainTextEdit*>(QStringLiteral("sourcetxt"));
            QCOMPARE(box->toPlainText(), QStringLiteral("Page torn"));
            box->setPlainText(QStringLiteral("changed"));
            press(d, "cancelbut");
        });
        p->notetextbut->click();
        QCOMPARE(p->notetxt->toPlainText(), QStringLiteral("Page torn"));
        QVERIFY(dialogs.seen.size() == 4 && dialogs.unexpected == 0);

        // The note box starts closed ("Divider Percent" never stored).
        QSplitter* divider = p->dividerpic;
        QVERIFY(divider->sizes().value(1) == 0 && p->divider() == 1.0);
        QCOMPARE(divider->handle(1)->toolTip(), QStringLiteral("Drag up or down to reveal/resize the Source Note box"));
        // Dragged up it opens; not above a fifth of the height.
        QSplitterHandle* handle = divider->handle(1);
        const auto drag = [&](int dy) {
            const QPoint from = handle->rect().center();
            QTest::mousePress(handle, Qt::LeftButton, {}, from);
            QTest::mouseMove(handle, from + QPoint(0, dy));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, dy));
        };
        const int total = divider->sizes().value(0) + divider->sizes().value(1);
        drag(-total / 2);
        QVERIFY2(p->divider() > 0.4 && p->divider() < 0.6, qPrintable(QString::number(p->divider())));
        QVERIFY(p->notetxt->isVisible());
        drag(-total);
        QVERIFY2(p->divider() >= 0.2 && p->divider() < 0.45, qPrintable(QString::number(p->divider())));
        // Within 3 % of the bottom the note box closes.
        drag(static_cast<int>(total * (0.985 - p->divider())));
        QVERIFY(divider->sizes().value(1) == 0 && p->divider() == 1.0);

        drag(-total / 3);
        const double share = p->divider();
        QVERIFY(share < 0.97);
        w.close();
        QCOMPARE(run->read("Divider Percent").toDouble(), std::round(share * 1e4) / 1e4);
    }
};

QTEST_MAIN(saveentryfrm_test)
#include "saveentryfrm_test.moc"
