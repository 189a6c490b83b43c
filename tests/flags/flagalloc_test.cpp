/*
 * Tests the flag table rules. They cover which names refuseflagname turns away, how allocateflag
 * reuses a named flag or appends one with a derived code, and how deleteflag drops or keeps a flag
 * while renumbering the flag ids individuals hold. They also cover which census dates flagdates
 * offers per country, and what refusedate and refuseyear block. Tables are built inline as code,
 * name, date, count and country. A flag with an empty date is treated as unallocated, which is
 * what allocatedflags and unallocatedflags split on.
 */
#include "flags/flagalloc.h"

#include "model/gedcomindex.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

const QString toosimilar = QStringLiteral(
    "Name is too similar to an existing flag name. Please choose another name. If an existing flagname has the same "
    "first 13 characters (ignoring anything other than letters, digits or spaces) then they are deemed to be too "
    "similar.");

// Gives the refusal text, or an empty string when the name is accepted.
QString refusedname(const flagtable& t, const QString& typed)
{
    const auto r = refuseflagname(t, typed);
    return r ? r->text : QString();
}

// The codes of the flags an individual holds.
std::vector<std::string> heldcodes(const gedcomindex& ix, size_t person)
{
    std::vector<std::string> out;
    // flagids are positions in ix.flags. Mapping them back to codes lets the delete test compare
    // holdings across renumbering.
    for (const int32_t f : ix.people[person].flagids)
        out.push_back(ix.flags[static_cast<size_t>(f)].code);
    return out;
}

TEST(FlagNames, RefusesEmptyTakenAndTooSimilarNames)
{
    // "census 1881" and "Census. 1881!" yield __CENSUS_1881 and so clash by code. "Family Search
    // Records" shares the 13 significant characters "Family Search" with an existing name. The
    // exact name, once trimmed, gets its own message, and name matching is case-sensitive.
    const flagtable t{{"__CENSUS_1881", "Census 1881", "3 APR 1881", 0, "UK"},
                      {"__FAMILY_SEARCH", "Family Search Census", "", 2, ""}};
    // Same code: letter case, punctuation, a difference after 13 significant characters.
    EXPECT_EQ(refusedname(t, QStringLiteral("census 1881")), toosimilar);
    EXPECT_EQ(refusedname(t, QStringLiteral("Census. 1881!")), toosimilar);
    EXPECT_EQ(refusedname(t, QStringLiteral("Family Search Records")), toosimilar);
    EXPECT_EQ(refusedname(t, QStringLiteral("  Census 1881 ")), QStringLiteral("There is already a flag with this name"));
    EXPECT_EQ(refusedname(t, QStringLiteral("Census 1891")), QString());
    EXPECT_EQ(refusedname(t, QStringLiteral("Family Searc")), QString()) << "12 characters: another code";

    // Empty, or nothing a code can be made of (a code "__" is no usable flag).
    for (const char* bad : {"", "   ", "--- !", "."}) {
        const auto r = refuseflagname(t, QString::fromLatin1(bad));
        EXPECT_TRUE(r && r->invalid && r->text == QStringLiteral("This is an invalid flag name")) << bad;
    }
    EXPECT_FALSE(refuseflagname(t, QStringLiteral("census 1881"))->invalid);
    EXPECT_EQ(refusedname(t, QStringLiteral("- 1 -")), QString()) << "a digit is enough";

    // The first flag in table order decides which clash is reported.
    const flagtable u{{"__C1881", "Census 1881x", "", 0, ""}, {"__CENSUS_1881", "x", "", 0, ""},
                      {"__OTHER", "Census 1881", "", 0, ""}};
    // Row 0's code __C1881 comes from "Census 1881x" and does not clash. Row 1's code matches the
    // one made from "Census 1881", so its too-similar message wins over row 2's exact name.
    EXPECT_EQ(refusedname(u, QStringLiteral("Census 1881")), toosimilar);
}

