// The flag check: the matching rule, missing and superfluous flags, the country
// question and the place memory, silent mode. The changes written: flagfrm_test.
#include "flags/flagcheck.h"

#include "model/loadgedcom.h"
#include "support/testfiles.h"
#include "support/testflags.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace qm;
using qmtest::testflag;
using qmtest::testflagdefs;

namespace {

// A family file of tests/data/flags.
std::unique_ptr<gedcomindex> load(const char* name, const flagtable& defs = testflagdefs())
{
    return loadgedcombytes(qmtest::databytes(QStringLiteral("flags/") + QLatin1String(name)), defs);
}

// Answers every country question with one country, counting the questions.
struct answers {
    QString country;
    bool always = false;
    int asked = 0;
    std::vector<countryquestion> questions{};

    countryasker asker()
    {
        return [this](const countryquestion& q) {
            ++asked;
            questions.push_back(q);
            return countrychoice{static_cast<int>(q.countries.indexOf(country)), always};
        };
    }
};

TEST(FlagMatch, ExactDateOrFourCharacterYearWithin)
{
    // A full date matches exactly (case counts), a year anywhere within; the country plays no part.
    const flagrec day = testflag("__D", "Day", "3 APR 1881", "UK");
    const flagrec year = testflag("__Y", "Year", "1881", "Canada");
    const flagrec month = testflag("__M", "Month", "APR 1881", "UK");
    const flagrec empty = testflag("__E", "Empty", "", "UK");
    const struct {
        const char* event;
        const flagrec& flag;
        bool matches;
    } cases[] = {{"3 APR 1881", day, true},   {"4 APR 1881", day, false},  {"3 apr 1881", day, false},
                 {"1881", day, false},        {"ABT 3 APR 1881", day, false}, {"3 APR 1881", year, true},
                 {"1881", year, true},        {"ABT 1881", year, true},    {"1882", year, false},
                 {"", year, false},           {"3 APR 1881", month, false}, {"", empty, false},
                 {"1881", empty, false}};
    for (const auto& c : cases)
        EXPECT_EQ(eventmatchesflag(c.event, c.flag), c.matches) << c.event << " / " << c.flag.date;
}

// outofstep.ged: John has two 1881 events; Mary holds the 1881 flag and an unallocated one, no census;
// Ann and Pat were counted in 1901 in Dublin (any case), holding no 1901 flag; Kate holds the UK one.
TEST(FlagCheck, RowsForMissingAndSuperfluousFlags)
{
    auto ix = load("outofstep.ged");
    ASSERT_TRUE(ix);
    answers a{QStringLiteral("Ireland"), true};
    const flagcheckresult r = checkflags(*ix, true, QStringLiteral("UK"), a.asker());
    ASSERT_TRUE(!r.cancelled && r.outofstep);
    // Two events of one date give one row; the "always" for Dublin decides DUBLIN unasked.
    EXPECT_EQ(r.addrows, QStringList({QStringLiteral("'Census 1881' flag to individual Smith, John (ID: 1)"),
                                      QStringLiteral("'Census Ireland 1901' flag to individual Byrne, Ann (ID: 3)"),
                                      QStringLiteral("'Census Ireland 1901' flag to individual Byrne, Pat (ID: 4)")}));
    // The unallocated flag is never suggested for removal.
    EXPECT_EQ(r.removerows, QStringList({QStringLiteral("'Census 1881' flag from individual Smith, Mary (ID: 2)")}));
    EXPECT_EQ(a.asked, 1);
    std::vector<std::tuple<int, int, bool>> changes;
    for (const auto& c : r.changes)
        changes.emplace_back(c.person, c.flag, c.add);
    EXPECT_EQ(changes, (std::vector<std::tuple<int, int, bool>>{{0, 2, true}, {1, 2, false}, {2, 1, true}, {3, 1, true}}));
    EXPECT_TRUE(r.canchange());
    EXPECT_EQ(r.addlist(), r.addrows);
}

// The question as the window shows it, for a setting among the candidates and one not.
TEST(FlagCheck, CountryQuestionOffersTheCandidatesWithTheSettingPreselected)
{
    auto ix = load("outofstep.ged");
    answers a{QStringLiteral("UK")};
    checkflags(*ix, true, QStringLiteral("Ireland"), a.asker());
    ASSERT_EQ(a.asked, 2); // without "always" both Dublin events are asked
    const countryquestion& q = a.questions[0];
    EXPECT_TRUE(q.person == 2 && q.date == "31 MAR 1901" && q.place == "Dublin");
    EXPECT_EQ(q.countries, QStringList({QStringLiteral("UK"), QStringLiteral("Ireland")}));
    EXPECT_TRUE(q.candidates == (std::vector<size_t>{0, 1}) && q.preselected == 1);
    EXPECT_EQ(a.questions[1].place, "DUBLIN");

    answers none{QStringLiteral("UK")};
    checkflags(*ix, true, QStringLiteral("Canada"), none.asker());
    EXPECT_EQ(none.questions.at(0).preselected, -1);
}

TEST(FlagCheck, PlaceCountryIsRememberedUntilTheFileIsReadAgain)
{
    auto ix = load("outofstep.ged");
    answers a{QStringLiteral("UK"), true};
    const flagcheckresult first = checkflags(*ix, true, QStringLiteral("UK"), a.asker());
    EXPECT_EQ(a.asked, 1);
    EXPECT_EQ(first.addrows.at(1), QStringLiteral("'Census UK 1901' flag to individual Byrne, Ann (ID: 3)"));
    EXPECT_EQ(ix->places[static_cast<size_t>(findplace(*ix, "dublin"))].country, "UK");

    // A later check on the same index asks nothing.
    answers later{QStringLiteral("Ireland")};
    const flagcheckresult second = checkflags(*ix, true, QStringLiteral("UK"), later.asker());
    EXPECT_TRUE(later.asked == 0 && second.addrows == first.addrows);

    // A remembered country that none of the candidates has is asked as for an unknown place.
    ix->places[static_cast<size_t>(findplace(*ix, "Dublin"))].country = "USA";
    answers asked{QStringLiteral("Ireland")};
    checkflags(*ix, true, QStringLiteral("UK"), asked.asker());
    EXPECT_EQ(asked.asked, 2);

    // A fresh load knows no country.
    auto fresh = load("outofstep.ged");
    EXPECT_TRUE(fresh->places[static_cast<size_t>(findplace(*fresh, "Dublin"))].country.empty());
}

TEST(FlagCheck, CancelledQuestionEndsTheCheckWithNothingToChange)
{
    auto ix = load("outofstep.ged");
    answers cancel{QStringLiteral("(none)"), true}; // no option chosen
    const flagcheckresult r = checkflags(*ix, true, QStringLiteral("UK"), cancel.asker());
    EXPECT_EQ(cancel.asked, 1);
    EXPECT_TRUE(r.cancelled && r.changes.empty() && r.addrows.isEmpty() && r.removerows.isEmpty() && !r.canchange());
    EXPECT_TRUE(ix->places[static_cast<size_t>(findplace(*ix, "Dublin"))].country.empty());
    // An answer outside the options ("OK" with none selected) is a cancel too.
    EXPECT_TRUE(checkflags(*ix, true, QStringLiteral("UK"), [](const countryquestion&) {
                    return countrychoice{7, false};
                }).cancelled);
    // With nobody to ask, the question cannot be answered.
    EXPECT_TRUE(checkflags(*ix, true, QStringLiteral("UK")).cancelled);
}

TEST(FlagCheck, SilentModeStopsAtTheFirstIndividualOutOfStep)
{
    // John is out of step: the scan ends with him.
    auto ix = load("outofstep.ged");
    const flagcheckresult r = checkflags(*ix, false, QStringLiteral("UK"));
    EXPECT_TRUE(r.outofstep && r.changes.empty() && r.addrows.isEmpty() && r.peoplechecked == 1);
    EXPECT_TRUE(flagsoutofstep(*ix));

    // Kate holds one 1901 flag (in step), Ann neither (out of step, unasked); Tom is never reached.
    auto two = load("outofsteponsecond.ged");
    answers none{QStringLiteral("UK")};
    const flagcheckresult s = checkflags(*two, false, QStringLiteral("UK"), none.asker());
    EXPECT_TRUE(s.outofstep && s.peoplechecked == 2 && none.asked == 0); // silent mode asks nothing

    // A superfluous flag alone is enough (Mary, counted in 1891, holds the 1881 flag).
    EXPECT_TRUE(flagsoutofstep(*load("superfluousonly.ged")));
}

TEST(FlagCheck, InStepFilesAndEmptyFilesGiveTheTwoNothingRows)
{
    const auto nothing = [](gedcomindex& ix) {
        const flagcheckresult r = checkflags(ix, true, QStringLiteral("UK"));
        EXPECT_FALSE(r.outofstep || r.canchange());
        EXPECT_EQ(r.addlist(), QStringList{QStringLiteral("(There are no individuals with missing census flags)")});
        EXPECT_EQ(r.removelist(),
                  QStringList{QStringLiteral("(There are no individuals with census flags that need to be removed)")});
    };
    // In step: an ABT year event holding its year flag, Kate holding one 1901 flag.
    auto instep = load("instep.ged");
    nothing(*instep);
    EXPECT_FALSE(flagsoutofstep(*instep));
    nothing(*loadgedcombytes("0 HEAD\r\n1 CHAR ANSI\r\n0 TRLR\r\n", testflagdefs()));
    // No allocated flags: flags held and census events are left alone.
    nothing(*load("outofstep.ged", flagtable{}));
}

} // namespace
