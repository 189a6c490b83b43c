// The preview of a save: byte for byte what the save then writes; it writes nothing
// itself and refuses what the save refuses.
#include "writer/preview.h"

#include "model/loadgedcom.h"
#include "support/savefolder.h"
#include "support/censusentries.h"
#include "support/goldenfiles.h"

#include <QFileInfo>

using namespace qm;
using qmtest::readfile;

namespace {

// John's record gains a census event in the middle of the file; Mary's, the
// last individual, too; the new source is added before the trailer.
const std::string original = qmtest::databytes(QStringLiteral("writer/preview.ged"));

class Preview : public qmtest::savefolder {
protected:
    void SetUp() override
    {
        savefolder::SetUp();
        qmtest::writefile(family, original);
        loadresult loaded = loadgedcom(family, {});
        ASSERT_TRUE(loaded.index);
        ix = std::move(loaded.index);
        entry = qmtest::censusof(QStringLiteral("1"), "Census 1851 Leeds HO107/2319", "Leeds", "30 MAR 1851");
        entry.reference = QStringLiteral("HO107/2319");
        entry.year = 1851;
        entry.selection = {qmtest::chosen(1, 0, "Smith, John", "40", "Weaver"), qmtest::chosen(3, 2, "Smith, Mary", "38")};
    }

    std::unique_ptr<gedcomindex> ix;
    censusentry entry;
};

} // namespace

TEST_F(Preview, ShowsExactlyWhatTheSaveThenWrites)
{
    const savepreview p = previewentry(*ix, s, entry);
    ASSERT_TRUE(p.ok) << p.message.toStdString();
    EXPECT_TRUE(readfile(family) == original && QDir(s.backupfolder).isEmpty() && !QFileInfo::exists(s.logpath))
        << "nothing written, backed up or logged by the preview";

    const saveoutcome out = saveentry(*ix, s, entry);
    ASSERT_TRUE(out.saved()) << out.message.toStdString();
    EXPECT_EQ(p.newcontent, readfile(family)) << "the preview is byte for byte what the save wrote";

    // Record by record: John and Mary changed, the source added, Peter not shown.
    QStringList shown;
    for (const auto& r : p.records)
        shown << r.header + (r.added ? QStringLiteral(" added") : QStringLiteral(" changed"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("0 @I1@ INDI changed"), QStringLiteral("0 @I3@ INDI changed"),
                                  QStringLiteral("0 @S1@ SOUR added")}));
    EXPECT_EQ(p.records.at(0).oldline, 3);
    for (const diffline& l : p.records[0].lines)
        EXPECT_NE(l.tag, difftag::removed) << "a census entry takes no line away: " << l.text.toStdString();
    EXPECT_EQ(p.gaps[1].count, 2) << "Peter's two lines lie between the changed records";
}

// The whole diff, its hunks headed by their records (John's starts three lines
// before his new lines), with counts that patch(1) accepts.
TEST_F(Preview, UnifiedDiff)
{
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("writer/preview.diff"),
                                      unifieddiff(previewentry(*ix, s, entry)).toStdString()));
}

TEST_F(Preview, RefusesWhatTheSaveRefuses)
{
    entry.selection[0].occupation = QStringLiteral("Weaver \u2227");
    savepreview p = previewentry(*ix, s, entry);
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(p.message.contains(QStringLiteral("occupation of Smith, John"))) << p.message.toStdString();

    entry.selection[0].occupation.clear();
    qmtest::writefile(family, original + "0 @I9@ INDI\r\n");
    p = previewentry(*ix, s, entry);
    EXPECT_TRUE(!p.ok && p.changed);
    EXPECT_TRUE(p.message.endsWith(QStringLiteral("has been modified by another application and will be reloaded.")));
}
