// The census log: the text of each kind of entry (a golden file), appended;
// a log that cannot be written; the check that creates a missing log.
#include "log/censuslog.h"

#include "platform/clock.h"
#include "settings/settings.h"
#include "support/goldenfiles.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

class CensusLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setclockfortests(QDateTime(QDate(2026, 12, 4), QTime(23, 50, 7)));
        s.logpath = dir.filePath(QStringLiteral("censuslog.txt"));
        e.gedcomfile = QStringLiteral("family.ged"); // no separators: one text on every system
        e.sourceid = QStringLiteral("12 ");
        e.title = QStringLiteral(" Census 1851 Leeds ");
        e.reference = QStringLiteral("HO107/1 ");
    }
    void TearDown() override { setclockfortests(QDateTime()); }

    static selectionrec person(int id, const QString& name, const QString& occupation = QString())
    {
        selectionrec r;
        r.id = id;
        r.name = name;
        r.occupation = occupation;
        return r;
    }
    QTemporaryDir dir;
    settings s;
    logentry e;
};

} // namespace

// Each kind of entry, appended in UTF-8 with CR LF line ends.
TEST_F(CensusLog, EachKindOfEntryIsAppended)
{
    const auto append = [&] { EXPECT_EQ(writelogentry(s, e), QString()); };
    // A full entry for two (an occupation of one character is none).
    e.selection = {person(3, QStringLiteral("S\u00f8ren, Jens")), person(4, QStringLiteral("Smith, Mary"), QStringLiteral("-"))};
    append();
    // A citation with a shared note; a residence, an occupation and a
    // calculated birth; the flag; a new image and an existing one.
    selectionrec r = person(7, QStringLiteral("Brown, Ann"), QStringLiteral("Weaver"));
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
    EXPECT_EQ(checklogfile(s.logpath), QString());
    EXPECT_EQ(qmtest::readfile(s.logpath), "old\r\n");
    const QString bad = dir.filePath(QStringLiteral("missing/log.txt"));
    EXPECT_TRUE(checklogfile(bad).startsWith(QStringLiteral("The current log file can not be written to (")
                                             + QDir::toNativeSeparators(bad) + QStringLiteral("). Error: ")));
}
