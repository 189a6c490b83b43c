// The census log: each kind of entry (a golden file), a log that cannot be written,
// the check that creates a missing log.
#include "log/censuslog.h"

#include "support/censusentries.h"
#include "support/goldenfiles.h"
#include "support/savefolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// The log is folder/censuslog.txt.
class CensusLog : public qmtest::savefolder {
protected:
    void SetUp() override
    {
        savefolder::SetUp();
        e.gedcomfile = QStringLiteral("family.ged"); // no separators: one text on every system
        e.sourceid = QStringLiteral("12 ");
        e.title = QStringLiteral(" Census 1851 Leeds ");
        e.reference = QStringLiteral("HO107/1 ");
    }

    logentry e;
};

} // namespace

// Each kind of entry, appended in UTF-8 with CR LF line ends.
TEST_F(CensusLog, EachKindOfEntryIsAppended)
{
    const auto append = [&] { EXPECT_EQ(writelogentry(s, e), QString()); };
    // A full entry for two (an occupation of one character is none).
    e.selection = {qmtest::chosen(3, 0, "S\xC3\xB8ren, Jens"), qmtest::chosen(4, 1, "Smith, Mary", "40", "-")};
    append();
    // A citation with a shared note; residence, occupation, calculated birth; flag; two images.
    selectionrec r = qmtest::chosen(7, 0, "Brown, Ann", "40", "Weaver");
    r.birthedited = true;
    r.birthdate = QStringLiteral(" 1806 ");
    r.birthplace = QStringLiteral("Leeds");
    e.selection = {r};
    e.flagname = QStringLiteral("Census 1851");
    e.chosenimages = {imagechoice{3, {}, QStringLiteral("Page 3"), QStringLiteral("/img/p3.jpg"), {}, true, 0, {}},
                      imagechoice{2, {}, QStringLiteral("Page 2"), {}, {}, false, 0, {}}};
    s.residence = true;
    s.fullentry = false;
    s.sharednote = true;
    append();
    s.birthdate = false; // no birth event written, none logged
    append();
    e.mode = 2;
    append();
    // Census dates: a refused change and an official date are not told.
    e.mode = 3;
    e.chosenimages.clear();
    datechange a{QStringLiteral("30 MAR 1850"), 4, QStringLiteral("30 MAR 1851"), 2, 0};
    datechange refused{QStringLiteral("1851"), 2, QString(), -2, 0};
    datechange official{QStringLiteral("3 APR 1881"), 1, QStringLiteral("3 APR 1881"), 5, 1};
    e.datechanges = {a, refused, official};
    e.occdateschanged = 3;
    append();
    e.mode = 4;
    e.flagchangecount = 3;
    append();
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("log/censuslog.txt"), qmtest::readfile(s.logpath)));

    // A log that cannot be written is told with the system's reason.
    s.logpath = dir.filePath(QStringLiteral("missing/censuslog.txt"));
    QFile missing(s.logpath);
    missing.open(QIODevice::WriteOnly | QIODevice::Append);
    EXPECT_EQ(writelogentry(s, e),
              QStringLiteral("Quillmark was unable to add a log entry for this record to the log file ")
                  + QDir::toNativeSeparators(s.logpath) + QStringLiteral(" (") + missing.errorString()
                  + QStringLiteral(")"));
}

TEST_F(CensusLog, CheckCreatesMissingLogAndKeepsExisting)
{
    EXPECT_TRUE(checklogfile(s.logpath).isEmpty() && QFile::exists(s.logpath));
    qmtest::writefile(s.logpath, "old\r\n");
    EXPECT_TRUE(checklogfile(s.logpath).isEmpty() && qmtest::readfile(s.logpath) == "old\r\n");
    const QString bad = dir.filePath(QStringLiteral("missing/log.txt"));
    EXPECT_TRUE(checklogfile(bad).startsWith(QStringLiteral("The current log file can not be written to (")
                                             + QDir::toNativeSeparators(bad) + QStringLiteral("). Error: ")));
}
