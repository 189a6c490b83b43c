// The loader: what it keeps of each record, the name rule, places, the people list's
// order, every encoding and line end, input that must do no harm, and the bundled
// sample file. (A family file read from the disk, or not: OpenFile and SaveRoad.)
#include "model/loadgedcom.h"

#include "support/goldenfiles.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

// A header and the given records, with LF line ends.
std::string ged(const std::string& records)
{
    return "0 HEAD\n1 CHAR ANSI\n" + records + "0 TRLR\n";
}

std::string sv(std::string_view v)
{
    return std::string(v);
}

template <typename numbers>
std::string ids(const numbers& list)
{
    std::string s;
    for (int32_t id : list)
        s += (s.empty() ? "" : ",") + std::to_string(id);
    return s;
}

// What the loader kept of an individual, in one line: the parts it has, in a fixed order.
std::string describe(const personrec& p)
{
    std::string s = std::to_string(p.id) + " " + sv(p.name);
    if (p.hasbirthdate)
        s += " born " + sv(p.birthdate);
    if (p.hasbirthplace)
        s += " at " + sv(p.birthplace);
    if (p.hasdeathdate)
        s += " died " + sv(p.deathdate);
    if (!p.sex.empty())
        s += " sex " + sv(p.sex);
    if (p.famc)
        s += " famc " + std::to_string(p.famc);
    if (!p.fams.empty())
        s += " fams " + ids(p.fams);
    if (!p.sourceids.empty())
        s += " cites " + ids(p.sourceids);
    if (!p.flagids.empty())
        s += " flags " + ids(p.flagids);
    for (const censusrec& c : p.census)
        s += " | CENS " + sv(c.date) + ";" + sv(c.place) + ";" + sv(c.address) + ";" + sv(c.age) + ";" + ids(c.sourceids);
    for (const residencerec& r : p.residences)
        s += " | RESI " + sv(r.date) + ";" + sv(r.place);
    return s;
}

// All the index holds, one line per item, to be compared whole with a golden file.
std::string dump(const gedcomindex& ix)
{
    std::string s = std::string(encodingname(ix.encoding)) + (ix.bom ? " with BOM" : "") + ", next source "
                    + std::to_string(ix.nextsourceid) + ", last object " + std::to_string(ix.maxobjectid)
                    + ", last note " + std::to_string(ix.maxnoteid) + ", head " + std::to_string(ix.hashead)
                    + ", census events " + std::to_string(ix.censusevents) + ", census sources "
                    + ids(ix.censussources) + "\n";
    for (const personrec& p : ix.people)
        s += describe(p) + "\n";
    for (const sourcerec& r : ix.sources)
        s += "source " + std::to_string(r.id) + " " + sv(r.title) + (r.iscensus ? " (census)" : "") + " objects "
             + ids(r.objectids) + "\n";
    for (const objectrec& o : ix.objects)
        s += "object " + std::to_string(o.id) + " " + sv(o.form) + "|" + sv(o.title) + "|" + sv(o.file) + "|"
             + sv(o.date) + " asid " + std::to_string(o.maxasid) + "\n";
    for (const placerec& p : ix.places)
        s += "place " + sv(p.name) + " " + std::to_string(p.count) + "\n";
    for (const flagrec& f : ix.flags)
        s += "flag " + f.code + " " + f.name + " " + std::to_string(f.count) + "\n";
    return s;
}

std::unique_ptr<gedcomindex> data(const char* name, const flagtable& defs = {})
{
    return loadgedcombytes(qmtest::databytes(QStringLiteral("model/%1.ged").arg(QLatin1String(name))), defs);
}

using strings = std::vector<std::string>;

} // namespace

