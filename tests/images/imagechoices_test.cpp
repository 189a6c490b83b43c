/*
 * Checks the image-choice helpers without any window: file types, titles, folders and cleaned
 * names from paths; the numbering of new images in a list of choices; refusals of files and
 * records checked against a GEDCOM index loaded from the sample; renaming a scan to its title with
 * a log entry; and the dialog values kept in a settings store. New and existing images share one
 * `std::vector<imagechoice>`, with `next` holding the object number handed to new ones. The rename
 * tests use a savefolder fixture whose settings `s` give the log path and the Keep Log switch.
 */
#include "images/imagechoices.h"

#include "model/gedcomindex.h"
#include "model/loadgedcom.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "support/readonlyfolder.h"
#include "support/savefolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// The type is the last extension of the file name in lower case, with jpg folded into jpeg. A dot
// in a folder name never counts, so "/scans.2024/page" has no type.
TEST(ImageChoices, FileTypesAndTitlesFromTheFileName)
{
    // A "." of the folder is no type.
    for (const auto& [path, type] : {std::pair{"C:\\Scans\\page.JPG", "jpeg"}, {"/s/page.jpeg", "jpeg"},
                                     {"/s/page.TIFF", "tiff"}, {"/s/page.PNG", "png"}, {"/s/page", ""},
                                     {"/scans.2024/page", ""}})
        EXPECT_EQ(imagefiletype(QString::fromLatin1(path)), QString::fromLatin1(type)) << path;

    // Only the last extension is removed: "RG11 4426.52.jpg" gives "RG11 4426.52". A name that is
    // only a leading-dot part is kept whole.
    for (const auto& [path, title] : {std::pair{"C:\\Scans\\RG11 4426.52.jpg", "RG11 4426.52"}, {"/s/page", "page"},
                                      {"/s/.hidden", ".hidden"}})
        EXPECT_EQ(titlefromfilename(QString::fromLatin1(path)), QString::fromLatin1(title)) << path;
    // The folder keeps its trailing separator in the path's own style, "\" or "/".
    EXPECT_EQ(folderof(QStringLiteral("C:\\Scans\\a.jpg")), QStringLiteral("C:\\Scans\\"));
    EXPECT_EQ(folderof(QStringLiteral("/home/ann/a.jpg")), QStringLiteral("/home/ann/"));

    EXPECT_EQ(cleanfilename(QStringLiteral("a:b\\c/d?e*f<g>h|i'j\"k")), QStringLiteral("a_b_c_d_e_f_g_h_i_j_k"));
    // A path row always starts with "...". The long path is 3 + 100 + 4 = 107 characters, so its
    // row keeps only the last 80.
    EXPECT_EQ(pathrow(QStringLiteral("C:\\a\\census\\1.jpg")), QStringLiteral("...C:\\a\\census\\1.jpg"));
    const QString longpath = QStringLiteral("/x/") + QString(100, u'p') + QStringLiteral(".jpg");
    EXPECT_EQ(pathrow(longpath), QStringLiteral("...") + longpath.right(80));
}

// Numbers as the windows and the tool give them: imagesfrm_test, CliImages; here what neither meets.
TEST(ImageChoices, NumberingCountsOnlyNewImagesOfThatTitle)
{
    const QString base = QStringLiteral("Census 1881 Leeds");
    std::vector<imagechoice> chosen;
    int32_t next = 2;
    // The number comes from nexttitlenumber before adding, so the first image of the title gets 1.
    addnewimage(chosen, next, QStringLiteral("/s/a.jpg"), base, nexttitlenumber(chosen, base), QStringLiteral("3 APR 1881"));
    // One new image of the title makes the next number 2. The title match keeps letter case, so
    // the lower-case title still starts at 1.
    EXPECT_EQ(nexttitlenumber(chosen, base), 2);
    EXPECT_EQ(nexttitlenumber(chosen, base.toLower()), 1);
    // An existing record (isnew false, object 7) with the title "Other" is not counted, so "Other"
    // still starts at 1.
    chosen.push_back({0, {}, QStringLiteral("Other"), {}, {}, false, 7, {}}); // an existing image
    EXPECT_EQ(nexttitlenumber(chosen, QStringLiteral("Other")), 1);
    // Number 0 leaves the title bare, with no suffix.
    EXPECT_EQ(fulltitle(QStringLiteral("T"), 0), QStringLiteral("T"));
}

