#include "census/householdcheck.h"

#include "model/loadgedcom.h"
#include "settings/settings.h"
#include "support/censusentries.h"
#include "support/testfiles.h"
#include "tools/findindividual.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace qm;

namespace {

struct row {
    int32_t id;
    const char* age;
    char16_t agetype = u'Y';
};

// census/household1881.ged: John and Mary with their children; Samuel, John's father,
// died 1875; Harry joined only through his father Walter, John's brother; Lodger Pratt
// and Eliza (a second record of Mary) alone; Jane has a census event of 3 APR 1881,
// Kate a residence fact of it, Bob a citation of the census source S5 of another date.
class HouseholdCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ix = loadgedcombytes(qmtest::databytes("census/household1881.ged"), flagtable{});
        ASSERT_TRUE(ix);
        entry = qmtest::censusof(QStringLiteral("6"), "Census 1881 Leeds", "Leeds", "3 APR 1881");
        entry.year = 1881;
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    std::vector<householdfinding> check(std::initializer_list<row> rows)
    {
        entry.selection.clear();
        for (const row& r : rows)
            entry.selection.push_back(qmtest::chosen(r.id, personofid(*ix, r.id), "", r.age, "", r.agetype));
        return householdcheck(*ix, s, entry);
    }

    // The findings as "row:kind" words, for one comparison per case.
    static std::string kinds(const std::vector<householdfinding>& found)
    {
        static const char* names[] = {"age", "diedbefore", "notborn", "entered", "twice", "unrelated"};
        std::string out;
        for (const householdfinding& f : found)
            out += (out.empty() ? "" : " ") + std::to_string(f.row + 1) + ':' + names[static_cast<int>(f.kind)];
        return out;
    }

    std::unique_ptr<gedcomindex> ix;
    settings s;
    censusentry entry;
};

} // namespace

TEST_F(HouseholdCheck, AgeAgainstTheBirthDateAndRoundedAgesOf1841)
{
    // Walter (John's brother, no birth date) first, so that only the age is found.
    struct agecase {
        row r;
        bool found;
        const char* why;
    };
    const agecase cases[] = {
        {{1, "41"}, false, "exact date, right age"},
        {{1, "43"}, false, "exact date, two years out"},
        {{1, "44"}, true, "exact date, three years over"},
        {{1, "38"}, true, "exact date, three years under"},
        {{2, "36"}, false, "ABT 1842 allows 38 or 39, two years less"},
        {{2, "42"}, true, "ABT 1842, three years over"},
        {{3, "8"}, false, "BET 1870 AND 1872 allows 8 to 11"},
        {{3, "11"}, false, "BET 1870 AND 1872, the oldest"},
        {{3, "12"}, true, "BET: no slack beyond the bounds"},
        {{3, "7"}, true, "BET: no slack below them either"},
        {{13, "5"}, false, "AFT 1875 allows 5 or less"},
        {{13, "6"}, true, "AFT 1875: older than the bound"},
        {{1, "500", u'M'}, false, "months: 41 years 8 months"},
        {{1, "30", u'M'}, true, "months: 2 years"},
        {{1, ""}, false, "no age typed"},
    };
    for (const agecase& c : cases) {
        EXPECT_EQ(kinds(check({{10, ""}, c.r})), c.found ? "2:age" : "") << c.why;
    }
    const auto found = check({{1, "54"}, {2, "39"}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(findingline(found[0]).toStdString(),
              "Row 1: Smith, John (ID: 1) is entered as aged 54, but by the tree was born on 12 Mar 1840 and in this "
              "census would be aged 41.");
    EXPECT_EQ(found[0].severity, findingseverity::warning);

    // Samuel, born 1801, is 39 or 40 on 6 JUN 1841; the enumerator wrote 35.
    entry.entrydate = QStringLiteral("6 JUN 1841");
    entry.year = 1841;
    EXPECT_EQ(kinds(check({{5, "35"}, {1, "1"}})), "") << "35 in 1841 stands for 35 to 39";
    EXPECT_EQ(kinds(check({{5, "30"}, {1, "1"}})), "1:age");
    s.country = QStringLiteral("USA");
    EXPECT_EQ(kinds(check({{5, "35"}, {1, "1"}})), "1:age") << "only the UK census rounded";
}

TEST_F(HouseholdCheck, EnteredTwice)
{
    // A census event of this census day; a residence fact only when residence facts are written.
    EXPECT_EQ(kinds(check({{1, "41"}, {7, "5"}, {8, "3"}})), "2:entered");
    s.residence = true;
    const auto found = check({{1, "41"}, {7, "5"}, {8, "3"}});
    EXPECT_EQ(kinds(found), "2:entered 3:entered");
    EXPECT_EQ(found[1].message.toStdString(),
              "Smith, Kate (ID: 8) already has a residence fact of this census dated 3 APR 1881 at Leeds: is this "
              "household entered twice?");
    // Citing an existing census source: its citations count whatever their date.
    s.residence = false;
    EXPECT_EQ(kinds(check({{1, "41"}, {9, "6"}})), "");
    s.fullentry = false;
    entry.sourceid = QStringLiteral("5");
    EXPECT_EQ(kinds(check({{1, "41"}, {9, "6"}})), "2:entered");
}

TEST_F(HouseholdCheck, UnrelatedIsInformation)
{
    // Harry is John's nephew through Walter, a long chain: related.
    EXPECT_EQ(kinds(check({{1, "41"}, {11, "5"}})), "");
    // A lodger and a second record never joined to the family are found, as information only.
    const auto found = check({{1, "41"}, {2, "39"}, {6, "31"}, {12, "39"}});
    EXPECT_EQ(kinds(found), "3:unrelated 4:unrelated");
    EXPECT_EQ(found[0].severity, findingseverity::information);
    EXPECT_FALSE(anywarning(found));
    // Two unrelated in a household of two are each found; one alone is no finding.
    EXPECT_EQ(kinds(check({{6, "31"}, {12, "39"}})), "1:unrelated 2:unrelated");
    EXPECT_EQ(kinds(check({{6, "31"}})), "");
}

// Dead, not yet born, in two rows; a census date that cannot be read finds nothing.
TEST_F(HouseholdCheck, DeadUnbornTwiceAndUnreadableDates)
{
    auto found = check({{1, "41"}, {5, "80"}, {4, "1"}, {1, "41"}});
    ASSERT_EQ(kinds(found), "2:diedbefore 3:notborn 4:twice");
    EXPECT_EQ((QStringList{found[0].message, found[1].message, found[2].message}),
              (QStringList{"Smith, Samuel (ID: 5) died in 1875 by the tree, before the census day 3 APR 1881.",
                           "Smith, Tom (ID: 4) was born in 1885 by the tree, after the census day 3 APR 1881.",
                           "Smith, John (ID: 1) is in row 1 as well."}));
    entry.entrydate = QStringLiteral("sometime");
    EXPECT_EQ(kinds(check({{1, "90"}, {5, "80"}, {4, "1"}})), "");
}