// Each input of tests/data/model loads into the index in the golden file of its name: record numbers,
// the name rule and its mended faults (no slash, a lone or no closing slash, a suffix), birth details
// ending at the next level-1 line, census events, residences, citations, families, flags, objects,
// places grouped ignoring case, bad identifiers, every encoding and byte-order mark, every line end.
TEST(LoadGedcom, KeepsWhatEachRecordHolds)
{
    flagtable defs;
    defs.push_back({"__C1881", "Census 1881", "3 APR 1881", 0, "UK"});
    for (const char* name : {"norecords", "records", "names", "births", "sources", "census", "families", "places",
                             "badids", "ansi", "utf8bom", "utf16lebom", "utf16le", "utf16bebom", "utf16be", "ends_crlf",
                             "ends_lf", "ends_cr", "ends_lfcr", "ends_mixed"}) {
        SCOPED_TRACE(name);
        const auto ix = data(name, std::string_view(name) == "families" ? defs : flagtable{});
        EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("model/%1.txt").arg(QLatin1String(name)), dump(*ix)));
    }
}

TEST(LoadGedcom, LabelsListsAndPlaceLookup)
{
    const auto names = data("names"), births = data("births");
    EXPECT_EQ(personlabel(names->people.at(11), false), QStringLiteral("<no name> (ID: 12)"));
    EXPECT_EQ(std::make_tuple(personlabel(births->people.at(5), false), personlabel(births->people[5], true)),
              std::make_tuple(QStringLiteral("Smith, John (3 MAR 1851)"), QStringLiteral("Smith, John (ID: 6)")));

    // The list of existing census sources is in the one list order, whatever
    // the locale: letter case set aside.
    strings listed;
    for (const sourceitem& item : censussourcelist(*data("sources")))
        listed.push_back(item.title.toStdString() + " " + std::to_string(item.source));
    EXPECT_EQ(listed, (strings{"1881 CENSUS of Leeds 1", "Census 1841 Eire 4", "census 1851 Eire 3",
                               "Censuses of Wales 2"}));

    const auto ix = data("places");
    EXPECT_EQ(std::make_tuple(findplace(*ix, "LEEDS"), findplace(*ix, "z\xC3\xBCRICH"), findplace(*ix, "Hull")),
              std::make_tuple(1, 3, -1));
    for (const char* typed : {"HULL", "york", ""})
        insertplace(*ix, typed);
    strings places;
    for (const placerec& p : ix->places)
        places.push_back(sv(p.name) + " " + std::to_string(p.count));
    EXPECT_EQ(places, (strings{"bath 1", "HULL 1", "Leeds 2", "York 2", "Z\xC3\xBCrich 2"}));
    EXPECT_EQ(findplace(*ix, "hull"), 1);
}

TEST(LoadGedcom, PeopleListOrderAndLimit)
{
    EXPECT_EQ(sortedpeople(*data("order"), true), (std::vector<int32_t>{4, 1, 2, 3, 0}));
    // Accented names sort among their plain letters (the record number then decides).
    EXPECT_EQ(sortedpeople(*data("order_accents"), true), (std::vector<int32_t>{3, 4, 1, 2, 0}));

    gedcomindex big;
    big.people.resize(32000);
    EXPECT_TRUE(peoplelistshown(big));
    big.people.resize(32001);
    EXPECT_FALSE(peoplelistshown(big));
    EXPECT_TRUE(nopeoplemessage().startsWith(QStringLiteral("There are no individuals recorded in the selected file.")));
}

TEST(LoadGedcom, BadInputLoadsWithoutHarm)
{
    // NUL bytes, an over-long line (cut, the lines after it still read),
    // a source number at the top of the range.
    auto n = loadgedcombytes(ged("0 @I1@ INDI\n1 NAME A" + std::string(1, '\0') + "B /C/\n"), {});
    EXPECT_EQ(sv(n->people[0].name), std::string("C, A\0B", 6));
    auto longline = loadgedcombytes(ged("0 @I1@ INDI\n1 NAME " + std::string(3 << 20, 'x') + "\n0 @S2147483647@ SOUR\n"
                                        "0 @I2@ INDI\n"),
                                    {});
    EXPECT_EQ(std::make_tuple(longline->people.size(), longline->nextsourceid), std::make_tuple(size_t(2), 2147483647));
    EXPECT_LE(longline->people[0].name.size(), size_t(1) << 20);

    auto empty = loadgedcombytes("", {});
    EXPECT_FALSE(empty->hashead || !empty->people.empty());
}

