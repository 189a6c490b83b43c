// Files written by many programs (the shared corpus, in the encodings and line ends
// found in the wild): each loads, and a census entry for two individuals changes only
// their records and adds the new source, every other record coming out as it was.

#include "writer/rewritefile.h"

#include "model/loadgedcom.h"
#include "platform/linereader.h"
#include "support/savefolder.h"
#include "support/censusentries.h"

#include <QDirIterator>

#include <algorithm>
#include <charconv>
#include <map>

using namespace qm;

namespace {

using record = std::vector<std::string>;

std::string_view lefttrim(std::string_view s)
{
    return s.substr(std::min(s.find_first_not_of(" \t"), s.size()));
}

// The file's lines (UTF-8 for UTF-16 files) cut into records at level-0 lines.
std::vector<record> records(const std::string& bytes)
{
    linereader r;
    r.openbytes(bytes);
    std::vector<record> out(1);
    for (std::string_view line; r.next(line);) {
        if (lefttrim(line).starts_with("0"))
            out.emplace_back();
        out.back().emplace_back(line);
    }
    return out;
}

int64_t indinumber(const record& rec)
{
    int64_t n = -1;
    const std::string_view t = rec.empty() ? std::string_view() : lefttrim(rec.front());
    if (t.starts_with("0 @I"))
        std::from_chars(t.data() + 4, t.data() + t.size(), n);
    return n;
}

// The old record without its change stamp is kept, in order, inside the new one.
::testing::AssertionResult keptinside(const record& before, const record& after)
{
    const auto upper = [](std::string_view l) {
        std::string up(lefttrim(l).substr(0, 6));
        std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return std::toupper(c); });
        return up;
    };
    size_t j = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (upper(before[i]) == "1 CHAN") {
            while (i + 1 < before.size() && (upper(before[i + 1]) == "2 DATE" || upper(before[i + 1]) == "3 TIME"))
                ++i;
            continue;
        }
        while (j < after.size() && after[j] != before[i])
            ++j;
        if (j++ == after.size())
            return ::testing::AssertionFailure() << "line lost: " << before[i];
    }
    if (std::count(after.begin(), after.end(), "1 CENS") < 1 || std::count(after.begin(), after.end(), "1 CHAN") != 1)
        return ::testing::AssertionFailure() << "no census event or not one change stamp in " << after.front();
    return ::testing::AssertionSuccess();
}

void checkfile(const std::string& input, const std::string& name)
{
    SCOPED_TRACE(name);
    auto ix = loadgedcombytes(input, {});
    ASSERT_TRUE(ix && ix->hashead);
    const auto before = records(input);
    // One individual for each record whose level-0 line begins "0 @I" after any spaces and tabs.
    EXPECT_EQ(static_cast<int64_t>(ix->people.size()), std::count_if(before.begin(), before.end(), [](const record& r) {
                  return !r.empty() && lefttrim(r.front()).starts_with("0 @I");
              }));
    for (size_t i = 1; i < ix->places.size(); ++i)
        EXPECT_LT(placekey(ix->places[i - 1].name), placekey(ix->places[i].name));

    std::map<int32_t, int> ids;
    for (const personrec& p : ix->people)
        ++ids[p.id];
    rewriterequest r;
    r.entry = qmtest::censusof(QString::number(ix->nextsourceid), "Census 1881 Leeds RG11/1 (Test)", "Leeds");
    r.entry.reference = QStringLiteral("RG11/1");
    r.entry.sourcetext = QStringLiteral("Line one\r\nLine two");
    for (size_t i : {size_t(0), ix->people.size() - 1})
        if (i < ix->people.size() && ix->people[i].id > 0 && ids[ix->people[i].id] == 1
            && (r.entry.selection.empty() || r.entry.selection[0].id != ix->people[i].id))
            r.entry.selection.push_back(qmtest::chosen(ix->people[i].id, static_cast<int32_t>(i), "Someone", "30", "Weaver"));
    if (r.entry.selection.size() < 2)
        return; // fewer than two individuals with plain, unique identifiers
    std::string output;
    const rewriteresult res = rewritebytes(input, output, *ix, settings{}, r);
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    EXPECT_EQ(res.censusblocks, 2);

    // Without the new source, the records come out as they were, but for the two.
    auto after = records(output);
    const std::string newsource = "0 @S" + std::to_string(ix->nextsourceid) + "@ SOUR";
    const auto added = std::find_if(after.begin(), after.end(),
                                    [&](const record& rec) { return !rec.empty() && rec.front() == newsource; });
    ASSERT_NE(added, after.end());
    after.erase(added);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const int64_t id = indinumber(before[i]);
        if (id == r.entry.selection[0].id || id == r.entry.selection[1].id)
            EXPECT_TRUE(keptinside(before[i], after[i]));
        else
            ASSERT_EQ(before[i], after[i]) << "record " << i << " changed";
    }

    // Read back, each of the two has one census event more.
    auto again = loadgedcombytes(output, {});
    ASSERT_EQ(again->people.size(), ix->people.size());
    for (const selectionrec& s : r.entry.selection) {
        const auto k = static_cast<size_t>(s.personindex);
        EXPECT_EQ(again->people[k].census.size(), ix->people[k].census.size() + 1) << s.id;
    }
}

} // namespace

TEST(CorpusRewrite, EveryFileLoadsAndAnEntryChangesOnlyItsIndividualsAndAddsItsSource)
{
    const QString dir = qmtest::corpusdir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no corpus at " << QM_CORPUS_DIR;
    const qmtest::fixedclock clock(QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9)));
    int files = 0;
    QDirIterator it(dir, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const std::string bytes = qmtest::readfile(path);
        const loadresult fromfile = loadgedcom(path, {});
        ASSERT_TRUE(fromfile.index) << fromfile.error.toStdString();
        EXPECT_EQ(fromfile.index->people.size(), loadgedcombytes(bytes, {})->people.size());
        checkfile(bytes, path.mid(dir.size() + 1).toStdString());
        ++files;
    }
    EXPECT_GT(files, 50);
}
