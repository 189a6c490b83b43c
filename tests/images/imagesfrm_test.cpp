// The image windows on the offscreen platform: the preview and chooser, new images, saving an
// entry with images in both methods; Attach Images to Existing Sources alone and from the Tools
// menu. The logic: imagechoices_test, sourcedates_test and the rewrite's golden files.
#include "images/attachimagesfrm.h"
#include "images/currentimagesfrm.h"
#include "images/imagechoices.h"
#include "images/imagepreview_ui.h"
#include "images/imagesfrm.h"
#include "images/imageviewfrm.h"
#include "images/newimagefrm.h"
#include "model/filechanged.h"
#include "model/loadgedcom.h"
#include "platform/clock.h"
#include "support/dialogs.h"
#include "support/screenreader.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace qm;
using namespace qmtest;

namespace {

// The source the attach tests pick; the checks read its links at index 4 of `sources`.
const QString s5 = QStringLiteral("Census 1871 Hebden Bridge RG10/4387/62 (John Ashworth)");

// `source` is a position in ix.sources; the ids are copied into a vector so they compare with a
// braced list.
std::vector<int32_t> linked(const gedcomindex& ix, size_t source)
{
    return {ix.sources[source].objectids.begin(), ix.sources[source].objectids.end()};
}

} // namespace

// A Qt Test object whose private slots each run one scenario. `files_` supplies copies of the
// sample file, settings and scratch paths.
class imagesfrmtest : public QObject {
    Q_OBJECT

    windowfiles files_;

