// The log viewer through the View menu: "View Log..." shows the settings' log (line ends and
// trailing spaces as read) page by page, Start, a log gone meanwhile; "Clear Log File" asks
// and empties it. (Where a page ends, how lines are read, clearing's other cases: logpages_test.)
#include "log/logfrm.h"

#include "support/dialogs.h"
#include "support/fixedpitch.h"
#include "support/screenreader.h"

#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace qm;
using namespace qmtest;

class logfrm_test : public QObject {
    Q_OBJECT

    windowfiles files_;

private slots:
    void initTestCase() { QVERIFY(files_.valid()); }

    // Also run where the fixed-pitch font is a proportional "monospace".
    void pages()
    {
        const settings s = files_.runsettings();
        writefile(s.logpath, "=====\r\nCensus entry added: now   \r\n");
        auto run = files_.opened(files_.sample(), &s);
        QVERIFY(run);
        const auto trigger = [&](const char* name) {
            run->w->menuBar()->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        };
        dialoganswers dialogs;
        QString shown;
        dialogs.expect(QStringLiteral("logfrm"), [&](QDialog* d) {
            shown = child<QPlainTextEdit>(d, "logtxt")->toPlainText();
            d->accept();
        });
        trigger("viewlogmen");
        QCOMPARE(shown, QStringLiteral("=====\nCensus entry added: now\n"));

        // Two pages of lines of 100 characters: 651 lines on page 1, the last
        // line end opening an empty block; the viewer closes when the log has gone.
        std::string text;
        for (int i = 0; i < 700; ++i)
            text += std::string(98, 'x') + "\r\n";
        writefile(s.logpath, text);
        dialogs.expect(QStringLiteral("logfrm"), [&](QDialog* v) {
            auto* lines = child<QPlainTextEdit>(v, "logtxt");
            auto* next = child(v, "nextpagebut");
            auto* page = child<QLabel>(v, "pagelab");
            QVERIFY(linesupcolumns(lines->font()));
            const QRect area = v->screen()->availableGeometry();
            QVERIFY(v->width() > area.width() / 2 && v->width() <= area.width());
            QVERIFY(page->text() == QStringLiteral("1") && next->isEnabled());
            QCOMPARE(lines->document()->blockCount(), 651 + 1);
            QTest::mouseClick(next, Qt::LeftButton);
            QVERIFY(page->text() == QStringLiteral("2") && accessiblename(page) == QStringLiteral("2"));
            QVERIFY(lines->document()->blockCount() == 49 + 1 && !next->isEnabled());
            QTest::mouseClick(child(v, "startbut"), Qt::LeftButton);
            QVERIFY(page->text() == QStringLiteral("1") && next->isEnabled());
            QCOMPARE(lines->document()->blockCount(), 651 + 1);
            QFile::remove(s.logpath);
            run->prompts.expect(answer::ok, QStringLiteral("Error opening the log file"));
            QTest::mouseClick(child(v, "startbut"), Qt::LeftButton);
            QVERIFY(!v->isVisible());
        });
        trigger("viewlogmen");

        writefile(s.logpath, "entry\r\n");
        run->prompts.expect(answer::yes, QStringLiteral("Are you sure you want to clear the log file?"));
        run->prompts.expect(answer::ok, QStringLiteral("The log file has been cleared"));
        trigger("clearlogmen");
        QCOMPARE(QFileInfo(s.logpath).size(), 0);

        QFile::remove(s.logpath);
        run->prompts.expect(answer::ok, QStringLiteral("Error opening the log file"));
        trigger("viewlogmen");
        QVERIFY(dialogs.seen.size() == 2 && answered(dialogs) && answered(run->prompts));
    }
};

QTEST_MAIN(logfrm_test)
#include "logfrm_test.moc"
