// The help window offscreen (topics, navigation, search, help under a modal
// dialog) and, through the main window, the Help menu, F1, About and "Make a
// Donation...". The milestone after a save: saveentryfrm_test.
#include "app/helpfrm.h"
#include "support/dialogs.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>

using namespace qm;
using namespace qmtest;

namespace {

QString pagetext(helpfrm& h)
{
    return h.findChild<QTextBrowser*>(QStringLiteral("helptxt"))->toPlainText();
}

void trigger(mainfrm& w, const char* name)
{
    QAction* a = w.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(a, name);
    a->trigger();
}

} // namespace

class helpfrm_test : public QObject {
    Q_OBJECT

private:
    windowfiles files_;

private slots:
    void initTestCase() { QVERIFY(files_.valid()); }

    void navigationandsearch()
    {
        helpfrm h;
        h.showtopic(17);
        QVERIFY(!child(&h, "backbut")->isEnabled());
        h.showtopic(55);
        QVERIFY(!pagetext(h).isEmpty());
        for (const auto& [name, page] : {std::pair{"backbut", "main-window.html"}, {"forwardbut", "flag-check.html"},
                                         {"indexbut", "index.html"}, {"homebut", "main-window.html"}}) {
            press(&h, name);
            QCOMPARE(h.currentpage(), QString::fromLatin1(page));
        }
        h.show();
        h.activateWindow();
        QTRY_VERIFY(h.isActiveWindow());
        QTest::keyClick(&h, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(h.currentpage(), QStringLiteral("index.html"));
        QTest::keyClick(&h, Qt::Key_Escape);
        QVERIFY(!h.isVisible());
        auto* browser = h.findChild<QTextBrowser*>(QStringLiteral("helptxt"));
        browser->setSource(QUrl(QStringLiteral("options.html#titletemplate")));
        QCOMPARE(h.currentpage(), QStringLiteral("options.html"));

        // Search lists the pages found and opens the one chosen.
        h.show();
        press(&h, "searchbut");
        QCOMPARE(h.currentpage(), QStringLiteral("search.html"));
        auto* box = h.findChild<QLineEdit*>(QStringLiteral("searchtxt"));
        QTest::keyClicks(box, QStringLiteral("Flag"));
        QTest::keyClick(box, Qt::Key_Return);
        auto* results = h.findChild<QListWidget*>(QStringLiteral("resultlst"));
        QVERIFY(results->count() >= 3);
        const QStringList top = {results->item(0)->data(Qt::UserRole).toString(),
                                 results->item(1)->data(Qt::UserRole).toString()};
        QVERIFY(top.contains(QStringLiteral("census-flags.html")) && top.contains(QStringLiteral("flag-check.html")));
        results->setCurrentRow(1);
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(1)).center());
        QCOMPARE(h.currentpage(), results->item(1)->data(Qt::UserRole).toString());
        // The page opens at the first word found.
        QCOMPARE(browser->textCursor().selectedText().toLower(), QStringLiteral("flag"));

        h.search(QStringLiteral("zebrafish"));
        QVERIFY(results->count() == 0 && child<QLabel>(&h, "resultlab")->text().startsWith(QLatin1String("No page")));
    }

    // The Help menu and F1 reach the prompts with their topics. The help window
    // opened from a modal dialog belongs to it (so that it can be used while the
    // dialog waits) and goes back to its home, still open, when the dialog
    // closes. About and Donate open their windows.
    void helpthroughthemainwindow()
    {
        auto run = files_.opened(files_.sample());
        QVERIFY(run);
        mainfrm& w = *run->w;
        trigger(w, "helpcreatingentrymen");
        trigger(w, "HelpIndexmen");
        trigger(w, "HelpSearchmen");
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(run->prompts.helpshown, (QStringList{QStringLiteral("12"), QStringLiteral("Index"),
                                                      QStringLiteral("Search"), QStringLiteral("17")}));

        helpfrm* h = helpfrm::open(&w, 17, QString());
        QCOMPARE(h->parentWidget(), &w);
        QCOMPARE(helpfrm::open(&w, 20, QString()), h); // one window, reused

        // F1 in a dialog presses its Help button.
        QDialog d(&w);
        d.setModal(true);
        auto* help = new QPushButton(QStringLiteral("&Help"), &d);
        auto* box = new QLineEdit(&d);
        int pressed = 0;
        connect(help, &QPushButton::clicked, [&] { ++pressed; });
        d.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &d);
        QTest::keyClick(box, Qt::Key_F1);
        QVERIFY(pressed == 1 && run->prompts.helpshown.size() == 4);
        helpfrm::open(&w, 20, QString());
        QCOMPARE(h->parentWidget(), &d);
        d.hide();
        QVERIFY(h->parentWidget() == &w && h->isVisible());
        QCOMPARE(h->currentpage(), QStringLiteral("options.html"));

        dialoganswers answers;
        QString caption;
        answers.expect(QStringLiteral("aboutfrm"), [&](QDialog* d) {
            caption = d->windowTitle();
            press(d, "cmdOK");
        });
        answers.expect(QStringLiteral("donatefrm"), [&](QDialog* d) {
            caption += QLatin1Char('|') + d->windowTitle();
            press(d, "donatebut");
            press(d, "regularbut");
            press(d, "closebut");
        });
        trigger(w, "aboutmen");
        trigger(w, "donatemen");
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(caption, QStringLiteral("About Quillmark %1.%2.%3|Would you like to make a donation?")
                              .arg(QM_VERSION_MAJOR)
                              .arg(QM_VERSION_MINOR)
                              .arg(QM_VERSION_PATCH));
        QCOMPARE(run->prompts.opened, (QStringList{QStringLiteral("https://quillmark.org/donate"),
                                                   QStringLiteral("https://quillmark.org/donate/regular")}));
    }
};

QTEST_MAIN(helpfrm_test)
#include "helpfrm_test.moc"