    // Draws a solid picture of w by h and saves it as PNG. It returns an empty string when saving
    // fails, which callers can check with isEmpty.
    QString png(const QString& name, int w = 24, int h = 16)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = files_.filepath(name);
        return picture.save(path, "PNG") ? path : QString();
    }

    // Loads with an empty flag table and returns only the index, which the callers check for null.
    static std::unique_ptr<gedcomindex> load(const QString& path) { return loadgedcom(path, flagtable()).index; }

    settings runsettings()
    {
        settings s = files_.runsettings();
        s.householdcheck = false; // tested on its own (householdcheckfrm_test)
        return s;
    }

    // Answers Add a new image...: `file` with title option `option` (`own` typed for 2).
    static dialoganswers::action addnew(scriptedprompts& p, const QString& file, int option, const QString& own = QString(),
                                        bool rename = false)
    {
        // `p` is captured by reference, so the prompts object must outlive the dialog; the rest is
        // copied. The file is queued before choosefilebut is pressed so the picker returns it. The
        // own title is typed only for option 2, and the rename box is set either way so a
        // remembered value cannot carry over.
        return [&p, file, option, own, rename](QDialog* d) {
            p.expectfile(file);
            press(d, "choosefilebut");
            child(d, QStringLiteral("titleopt%1").arg(option))->click();
            if (option == 2)
                QTest::keyClicks(child<QLineEdit>(d, "titletxt2"), own);
            child<QCheckBox>(d, "renamechk")->setChecked(rename);
            press(d, "addbut");
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files_.valid());
        // A fixed clock keeps the dates written into records and logs the same on every run.
        setclockfortests(QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9)));
    }
    void cleanupTestCase() { setclockfortests(QDateTime()); }

    // A picture drawn to fit at the top-left opens full size on a click; other files: messages.
    void previewandchooser()
    {
        scriptedprompts p;
        imagepreview v(p, QSize(200, 200));
        v.show();
        // A 40 by 20 picture in a 200 by 200 box scales by 5 to 200 by 100. A 300 by 600 picture
        // scales by a third to 100 by 200. Both sit at the top-left corner.
        QCOMPARE(v.showfile(png(QStringLiteral("wide.png"), 40, 20)), imagepreview::outcome::shown);
        QCOMPARE(picturebox::fitted(QSize(40, 20), QSize(200, 200)), QRect(0, 0, 200, 100));
        QCOMPARE(picturebox::fitted(QSize(300, 600), QSize(200, 200)), QRect(0, 0, 100, 200));
        dialoganswers answers;
        QSize viewed;
        // The answer records the size of the picture shown full size and then accepts;
        // QTRY_COMPARE waits until the click has opened that dialog.
        answers.expect(QStringLiteral("imageviewfrm"), [&](QDialog* d) {
            viewed = child<picturebox>(d, "mainpic")->picture().size();
            d->accept();
        });
        QTest::mouseClick(v.box(), Qt::LeftButton);
        QTRY_COMPARE(answers.pending(), 0);
        QCOMPARE(viewed, QSize(40, 20));

        // A format the loader does not know: the file opens in its viewer on a click.
        const QString pcx = files_.filepath(QStringLiteral("page.pcx"));
        writefile(pcx, std::string("\x0a\x05\x01\x08not a picture Qt reads", 25));
        QCOMPARE(v.showfile(pcx), imagepreview::outcome::unsupported);
        QVERIFY(v.message() == imagepreview::unsupportedtext() && v.picture().isNull());
        QTest::mouseClick(v.messagelabel(), Qt::LeftButton);
        QCOMPARE(p.opened, QStringList{pcx});
        // A second click with an open error shows that error as the preview problem.
        p.openerror = QStringLiteral("There is no application associated with the given file name extension.");
        p.expect(answer::ok, QStringLiteral("There was a problem previewing this file: There is no application "
                                            "associated with the given file name extension."));
        QTest::mouseClick(v.messagelabel(), Qt::LeftButton);

        QCOMPARE(v.showfile(files_.filepath(QStringLiteral("missing.png"))), imagepreview::outcome::notfound);
        // A missing file gives notfound and a message under the preview; answered(p) shows no
        // prompt was left waiting.
        QVERIFY(answered(p) && v.message() == QStringLiteral("Problem: the file path is not valid - check the location "
                                                            "of this image in Family Historian."));

        // The chooser: the census filter and path rows; a Windows "_FILE" path read as it
        // stands and previewed, a missing file still chosen; a record chosen twice refused.
        const QString picture = QDir::toNativeSeparators(png(QStringLiteral("scan 1881.png"), 6, 8));
#ifdef Q_OS_WIN
        // On Windows the native path has a drive letter and only backslashes, so _FILE is read in
        // that form.
        QVERIFY(picture.at(1) == u':' && picture.contains(u'\\') && !picture.contains(u'/'));
#endif
        // Three records: the first of the picture, the others' files elsewhere.
        QByteArray three = QByteArray::fromStdString(databytes(QStringLiteral("images/three.ged")));
        // The @PICTURE@ placeholder in three.ged is replaced by the picture's path before loading.
        const auto ix = loadgedcombytes(three.replace("@PICTURE@", picture.toUtf8()).toStdString(), flagtable());
        QVERIFY(ix);
        std::vector<imagechoice> chosen;
        {
            // The dialog writes to `chosen` when OK is pressed, and its scope ends before `chosen`
            // is checked.
            currentimagesfrm f(*ix, p, chosen);
            auto* list = child<QListWidget>(&f, "imageslst");
            QCOMPARE(rows(list), (QStringList{"Leeds CENSUS 1881", "Wedding", "Portrait"}));
            child<QCheckBox>(&f, "censuschk")->setChecked(true);
            // The census filter drops Portrait but keeps Wedding, whose file lies in a census
            // folder, as the path rows show.
            QCOMPARE(rows(list), (QStringList{"Leeds CENSUS 1881", "Wedding"}));
            child<QRadioButton>(&f, "showpathsopt")->setChecked(true);
            QCOMPARE(rows(list), (QStringList{pathrow(picture), "...C:\\census\\wedding.jpg"}));
            child<QCheckBox>(&f, "censuschk")->setChecked(false);

            list->setCurrentRow(0);
            QCOMPARE(child<QLineEdit>(&f, "Imageinfotxt2")->text(), picture);
            const auto* preview = child<imagepreview>(&f, "imagepreview");
            QVERIFY(preview->last() == imagepreview::outcome::shown && preview->picture().size() == QSize(6, 8));

            // Portrait's file does not exist. The preview reports notfound, yet OK still chooses
            // the record, which is object 5; the help page is 24.
            list->setCurrentRow(2);
            QCOMPARE(child<QLineEdit>(&f, "Imageinfotxt0")->text(), QStringLiteral("Portrait"));
            QCOMPARE(preview->last(), imagepreview::outcome::notfound);
            press(&f, "HelpBut");
            press(&f, "okbut");
            QVERIFY(p.helpshown == QStringList{QStringLiteral("24")} && f.result() == QDialog::Accepted);
        }
        QVERIFY(chosen.size() == 1 && chosen[0].objectid == 5);

        currentimagesfrm again(*ix, p, chosen);
        // OK stays disabled until a row is picked.
        QVERIFY(!child(&again, "okbut")->isEnabled());
        child<QListWidget>(&again, "imageslst")->setCurrentRow(2);
        // Picking Portrait again brings a prompt, the dialog is not accepted, and `chosen` keeps
        // its single entry.
        p.expect(answer::ok, QStringLiteral("can not be selected again"));
        press(&again, "okbut");
        QVERIFY(answered(p) && again.result() != QDialog::Accepted && chosen.size() == 1);
    }

    // New images: titles offered, numbers after unlinking, refusals, rename; title options.
    void newimages()
    {
        const auto ix = load(files_.sample());
        QVERIFY(ix);
        scriptedprompts p;
        auto store = settingsstore::onfile(files_.ini());
        const settings s = runsettings();
        imagerequest r;
        r.sourcetitle = QStringLiteral("Census 1881 Leeds RG11/1 (Smith)");
        r.sourcebase = r.sourcetitle;
        r.referencebase = QStringLiteral("RG11/1");
        r.imagedate = QStringLiteral("3 APR 1881");
        imagesfrm f(r, *ix, s, *store, p);
        f.show();
        QCOMPARE(accessiblename(child<QLabel>(&f, "sourcetitlelab")), r.sourcetitle);
        auto* list = child<QListWidget>(&f, "newimageslst");
        // OK waits for at least one image.
        QVERIFY(!child(&f, "okbut")->isEnabled());
        press(&f, "helpbut");

        const QString one = png(QStringLiteral("one.png"), 8, 6), two = png(QStringLiteral("two.png"), 6, 8);
        dialoganswers answers;
        answers.expect(QStringLiteral("newimagefrm"), [&](QDialog* d) {
            // Add waits for a file. The four titles offered are the file name, the source base,
            // the own-title prompt and the reference.
            QVERIFY(!child(d, "addbut")->isEnabled());
            p.expectfile(one);
            press(d, "choosefilebut");
            QStringList offered;
            for (const char* box : {"titletxt0", "titletxt1", "titletxt2", "titletxt3"})
                offered << child<QLineEdit>(d, box)->text();
            QCOMPARE(offered, (QStringList{"one", r.sourcebase, "Type your own title here...", "RG11/1"}));
            // The own title left as the prompt: refused, the dialog stays open.
            press(d, "titleopt2");
            p.expect(answer::ok, QStringLiteral("You have selected the option to create your own custom title, but have "
                                                "not typed a title in yet."));
            press(d, "addbut");
            QVERIFY(d->isVisible());
            press(d, "titleopt1");
            press(d, "addbut");
        });
        // The second image uses option 1 as well, so its title gets the number 2.
        answers.expect(QStringLiteral("newimagefrm"), addnew(p, two, 1));
        press(&f, "Addnewbut");
        press(&f, "Addnewbut");
        // Rows are "n: title". The title number is added only from the second image on.
        QCOMPARE(rows(list), (QStringList{"1: Census 1881 Leeds RG11/1 (Smith)", "2: Census 1881 Leeds RG11/1 (Smith) 2"}));
        QVERIFY(list->currentRow() == 1 && child<imagepreview>(&f, "imagepreview")->picture().size() == QSize(6, 8));

        // Unlinking the first: the next new image is numbered 3 and takes O5.
        list->setCurrentRow(0);
        press(&f, "unlinkbut");
        // The unlinked image's number and object id are not reused.
        QCOMPARE(rows(list), QStringList{"1: Census 1881 Leeds RG11/1 (Smith) 2"});
        answers.expect(QStringLiteral("newimagefrm"), addnew(p, png(QStringLiteral("three.png"), 5, 5), 1));
        press(&f, "Addnewbut");
        QVERIFY(f.chosen().back().titlenumber == 3 && f.chosen().back().objectid == 5);

        answers.expect(QStringLiteral("newimagefrm"), [&](QDialog* d) {
            // Choosing two.png again, written with native separators, is refused and leaves the
            // file box empty. The help pages recorded are 18 from this form and 23 from the new
            // image dialog.
            p.expectfile(QDir::toNativeSeparators(two));
            p.expect(answer::ok, QStringLiteral("already been selected"));
            press(d, "choosefilebut");
            QCOMPARE(child<QLineEdit>(d, "filenametxt")->text(), QString());
            press(d, "helpbut");
            press(d, "cancelbut");
        });
        press(&f, "Addnewbut");
        QVERIFY(f.chosen().size() == 2 && p.helpshown == QStringList({"18", "23"}));

        // Renamed to its own title; the choices are remembered for the next dialog.
        const QString scan = png(QStringLiteral("IMG_0042.png"), 4, 4);
        answers.expect(QStringLiteral("newimagefrm"), addnew(p, scan, 2, QStringLiteral("Smith: 1881?"), true));
        press(&f, "Addnewbut");
        // The file is renamed to the cleaned title in its own folder, while the title is kept as
        // typed.
        const QString renamed = QDir::toNativeSeparators(files_.filepath(QStringLiteral("Smith_ 1881_.png")));
        QCOMPARE(f.chosen().back().file + f.chosen().back().title, renamed + QStringLiteral("Smith: 1881?"));
        answers.expect(QStringLiteral("newimagefrm"), [&](QDialog* d) {
            // The next dialog starts with option 2 and rename ticked, as remembered from the last
            // add.
            QVERIFY(child(d, "titleopt2")->isChecked() && child(d, "renamechk")->isChecked());
            press(d, "cancelbut");
        });
        press(&f, "Addnewbut");
        QVERIFY(answered(answers) && answered(p));

        // The title option remembered without a reference, on saving (1) and
        // attaching (2); "Do not attach image(s)" gives no images and lets the save go on.
        store->write(QStringLiteral("Image Option"), QStringLiteral("3"));
        store->write(QStringLiteral("Rename File"), QStringLiteral("0"));
        for (const int context : {1, 2}) {
            imagerequest q;
            q.context = context;
            q.sourcebase = QStringLiteral("Census 1881 Leeds");
            imagesfrm g(q, *ix, s, *store, p);
            // Cancel saving census is offered only when saving an entry.
            QCOMPARE(child(&g, "Cancelcensusbut")->isVisibleTo(&g), context == 1);
            // Reference option enabled, option taken, rename enabled, own title and name read-only.
            QString states, reference;
            answers.expect(QStringLiteral("newimagefrm"), [&](QDialog* d) {
                const auto* frame = child<QGroupBox>(d, "imageframe");
                for (const bool on : {child(d, "titleopt3")->isEnabledTo(frame), child(d, "titleopt0")->isChecked(),
                                      child(d, "titleopt2")->isChecked(), child(d, "renamechk")->isEnabledTo(frame),
                                      child<QLineEdit>(d, "titletxt2")->isReadOnly(),
                                      child<QLineEdit>(d, "titletxt0")->isReadOnly()})
                    states += on ? u'1' : u'0';
                reference = child<QLineEdit>(d, "titletxt3")->text();
                press(d, "cancelbut");
            });
            press(&g, "Addnewbut");
            QVERIFY(answers.pending() == 0 && g.chosen().empty());
            QCOMPARE(states, context == 1 ? QStringLiteral("010011") : QStringLiteral("001101"));
            QCOMPARE(reference, QStringLiteral("No reference for this census was specified"));
        }

        // `chosen` starts with one blank entry, and an image is added before the dialog's cancel.
        // choose still returns true with `chosen` emptied.
        std::vector<imagechoice> chosen{imagechoice{}};
        answers.expect(QStringLiteral("imagesfrm"), [&](QDialog* d) {
            dialoganswers inner;
            inner.expect(QStringLiteral("currentimagesfrm"), [](QDialog* c) {
                child<QListWidget>(c, "imageslst")->setCurrentRow(1);
                press(c, "okbut");
            });
            press(d, "addcurrentimagebut");
            QVERIFY(child(d, "okbut")->isEnabled());
            press(d, "cancelbut");
        });
        QVERIFY(imagesfrm::choose(imagerequest{}, *ix, s, *store, p, chosen, nullptr));
        QVERIFY(answered(answers) && chosen.empty() && answered(p));
    }

    // Saving with a new and an existing image, titled from each method's form; "Cancel saving census".
    void savewithimages()
    {
        // Both entry methods are run: full types a reference, and the other picks an existing
        // source with a where-within text.
        for (const bool full : {true, false}) {
            const QString file = files_.sample();
            settings s = runsettings();
            s.fullentry = full;
            s.requestimages2 = true;
            auto run = files_.opened(file, &s);
            QVERIFY(run);
            mainfrm& w = *run->w;
            entrypanel* p = w.panel();
            if (!full) {
                p->sourcecom->setCurrentIndex(p->sourcecom->findText(QStringLiteral("Census 1881 Hebden Bridge RG11/4426/88 (John Ashworth)")));
                p->wherewithinsourcetxt->setText(QStringLiteral("folio 23"));
            }
            chooseyear(w, QStringLiteral("1881"));
            p->locationtxt->setText(QStringLiteral("Hebden Bridge, Yorkshire, England"));
            if (full)
                p->referencetxt->setText(QStringLiteral("RG11/4426/52"));
            p->texttxt->setPlainText(QStringLiteral("William Ashworth, Head"));
            clickid(w, peoplelist(w), 11);
            typerow(w, 0, QStringLiteral("28"));
            const std::string before = readfile(file);

            dialoganswers answers;
            // Cancel saving census leaves the file as it was and keeps the household selection.
            answers.expect(QStringLiteral("imagesfrm"), [](QDialog* d) { press(d, "Cancelcensusbut"); });
            press(&w, "addbut");
            QVERIFY(answers.seen == QStringList{QStringLiteral("imagesfrm")} && w.household().selectioncount == 1);
            QCOMPARE(readfile(file), before);

            const QString scan = png(QStringLiteral("page%1.png").arg(full), 10, 10);
            int listed = 0;
            bool nested = false;
            answers.expect(QStringLiteral("imagesfrm"), [&](QDialog* d) {
                // Dialogs opened from this one are answered while its answer runs.
                dialoganswers inner;
                inner.expect(QStringLiteral("newimagefrm"), addnew(run->prompts, scan, 1));
                inner.expect(QStringLiteral("currentimagesfrm"), [](QDialog* c) {
                    child<QListWidget>(c, "imageslst")->setCurrentRow(0);
                    press(c, "okbut");
                });
                press(d, "Addnewbut");
                press(d, "addcurrentimagebut");
                listed = static_cast<int>(rows(d, "newimageslst").size());
                nested = answered(inner);
                press(d, "okbut");
            });
            press(&w, "addbut");
            QVERIFY(nested && listed == 2 && answered(answers) && answered(run->prompts));

            const std::string text = readfile(file);
            // With a full entry the title is built from year, place and reference; otherwise it is
            // the source's title with "(folio 23)" added.
            const QString title = full ? QStringLiteral("Census 1881 Hebden Bridge, Yorkshire, England RG11/4426/52")
                                       : QStringLiteral("Census 1881 Hebden Bridge RG11/4426/88 (John Ashworth) (folio 23)");
            const QString record = QStringLiteral("0 @O3@ OBJE\r\n1 FORM png\r\n1 TITL ") + title + QStringLiteral("\r\n1 _FILE ")
                                 + QDir::toNativeSeparators(scan) + QStringLiteral("\r\n1 _DATE 3 APR 1881\r\n");
            // On failure the last 900 characters of the file are printed.
            QVERIFY2(text.find(record.toStdString()) != std::string::npos, text.substr(text.size() - 900).c_str());
            // A completed save clears the household selection.
            QCOMPARE(w.household().selectioncount, 0);
        }
    }

    // The source list, its filters and search, and the selected source.
    void sourcelist()
    {
        const auto ix = load(files_.sample());
        QVERIFY(ix);
        const settings s = runsettings();
        scriptedprompts p;
        // No chooser is given, because this test only browses sources and never attaches.
        Attachimagesfrm d(*ix, s, p, {});
        d.show();
        auto* list = child<QListWidget>(&d, "sourcelst");
        auto* search = child<QLineEdit>(&d, "searchtxt");
        auto* searchbut = child(&d, "searchbut");

        // Census sources at first; without images; all sources; all with or without.
        QVERIFY(child(&d, "sourceopt1")->isChecked() && !searchbut->isEnabled());
        QList<int> counts{list->count()};
        for (const char* control : {"imagecountchk", "sourceopt0", "imagecountchk"}) {
            press(&d, control);
            counts << list->count();
        }
        // There are 9 census sources, 7 of them without images. Across all kinds, 9 sources have
        // no images and there are 11 in all.
        QCOMPARE(counts, (QList<int>{9, 7, 9, 11}));

        // Typing chooses the text option; Search, or Return in the box, searches.
        QTest::keyClicks(search, QStringLiteral("  HEBDEN bridge  "));
        QVERIFY(child(&d, "sourceopt2")->isChecked() && searchbut->isEnabled() && list->count() == 11);
        searchbut->click();
        QCOMPARE(child<QLabel>(&d, "countlab")->text(), QStringLiteral("6 sources"));
        QVERIFY(rows(list).first().startsWith(QLatin1String("Census 1851")) // in the file's order
                && rows(list).back().startsWith(QLatin1String("Census 1891")));
        search->setText(QStringLiteral("certificate"));
        // Return runs the search and does not close the dialog.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(rows(list) << child<QLabel>(&d, "countlab")->text(),
                 (QStringList{"Birth certificate, Frederick Ashworth, 1881", "1 source"}));
        QVERIFY(d.isVisible());

        press(&d, "sourceopt1");
        // Going back to the census option clears the search text and disables Search.
        QVERIFY(search->text().isEmpty() && !searchbut->isEnabled() && list->count() == 9);

        // The selected source's details; Attach waits for a selection.
        QVERIFY(!child(&d, "attachbut")->isEnabled() && pick(list, QStringLiteral("Census 1881 Hebden Bridge")));
        QStringList details;
        for (const char* box : {"titletxt", "indextxt", "Datetxt"})
            details << child<QLineEdit>(&d, box)->text();
        // The selected source shows its title, its index 7 and its date, and Attach is enabled
        // once a source is selected.
        QCOMPARE(details, (QStringList{"Census 1881 Hebden Bridge RG11/4426/88 (John Ashworth)", "7", "3 APR 1881"}));
        QCOMPARE(rows(&d, "imagelst"), QStringList{"Census 1881 Hebden Bridge"});
        QCOMPARE(rows(&d, "individualslst").filter(QStringLiteral("Ashworth, John")).size(), 1);
        QVERIFY(child(&d, "attachbut")->isEnabled() && pick(list, s5) && rows(&d, "imagelst").isEmpty());

        press(&d, "helpbut");
        QVERIFY(p.helpshown == QStringList{"19"} && answered(p));
    }

    // Attaches that write nothing: an image already linked (told) or no backup leave the dialog open;
    // a change by another program while the images are chosen closes it (before: frommainwindow).
    void attachrefused()
    {
        // Shown after the file's native path when the file changed on disk.
        const QString changed = QStringLiteral(" has been modified by another application. Images will not be attached "
                                               "to this source and new images will not be added as a precaution to "
                                               "ensure there is no data loss. This form will now close and the file "
                                               "will be reloaded.");
        // In run 0 only the existing 1881 page is chosen for the 1881 source, which already links
        // it. In run 1 the backup folder is missing. In run 2 the file is changed on disk while
        // images are chosen.
        for (const int run : {0, 1, 2}) {
            const bool linkedonly = run == 0, nobackup = run == 1, outside = run == 2;
            const QString file = files_.sample();
            const auto ix = load(file);
            settings s = runsettings();
            if (nobackup)
                s.backupfolder = files_.filepath(QStringLiteral("no such folder"));
            scriptedprompts p;
            const QString page = png(QStringLiteral("page.png"));
            int calls = 0;
            // For the Census Images dialog: a new image (but in run 0) and the 1881 page (O2).
            const auto chooser = [&](const QString& title, const QString& date, QWidget*) {
                ++calls;
                if (outside)
                    replaceinfile(file, "1 NAME Sample Family File", "1 NAME Another Family File");
                std::vector<imagechoice> chosen;
                int32_t next = firstobjectbase(*ix);
                if (!linkedonly)
                    addnewimage(chosen, next, page, title.trimmed(), 1, date);
                addexistingimage(chosen, ix->objects[1]);
                return chosen;
            };
            Attachimagesfrm d(*ix, s, p, chooser);
            d.show();
            QVERIFY(pick(child<QListWidget>(&d, "sourcelst"), linkedonly ? QStringLiteral("Census 1881 Hebden Bridge") : s5));
            const std::string before = readfile(file);
            p.expect(answer::ok, linkedonly ? QStringLiteral("The image 'Census 1881 Hebden Bridge' (ID: 2) is already "
                                                             "attached to this source, so it is not attached again.")
                                 : outside  ? QDir::toNativeSeparators(file) + changed
                                            : QString());
            press(&d, "attachbut");
            // The chooser runs once and nothing is attached. The dialog closes and reports the
            // file change only in run 2; no @O3@ is written, no backup is made, and the index
            // keeps no links on source 4.
            QVERIFY(calls == 1 && answered(p) && !d.imagesattached());
            QVERIFY(d.isVisible() == !outside && d.filechanged() == outside);
            if (!outside) // else the other program's change alone
                QCOMPARE(readfile(file), before);
            QVERIFY(readfile(file).find("@O3@") == std::string::npos);
            QVERIFY(ix->sources[4].objectids.empty() && backupsin(s.backupfolder).isEmpty());
        }
    }

    // From the Tools menu: a new image and the 1881 page attached to the 1871 source, the
    // file read again; a change by another program refused; a failed rewrite ends the program.
    void frommainwindow()
    {
        const QString file = files_.sample();
        const settings s = runsettings();
        auto run = files_.opened(file, &s);
        QVERIFY(run);
        mainfrm& w = *run->w;
        const QString page = QDir::toNativeSeparators(png(QStringLiteral("page62.png")));
        // The Tools menu action is found by its object name, attachbut.
        auto* menu = w.findChild<QAction*>(QStringLiteral("attachbut"));
        QVERIFY(!page.isEmpty() && menu && menu->isEnabled());

        dialoganswers dialogs;
        // Each opening of Attach Images runs `f` once the dialog is up.
        const auto attach = [&](std::function<void(QDialog*)> f) {
            // The single-shot timer runs `f` after the dialog's own event loop has started, so the
            // dialogs it opens can be answered while it runs.
            dialogs.expect(QStringLiteral("Attachimagesfrm"), [f](QDialog* d) { QTimer::singleShot(0, d, [f, d] { f(d); }); });
        };
        const auto censusimages = [&](bool addnew) {
            // Registers the Census Images dialog and then its current-image chooser, in the order
            // the presses open them.
            dialogs.expect(QStringLiteral("imagesfrm"), [addnew](QDialog* d) {
                QTimer::singleShot(0, d, [d, addnew] {
                    press(d, "addcurrentimagebut");
                    if (addnew)
                        press(d, "Addnewbut");
                    press(d, "okbut");
                });
            });
            dialogs.expect(QStringLiteral("currentimagesfrm"), [](QDialog* d) {
                pick(child<QListWidget>(d, "imageslst"), QStringLiteral("Census 1881 Hebden Bridge"));
                press(d, "okbut");
            });
        };
        const auto closed = [&] {
            QTRY_COMPARE(dialogs.pending(), 0);
            // Closing must leave no dialog or prompt waiting.
            QVERIFY(answered(dialogs) && answered(run->prompts));
        };

        QString datetxt;
        std::vector<int32_t> before;
        // `watched` starts true, so the check shows file watching was off while the dialog was
        // open and back on afterwards.
        bool watched = true, cleared = false;
        attach([&](QDialog* d) {
            watched = w.watching();
            press(d, "imagecountchk"); // sources without images
            auto* list = child<QListWidget>(d, "sourcelst");
            if (pick(list, s5)) {
                datetxt = child<QLineEdit>(d, "Datetxt")->text();
                press(d, "attachbut"); // waits for the Census Images dialog
            }
            // After an attach the details are cleared and Attach is disabled; s5 now has images,
            // so it leaves the list of sources without images, leaving 6.
            cleared = child<QLineEdit>(d, "titletxt")->text().isEmpty() && !child(d, "attachbut")->isEnabled()
                   && list->count() == 6 && !pick(list, s5);
            before = linked(*w.index(), 4);
            // A second attach in the same opening, on the index as the first left it.
            if (pick(list, QStringLiteral("Census 1851")))
                press(d, "attachbut");
            press(d, "okbut");
        });
        censusimages(true);
        // Registered between the two censusimages calls because the first Census Images dialog
        // adds the current image before the new one.
        dialogs.expect(QStringLiteral("newimagefrm"), addnew(run->prompts, page, 1));
        censusimages(false);
        menu->trigger();
        closed();
        QVERIFY(!watched && w.watching() && cleared && datetxt == QStringLiteral("2 APR 1871"));
        // The new record takes the source's date; the index kept up to date, then read again.
        QVERIFY(readfile(file).find("1 _FILE " + page.toStdString() + "\r\n1 _DATE 2 APR 1871\r\n") != std::string::npos);
        // The 1871 source links O2 and the new O3, and the index read again agrees. maxobjectid 3
        // shows the second attach wrote no new record. There are two backups, one for each attach.
        QVERIFY(before == (std::vector<int32_t>{2, 3}) && linked(*w.index(), 4) == before);
        QVERIFY(linked(*w.index(), 1) == std::vector<int32_t>{2} && w.index()->maxobjectid == 3);
        QCOMPARE(backupsin(s.backupfolder).size(), 2);

        attach([&](QDialog* d) {
            pick(child<QListWidget>(d, "sourcelst"), QStringLiteral("Census 1841"));
            // The file changes after a source is picked and before Attach. The refusal adds no
            // backup and the file is read again, so filechanged is false and the 1841 source stays
            // without images.
            replaceinfile(file, "1 NAME Sample Family File", "1 NAME Changed Elsewhere");
            run->prompts.expect(answer::ok, QStringLiteral("Images will not be attached to this source"));
            press(d, "attachbut");
        });
        menu->trigger();
        closed();
        QVERIFY(readfile(file).find("1 NAME Changed Elsewhere") != std::string::npos);
        QCOMPARE(backupsin(s.backupfolder).size(), 2);
        QVERIFY(!filechanged(*w.index()) && w.index()->sources[0].objectids.empty());

        // A rewrite that fails: its message, the file as it was, and the program ends.
        const std::string unchanged = readfile(file);
        attach([&](QDialog* d) {
            pick(child<QListWidget>(d, "sourcelst"), QStringLiteral("Census 1841"));
            run->prompts.expect(answer::ok, QStringLiteral("An error occurred"));
            // The fault is on only around the press, so it reaches the attach's rewrite. The
            // result is a critical message, the main window closed and the file's bytes unchanged.
            setinputfaultfortests(true);
            press(d, "attachbut");
            setinputfaultfortests(false);
        });
        censusimages(false);
        menu->trigger();
        closed();
        QVERIFY(run->prompts.history().back().m.kind == icon::critical && !w.isVisible());
        QCOMPARE(readfile(file), unchanged);
    }
};

// QTEST_MAIN builds the application and runs the private slots in order. The moc include follows
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(imagesfrmtest)
#include "imagesfrm_test.moc"