// Counts past sixteen bits; enough places (each in two spellings) to make the place
// lookup grow several times; a file that ends inside an individual.
TEST(LoadGedcom, BigCountsManyPlacesAndNoTrailer)
{
    std::string recs = "0 HEAD\n0 @I1@ INDI\n1 _FLGS\n";
    for (int i = 0; i < 40000; ++i)
        recs += "2 __F" + std::to_string(i % 3) + " F\n";
    recs += "1 CENS\n";
    for (int i = 0; i < 40000; ++i)
        recs += "1 FAMS @F" + std::to_string(i) + "@\n";
    recs += "1 CENS\n";
    for (int i = 0; i < 40000; ++i)
        recs += "2 SOUR @S" + std::to_string(i) + "@\n";
    for (int i = 0; i < 40000; ++i)
        recs += "0 @I" + std::to_string(i + 2) + "@ INDI\n";
    recs += "0 @F1@ FAM\n";
    for (int i = 0; i < 5000; ++i)
        recs += "2 PLAC Place " + std::to_string(i) + "\n2 PLAC PLACE " + std::to_string(i) + " \n";
    auto ix = loadgedcombytes(recs + "0 @I40002@ INDI\n1 FAMS @F1@\n1 CENS\n2 PLAC place 7\n2 SOUR @S3@", {});
    ASSERT_EQ(ix->people.size(), 40002u);
    const personrec& p = ix->people[0];
    EXPECT_EQ(std::make_tuple(p.flagids.size(), p.fams.size(), p.fams.back(), ix->flags.at(0).count),
              std::make_tuple(size_t(40000), size_t(40000), 39999, 13334));
    EXPECT_EQ(std::make_pair(p.citecount(), p.census.at(1).citecount()), std::make_pair(40000, 40000));
    EXPECT_TRUE(ix->people[40000].id == 40001 && !peoplelistshown(*ix));
    ASSERT_EQ(ix->places.size(), 5000u);
    for (size_t i = 0; i < ix->places.size(); ++i) {
        EXPECT_TRUE(ix->places[i].name.starts_with("Place "));
        EXPECT_EQ(ix->places[i].count, ix->places[i].name == "Place 7" ? 3 : 2);
        EXPECT_TRUE(i == 0 || placekey(ix->places[i - 1].name) < placekey(ix->places[i].name)) << i;
    }
    EXPECT_EQ(describe(ix->people.back()), "40002 <no name> fams 1 cites 3 | CENS ;place 7;;;3");
}

// The bundled sample: a CR LF, UTF-8 Family Historian file with the
// households its README promises (written out whole in model/sample.txt), the
// 1881 one left for the user to enter.
TEST(SampleFile, LoadsTheFamiliesItDescribes)
{
    const std::string bytes = qmtest::readfile(qmtest::samplefile());
    EXPECT_EQ(bytes.rfind("0 HEAD\r\n1 SOUR FAMILY_HISTORIAN\r\n", 0), 0u);
    EXPECT_TRUE(bytes.ends_with("\r\n0 TRLR\r\n"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r')) << "CR LF only";

    const loadresult r = loadgedcom(qmtest::samplefile(), flagtable{});
    ASSERT_TRUE(r.index) << r.error.toStdString();
    EXPECT_EQ(r.index->encoding, textencoding::utf8);
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("model/sample.txt"), dump(*r.index)));
    for (const personrec& p : r.index->people) {
        const bool in1881 = p.id == 11 || (p.id >= 27 && p.id <= 29);
        EXPECT_FALSE(in1881 && describe(p).find("CENS 3 APR 1881") != std::string::npos) << p.id;
    }
}