TEST(AllocateFlag, UpdatesTheNamedFlagOrAppendsANewOne)
{
    flagtable t{{"__C1881", "Census 1881", "", 3, ""}, {"__OLD", "Old", "", 1, "UK"}};
    // An existing name returns its row, and only date and country are overwritten. The count of 1
    // is kept.
    EXPECT_EQ(allocateflag(t, QStringLiteral("Old"), QStringLiteral("1881"), QStringLiteral("Canada")), 1u);
    EXPECT_TRUE(t[1].date == "1881" && t[1].country == "Canada" && t[1].count == 1);

    // A new name is appended with count 0. Its code is "__" plus the upper-cased name with
    // underscores for spaces, cut to 15 characters: "__IRELAND_CENSU".
    EXPECT_EQ(allocateflag(t, QStringLiteral("Ireland Census 1901"), QStringLiteral("31 MAR 1901"),
                           QStringLiteral("Ireland")),
              2u);
    ASSERT_TRUE(t.size() == 3 && t[2].code == "__IRELAND_CENSU" && t[2].count == 0);
    // Date and country are each padded to 15 columns. For example, "31 MAR 1901" takes 4 spaces
    // and "Ireland" takes 8.
    EXPECT_EQ(flagrowtext(t[2]), QStringLiteral("31 MAR 1901    Ireland        Ireland Census 1901"));

    // Two flags of one name from the family file: the one picked is the one allocated.
    t.push_back({"__CENSUS_1881", "Census 1881", "", 2, ""});
    // The last argument picks row 3 of the two "Census 1881" rows. Row 0 stays undated and
    // therefore unallocated.
    EXPECT_EQ(allocateflag(t, QStringLiteral("Census 1881"), QStringLiteral("3 APR 1881"), QStringLiteral("UK"), 3), 3u);
    EXPECT_TRUE(t[0].date.empty() && t[3].date == "3 APR 1881");
    EXPECT_EQ(allocatedflags(t), (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(unallocatedflags(t), (std::vector<size_t>{0}));
}

// A held flag keeps its place, losing its census (then unstored: FlagDefsTest); an unheld one leaves.
TEST(DeleteFlag, HeldFlagKeepsItsPlaceUnheldFlagLeaves)
{
    gedcomindex ix;
    ix.flags = {{"__C1881", "Census 1881", "3 APR 1881", 2, "UK"}, {"__C1891", "Census 1891", "1891", 0, "UK"}};
    ix.people.resize(2);
    ix.people[0].flagids = ix.people[1].flagids = {0};
    // Flag 0 has two holders, so only its date is cleared. The row and count stay, and the
    // holders' ids remain valid.
    deleteflag(ix, 0);
    ASSERT_TRUE(ix.flags.size() == 2 && ix.flags[0].date.empty() && ix.flags[0].count == 2);
    EXPECT_EQ(heldcodes(ix, 0), std::vector<std::string>{"__C1881"});
    EXPECT_EQ(unallocatedflags(ix.flags), std::vector<size_t>{0});

    // A count that missed a holder does not take the flag away from under it.
    ix.people[1].flagids = {0, 1};
    deleteflag(ix, 1);
    ASSERT_EQ(ix.flags.size(), 2u);
    deleteflag(ix, 7); // out of range: nothing
    EXPECT_EQ(ix.flags.size(), 2u);

    // Only __FREE is unheld. Deleting it shifts every id above 1 down by one while keeping each
    // list's order, so {2, 0} becomes {1, 0} and {3, 2} becomes {2, 1}.
    ix.flags = {{"__A", "A", "1841", 1, "UK"}, {"__FREE", "Free", "1851", 0, "UK"}, {"__B", "B", "1861", 2, "UK"},
                {"__C", "C", "", 1, ""}};
    ix.people.assign(3, personrec{});
    ix.people[0].flagids = {2, 0};
    ix.people[2].flagids = {3, 2};
    std::vector<std::vector<std::string>> before;
    for (size_t k = 0; k < ix.people.size(); ++k)
        before.push_back(heldcodes(ix, k));
    deleteflag(ix, 1);
    ASSERT_TRUE(ix.flags.size() == 3 && ix.flags[1].code == "__B");
    for (size_t k = 0; k < ix.people.size(); ++k)
        EXPECT_EQ(heldcodes(ix, k), before[k]) << "individual " << k;
    EXPECT_EQ(std::vector<int32_t>(ix.people[0].flagids.begin(), ix.people[0].flagids.end()),
              (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(std::vector<int32_t>(ix.people[2].flagids.begin(), ix.people[2].flagids.end()),
              (std::vector<int32_t>{2, 1}));
}

// The dates offered leave out those allocated; another flag of the country refuses a date or its year.
TEST(FlagDates, DatesOfferedAndRefused)
{
    const flagtable t{{"__A", "A", "3 APR 1881", 0, "UK"},
                      {"__B", "B", "1891", 0, "UK"},
                      {"__C", "C", "2 APR 1871", 0, "Canada"},
                      {"__D", "D", "", 0, "UK"}};
    // Within a country, only dates held exactly are left out. 5 APR 1891 is still offered although
    // B holds the year 1891, and 2 APR 1871 is held only under Canada. A country with no census
    // list, such as France, gets nothing.
    EXPECT_EQ(flagdates(t, QStringLiteral("UK")),
              (QStringList{"6 JUN 1841", "30 MAR 1851", "7 APR 1861", "2 APR 1871", "5 APR 1891", "31 MAR 1901"}));
    EXPECT_EQ(flagdates(t, QStringLiteral("Ireland")), (QStringList{"31 MAR 1901", "2 APR 1911"}));
    EXPECT_EQ(flagdates(t, QStringLiteral("Canada")).size(), 8);
    EXPECT_FALSE(flagdates(t, QStringLiteral("Canada")).contains(QStringLiteral("2 APR 1871")));
    EXPECT_TRUE(flagdates(t, QStringLiteral("France")).isEmpty());

    const flagtable u{{"__A", "A", "1881", 0, "UK"}, {"__B", "B", "31 MAR 1901", 0, "Ireland"},
                      {"__D", "D", "", 0, "Canada"}};
    // A held year blocks every full date in it for that country. Here A's "1881" refuses UK 3 APR
    // 1881, while Canada and a UK 1891 date pass.
    EXPECT_EQ(refusedate(u, QStringLiteral("UK"), QStringLiteral("3 APR 1881")),
              QStringLiteral("Another flag has already been associated with UK 3 APR 1881. Either choose another "
                             "date or press cancel."));
    EXPECT_EQ(refusedate(u, QStringLiteral("Canada"), QStringLiteral("4 APR 1881")), std::nullopt);
    EXPECT_EQ(refusedate(u, QStringLiteral("UK"), QStringLiteral("5 APR 1891")), std::nullopt);
    EXPECT_TRUE(refuseyear(u, QStringLiteral("UK"), QStringLiteral("1881")));
    // A full date blocks its year; only within its own country.
    EXPECT_TRUE(refuseyear(u, QStringLiteral("Ireland"), QStringLiteral("1901")));
    EXPECT_EQ(refuseyear(u, QStringLiteral("UK"), QStringLiteral("1901")), std::nullopt);
    EXPECT_EQ(refusedate(u, QStringLiteral("UK"), QStringLiteral("31 MAR 1901")), std::nullopt);
    EXPECT_EQ(refuseyear(u, QStringLiteral("Canada"), QStringLiteral("1901")), std::nullopt);
}

} // namespace
