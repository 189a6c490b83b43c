// The country a place's name tells, and a country the flag check learnt for it.
#include "model/placecountry.h"

#include "model/loadgedcom.h"

#include <gtest/gtest.h>

using namespace qm;

// Each case pairs a place name with the country the name alone gives. The comma-separated last
// part decides, and case and trailing spaces do not matter, as "WALES " shows. A name with one
// part, an empty last part, or no text at all gives unknown.
TEST(PlaceCountry, LastPartOfTheName)
{
    using c = countrycode;
    const std::pair<const char*, countrycode> cases[] = {
        {"Leeds, Yorkshire, England", c::uk},       {"Cardiff, Glamorgan, WALES ", c::uk},
        {"Douglas, Isle Of Man", c::uk},            {"St Helier, Jersey", c::uk},
        {"Boston, Massachusetts, USA", c::usa},     {"Springfield, IL", c::usa},
        {"Boston, Massachusetts", c::usa},          {"Los Angeles, CA", c::unknown},
        {"Berlin, DE", c::unknown},                 {"Dublin, Éire", c::ireland},
        {"Cork, Co. Cork", c::ireland},             {"Skibbereen, County Cork", c::ireland},
        {"Belfast, Antrim, Northern Ireland", c::ireland}, {"Tullamore, King's County", c::ireland},
        {"Toronto, Ontario", c::canada},            {"Halifax, NS", c::canada},
        {"Montréal, Québec, Canada", c::canada},    {"St John's, Newfoundland", c::other},
        {"Sydney, New South Wales, Australia", c::other}, {"Leeds", c::unknown},
        {"Leeds, ", c::unknown},                    {"", c::unknown},
    };
    for (const auto& [place, country] : cases)
        EXPECT_EQ(countryofplacename(place), country) << place;
    // countryname of other is empty, so joining Ireland and other with a bar gives just
    // "Ireland|".
    EXPECT_EQ(countryname(c::ireland) + u'|' + countryname(c::other), QStringLiteral("Ireland|"));
    EXPECT_EQ(countryofname(QStringLiteral("Canada")), c::canada);
}

TEST(PlaceCountry, ACountryLearntForThePlaceWins)
{
    // The file holds two places: "Leeds, England" from a CENS event and "Hull" from a RESI event.
    // The flag table is empty.
    auto ix = loadgedcombytes("0 HEAD\r\n0 @I1@ INDI\r\n1 CENS\r\n2 PLAC Leeds, England\r\n1 RESI\r\n2 PLAC Hull\r\n"
                              "0 TRLR\r\n",
                              flagtable{});
    // findplace is given the lowercased name. It marks the stored place with a learnt country of
    // Ireland, which must beat the England in its name.
    ix->places[static_cast<size_t>(findplace(*ix, "leeds, england"))].country = "Ireland";
    EXPECT_EQ(placecountry(*ix, "Leeds, England"), countrycode::ireland);
    // Hull is in the file but has no learnt country, and its name gives none, so the result is
    // unknown.
    EXPECT_EQ(placecountry(*ix, "Hull"), countrycode::unknown);
    EXPECT_EQ(placecountry(*ix, "York, England"), countrycode::uk); // not in the file: its name
}