// Refusals the tool meets (a record's file, a file or record chosen twice): CliImages; here the others.
TEST(ImageChoices, RefusalsOfNewAndExistingImages)
{
    // The sample is loaded with an empty flag table, and the checks below rely on its two
    // multimedia records.
    const std::unique_ptr<gedcomindex> sample = loadgedcom(qmtest::samplefile(), flagtable()).index;
    ASSERT_TRUE(sample && sample->objects.size() == 2);
    const gedcomindex& ix = *sample;
    std::vector<imagechoice> chosen;
    // Applications and GEDCOM files are refused by extension whatever its letter case (EXE, Ged).
    EXPECT_EQ(refusenewimage(QStringLiteral("C:\\Tools\\SETUP.EXE"), chosen, ix),
              QStringLiteral("You have selected an application program rather than an image file."));
    EXPECT_EQ(refusenewimage(QStringLiteral("/home/ann/family.Ged"), chosen, ix),
              QStringLiteral("You have selected a GEDCOM family history file rather than an image file."));
    EXPECT_TRUE(refusenewimage(QStringLiteral("media\\CENSUS 1881 hebden bridge rg11-4426-88.JPG"), chosen, ix)
                    .contains(QLatin1String("already loaded"))); // letter case aside
    // With the sample's records, firstobjectbase gives 2.
    int32_t next = firstobjectbase(ix);
    EXPECT_EQ(next, 2);
    addnewimage(chosen, next, QStringLiteral("/s/Page.jpg"), QStringLiteral("t"), 1, QString());
    // A file already in the choices is refused when its path matches ignoring letter case, folders
    // included.
    EXPECT_EQ(refusenewimage(QStringLiteral("/S/page.JPG"), chosen, ix),
              QStringLiteral("This image has already been selected to be part of this census entry"));

    // The choice takes the record's id, form and date, and is marked as not new.
    const imagechoice& linked = addexistingimage(chosen, ix.objects[0]);
    EXPECT_TRUE(linked.objectid == 1 && !linked.isnew && linked.form == QStringLiteral("jpg"));
    EXPECT_EQ(linked.date, QStringLiteral("5 APR 1891"));
    EXPECT_TRUE(mentionscensus(ix.objects[0]));
}

// A scan in folder/scans; the log is folder/censuslog.txt.
class ImageRename : public qmtest::savefolder {
protected:
    // The scan is written with known bytes so a rename can be shown to keep its content.
    void SetUp() override
    {
        savefolder::SetUp();
        QDir(dir.path()).mkdir(QStringLiteral("scans"));
        file = dir.filePath(QStringLiteral("scans/IMG_0001.jpg"));
        qmtest::writefile(file, "jpeg bytes");
    }

    QString file;
};

TEST_F(ImageRename, RenamedToTheCleanedTitleAndLogged)
{
    // The cleaned title "Smith_ 1881_" becomes the file name, keeping the folder and the .jpg
    // extension.
    const QString to = dir.filePath(QStringLiteral("scans/Smith_ 1881_.jpg"));
    EXPECT_EQ(renamedpath(file, QStringLiteral("Smith: 1881?")), to);
    const renameresult r = renametotitle(file, QStringLiteral("Smith: 1881?"), s);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(r.renamed && r.path == to && !QFile::exists(file));
    EXPECT_EQ(qmtest::readfile(to), "jpeg bytes");
    const std::string log = qmtest::readfile(s.logpath);
    // The log entry is a rule of 78 "=" and then the date, From and To lines, each ending in CRLF
    // with native separators.
    EXPECT_EQ(log, std::string(78, '=') + "\r\nImage renamed on: 2026-12-04 23:50:07\r\nFrom: "
                       + QDir::toNativeSeparators(file).toStdString() + "\r\nTo: "
                       + QDir::toNativeSeparators(to).toStdString() + "\r\n");

    // Without "Keep Log" nothing is logged; a name equal but for letter case is no rename.
    s.keeplog = false;
    // A title whose cleaned name differs from the current name only in letter case is reported as
    // ok and not renamed, and the path stays the same.
    const renameresult again = renametotitle(to, QStringLiteral("smith_ 1881_"), s);
    EXPECT_TRUE(again.ok() && !again.renamed && again.path == to);
    // A different title still renames with Keep Log off; the unchanged log shows nothing was
    // added.
    EXPECT_TRUE(renametotitle(to, QStringLiteral("Smith 1881"), s).renamed);
    EXPECT_EQ(qmtest::readfile(s.logpath), log);
}

