/*
 * Drives the birth-details dialog through Qt Test. Each case builds a birthfrm from a chosen
 * household row, a census entry date, a ranked list of places and a scriptedprompts object, then
 * reads its labels, buttons and questions, and at the end the details it produced. Each slot makes
 * its own scriptedprompts, so expected questions and the history of questions asked stay within
 * one test. Widgets are found by object name, so renaming one in the form breaks these tests
 * rather than the dialog.
 */
#include "census/birthfrm.h"

#include "platform/scriptedprompts.h"
#include "support/censusentries.h"
#include "support/screenreader.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace qm;

namespace {

// The unit defaults to years ('Y') and the occupation to empty, so most cases vary only the age.
selectionrec row(const char* age, char16_t unit = u'Y', const char* occupation = "")
{
    // 12 is the id the dialog shows in idlab and "Smith, John" is the name in namelab; the 3 is
    // passed through unchanged.
    return qmtest::chosen(12, 3, "Smith, John", age, occupation, unit);
}

// The counts rank the places. Typing "war" matches both Warwick (5) and Warrington (3), and the
// offer is Warwick, the higher count.
const std::vector<placerec> places = {{"Leeds, Yorkshire", 4}, {"Warrington, Lancashire", 3}, {"Warwick, Warwickshire", 5}};

template <class T = QLabel>
T* child(const QWidget& w, const char* name)
{
    // findChild searches all descendants by objectName and casts to T, so the name must be unique
    // within the dialog.
    return w.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

class birthfrmtest : public QObject {
    Q_OBJECT

private slots:
    // The three units' captions as read aloud, the buttons, the occupation ("X": none), no date.
    void captionsandbuttons()
    {
        // No answers are scripted, so every dialog built in this slot is expected to open without
        // asking anything.
        scriptedprompts asker;
        // Each case pairs an entry date and an age with the birth date the dialog derives. 1851
        // minus 45 years gives 1806, 3 months back from APR 1861 gives JAN 1861, and 10 days back
        // from 2 APR 1871 gives 23 MAR 1871.
        const struct {
            const char* entrydate;
            const char* age;
            char16_t unit;
            const char* agelab;
            const char* doblab;
        } cases[] = {{"30 MAR 1851", "45", u'Y', "45", "1806"},
                     {"7 APR 1861", "3", u'M', "3 months", "JAN 1861"},
                     {"2 APR 1871", "10", u'D', "10 days", "23 MAR 1871"}};
        for (const auto& c : cases) {
            // A fresh dialog for each case, so no label text carries over from the previous unit.
            birthfrm d(row(c.age, c.unit), QLatin1String(c.entrydate), places, asker);
            QCOMPARE(d.windowTitle(), QStringLiteral("Birth Details"));
            QCOMPARE((QStringList{child(d, "namelab")->text(), child(d, "idlab")->text(), child(d, "agelab")->text(),
                                  child(d, "doblab")->text()}),
                     (QStringList{"Smith, John", "12", c.agelab, c.doblab}));
            QVERIFY(child<QPushButton>(d, "okbut")->isEnabled());
            // Each label's accessible name must track its visible text, so a screen reader reads
            // the same caption.
            for (const char* name : {"namelab", "idlab", "agelab", "doblab"})
                QCOMPARE(qmtest::accessiblename(child(d, name)), child(d, name)->text());
        }

        birthfrm d(row("40", u'Y', "Ag Lab"), QStringLiteral("30 MAR 1851"), places, asker);
        // Shown so that the isVisible checks on the occupation labels mean something. A widget
        // that was never shown is never visible.
        d.show();
        QCOMPARE((QStringList{child<QPushButton>(d, "okbut")->text(), child<QPushButton>(d, "cancelbut")->text(),
                              child(d, "occlab")->text(), qmtest::accessiblename(child(d, "occlab")),
                              child(d, "occtitlelab")->text()}),
                 (QStringList{"Create Birth Event", "Do Not Create Birth Event", "Ag Lab", "Ag Lab", "Occupation:"}));
        QVERIFY(child(d, "occlab")->isVisible() && child(d, "occtitlelab")->isVisible());
        // The spy must be connected before the click, or the emitted signal is not counted.
        QSignalSpy help(&d, &birthfrm::helprequested);
        QTest::mouseClick(child<QPushButton>(d, "helpbut"), Qt::LeftButton);
        // Help only emits the signal: no details are produced and the dialog is not closed.
        QVERIFY(help.count() == 1 && !d.details());

        // An empty entry date leaves nothing to derive a birth date from, and that case keeps OK
        // disabled.
        birthfrm x(row("40", u'Y', "X"), QString(), places, asker);
        x.show();
        QVERIFY(!child(x, "occlab")->isVisible() && !child(x, "occtitlelab")->isVisible());
        QVERIFY(!child<QPushButton>(x, "okbut")->isEnabled());
    }

    // An empty place: Cancel goes back to the box, OK creates the event without one.
    void emptyplace()
    {
        scriptedprompts asker;
        // Expectations are consumed in order. The first empty-place question is answered Cancel,
        // the second OK.
        asker.expect(answer::cancel, QStringLiteral("You have not entered a birth place."));
        asker.expect(answer::ok, QStringLiteral("You have not entered a birth place."));
        birthfrm d(row("45"), QStringLiteral("30 MAR 1851"), places, asker);
        d.show();
        // Waiting for activation lets the later hasFocus check see real keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* place = child<QLineEdit>(d, "birthplacetxt");
        // Two spaces count as no place, and after Cancel the box is left empty with focus back in
        // it.
        QTest::keyClicks(place, QStringLiteral("  "));
        QTest::mouseClick(child<QPushButton>(d, "okbut"), Qt::LeftButton);
        QVERIFY(d.isVisible() && !d.details() && place->hasFocus() && place->text().isEmpty());
        const message& m = asker.history().at(0).m;
        QCOMPARE(m.text, QStringLiteral("You have not entered a birth place. Please click OK if you are sure you "
                                        "don't want to record a place of birth."));
        QCOMPARE(m.title, QStringLiteral("Quillmark"));
        QVERIFY(m.choice == buttons::okcancel && m.kind == icon::question && m.defaultanswer == answer::cancel);

        QTest::mouseClick(child<QPushButton>(d, "okbut"), Qt::LeftButton);
        // unexpected() counts questions beyond the two scripted, so any extra question fails here.
        QVERIFY(asker.unexpected() == 0 && d.result() == QDialog::Accepted);
        // The event is still created, with the derived 1806 and an empty place.
        QCOMPARE((QStringList{d.details()->birthdate, d.details()->birthplace}), (QStringList{"1806", ""}));
    }

    void typethroughcompletion()
    {
        scriptedprompts asker;
        birthfrm d(row("45"), QStringLiteral("30 MAR 1851"), places, asker);
        d.show();
        auto* place = child<QLineEdit>(d, "birthplacetxt");
        // Checks both the whole text and the selected offer after the keys, since completion shows
        // up as selected trailing text.
        const auto typed = [&](const QString& keys, const char* text, const char* selected) {
            QTest::keyClicks(place, keys);
            QCOMPARE(place->text(), QString::fromLatin1(text));
            QCOMPARE(place->selectedText(), QString::fromLatin1(selected));
        };
        // "war" completes to the most used match, Warwick, and the untyped rest "wick,
        // Warwickshire" is selected.
        typed(QStringLiteral("war"), "Warwick, Warwickshire", "wick, Warwickshire");
        // The next letter of the offer is swallowed: the offer stays.
        QSignalSpy edited(place, &QLineEdit::textEdited);
        // Typing letters that equal the next offered characters moves the selection start forward
        // instead of editing. That is why textEdited never fires.
        typed(QStringLiteral("wi"), "Warwick, Warwickshire", "ck, Warwickshire");
        QCOMPARE(edited.count(), 0);
        // Backspace takes the rest away and offers nothing new.
        QTest::keyClick(place, Qt::Key_Backspace);
        // The first Backspace removes only the selected offer.
        QCOMPARE(place->text(), QStringLiteral("Warwi"));
        QTest::keyClick(place, Qt::Key_Backspace);
        QTest::keyClick(place, Qt::Key_Backspace);
        // A different letter replaces the rest, and a new offer is looked up.
        typed(QStringLiteral("r"), "Warrington, Lancashire", "ington, Lancashire");
        // No place starts with "Warrx", so nothing is offered and nothing is selected.
        typed(QStringLiteral("x"), "Warrx", "");
        // Delete, like Backspace, leaves only the typed text.
        place->clear();
        QTest::keyClicks(place, QStringLiteral("war"));
        // Delete removes the selected offer the same way Backspace does.
        QTest::keyClick(place, Qt::Key_Delete);
        QCOMPARE(place->text(), QStringLiteral("War"));
        // A letter of another case is typed over, in the place's own spelling.
        place->clear();
        typed(QStringLiteral("le"), "Leeds, Yorkshire", "eds, Yorkshire");
        // "E" differs in case from the offered "e", so it is typed over and the place keeps its
        // own spelling.
        typed(QStringLiteral("E"), "Leeds, Yorkshire", "ds, Yorkshire");
        place->clear();
        // Typing a whole name in lower case ends with the stored spelling and nothing left to
        // select.
        typed(QStringLiteral("leeds, yorkshire"), "Leeds, Yorkshire", "");
        // A place typed is given back trimmed, unasked, and Enter creates the event.
        typed(QStringLiteral(" "), "Leeds, Yorkshire ", "");
        QTest::keyClick(place, Qt::Key_Return);
        // A non-empty place asks no question.
        QVERIFY(d.result() == QDialog::Accepted && asker.history().empty());
        selectionrec r = row("45");
        // applyto copies the details onto a row and marks it birthedited. The place arrives
        // trimmed to "Leeds, Yorkshire".
        d.details()->applyto(r);
        QVERIFY(r.birthedited);
        QCOMPARE((QStringList{r.birthdate, r.birthplace}), (QStringList{"1806", "Leeds, Yorkshire"}));
    }
};

QTEST_MAIN(birthfrmtest)
#include "birthfrm_test.moc"