TEST_F(ImageRename, RefusedWhenTheNameIsTakenOrTheRenameFails)
{
    const QString taken = dir.filePath(QStringLiteral("scans/Leeds.jpg"));
    qmtest::writefile(taken, "other");
    // The target name is taken, so the result keeps the old path, the other file keeps its
    // content, and no log is created.
    const renameresult r = renametotitle(file, QStringLiteral("Leeds"), s);
    EXPECT_TRUE(!r.ok() && r.path == file);
    EXPECT_EQ(r.message, QStringLiteral("A file with the name '") + taken
                             + QStringLiteral("' already exists and therefore this file can not be renamed to match the "
                                              "current title. Change the title or deselect the rename option and try again."));
    EXPECT_EQ(qmtest::readfile(taken), "other");
    EXPECT_FALSE(QFile::exists(s.logpath));
}

TEST_F(ImageRename, AFailedRenameLeavesTheFileAndTheLogAlone)
{
    // Only the frame of the message is checked; the error text between the brackets is left open.
    const auto refusedwitherror = [](const renameresult& r) {
        return !r.ok() && r.message.startsWith(QLatin1String("An error ("))
            && r.message.endsWith(QLatin1String(") occurred when attempting to rename the file. Check that the file "
                                                "is not currently being edited in another application and that you "
                                                "have permission to rename the file or deselect the rename option "
                                                "and try again."));
    };
    // The file went away after it was chosen.
    const renameresult gone = renametotitle(dir.filePath(QStringLiteral("scans/gone.jpg")), QStringLiteral("Leeds"), s);
    EXPECT_TRUE(refusedwitherror(gone)) << gone.message.toStdString();
    EXPECT_FALSE(QFile::exists(s.logpath));

    renameresult failed;
    {
        // The folder is read-only only inside this scope. Where that cannot take effect,
        // ineffective() gives the reason and the test is skipped.
        const qmtest::readonlyfolder readonly(dir.filePath(QStringLiteral("scans")));
        if (!readonly.ineffective().isEmpty())
            GTEST_SKIP() << readonly.ineffective().toStdString();
        // The rename runs while the folder is still read-only, so the failure comes from the
        // rename itself.
        failed = renametotitle(file, QStringLiteral("Halifax"), s);
    }
    EXPECT_TRUE(refusedwitherror(failed)) << failed.message.toStdString();
    EXPECT_TRUE(QFile::exists(file) && !QFile::exists(s.logpath));
}

TEST_F(ImageRename, DialogValuesReadBackFromTheStore)
{
    auto store = settingsstore::onfile(dir.filePath(QStringLiteral("s.ini")));
    // An empty store gives option 0 and rename off.
    imagedialogvalues v = readimagevalues(*store, s);
    EXPECT_TRUE(v.option == 0 && !v.rename);
    saveimagefolder(*store, file);
    saveimagechoice(*store, 3, true);
    v = readimagevalues(*store, s);
    // saveimagefolder keeps the chosen file's folder, which reads back with native separators and
    // a trailing separator.
    EXPECT_EQ(v.folder, QDir::toNativeSeparators(dir.filePath(QStringLiteral("scans/"))));
    EXPECT_TRUE(v.option == 3 && v.rename);
    store->write(QStringLiteral("Image Option"), QStringLiteral("7"));
    store->write(QStringLiteral("Image Folder"), dir.filePath(QStringLiteral("gone")));
    v = readimagevalues(*store, s);
    // Option 7 is out of range and falls back to 0, and a folder that does not exist reads back
    // empty.
    EXPECT_TRUE(v.option == 0 && v.folder.isEmpty());
}

} // namespace
