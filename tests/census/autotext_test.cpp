/*
 * Tests Auto Text against a small GEDCOM household loaded from test data. Each test builds
 * selection rows (age, unit, occupation) for people in the index, then compares the text made for
 * a census date, country and settings with expected lines or a golden file. It also covers which
 * census layout a country and date choose, the census date check, and who is asked for birth
 * details. Tests that change `index.people` change only their own `household`, which is loaded
 * afresh each time.
 */
#include "census/autotext.h"

#include "model/loadgedcom.h"
#include "support/censusentries.h"
#include "support/testfiles.h"
#include "support/goldenfiles.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

// Builds a row from the person at position `at`, passing that person's id and name, so id and
// position agree. `at` is not range-checked here. The unit defaults to years.
selectionrec row(const gedcomindex& index, int32_t at, const char* age, char16_t unit = u'Y',
                 const char* occupation = "")
{
    const personrec& p = index.people[static_cast<size_t>(at)];
    return qmtest::chosen(p.id, at, std::string(p.name).c_str(), age, occupation, unit);
}

// John Smith (family 10 with Mary Brown; child of 5), wife, children, mother,
// brother, a lodger, an unnamed record; from the 14th Mary Smith, husband John
// Brown, her mother and a surname alone (census/autotext_household.ged).
struct household {
    // `index` refers into `loaded`, so it must be declared after it.
    std::unique_ptr<gedcomindex> loaded =
        loadgedcombytes(qmtest::databytes("census/autotext_household.ged"), flagtable{});
    gedcomindex& index = *loaded;
    std::vector<selectionrec> rows() const
    {
        // Position 11 is not used. Row 6 is in months and row 10 in days. Positions 13 to 16 are
        // used only by RowsOfTheirOwn.
        return {row(index, 0, "45", u'Y', "Weaver"), row(index, 1, "40"), row(index, 2, "15"),
                row(index, 3, "3"),  row(index, 4, "16"), row(index, 5, "4"),
                row(index, 6, "6", u'M'), row(index, 7, "70"), row(index, 8, "38", u'Y', "Carter"),
                row(index, 9, "22", u'Y', "Lodger"), row(index, 10, "10", u'D'),
                row(index, 12, "12", u'Y', "Servant")};
    }
};

// Every test starts with occscholar off. With it off, a 15-year-old son shows Scholar. With it on,
// that column stays empty.
settings options(bool condition)
{
    settings s;
    s.occscholar = false;
    s.marriagecondition = condition;
    return s;
}

// The text must end in CRLF, so the split leaves one empty last element, which is dropped. For
// example, "a\r\nb\r\n" becomes {"a","b"}.
QStringList lines(const QString& text)
{
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));
    QStringList l = text.split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

} // namespace

TEST(AutoText, WithAndWithoutConditionColumnAndWithAnAlternateSeparator)
{
    household h;
    const auto rows = h.rows();
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("census/autotext_usa1880.txt"),
                                      autotext(rows, h.index, "2 JUN 1880", "USA", options(true)).toStdString()));
    settings s = options(false);
    // With condition off there is no Cond column, and an empty occupation stays an empty field.
    EXPECT_EQ(lines(autotext({rows[0], rows[1]}, h.index, "3 APR 1881", "UK", s)),
              (QStringList{"Name\tRelated\tAge\tOccupation\tBirth Place", "John Smith\tHead\t45\tWeaver\tLeeds, Yorkshire",
                           "Mary Smith\tWife\t40\t\tYork"}));

    // The separator replaces every tab, header included. Condition on gives Mar and Unm in the
    // 1881 layout.
    s.alternateseparator = true;
    s.alternateseparatorcharacter = "|";
    s.marriagecondition = true;
    EXPECT_EQ(lines(autotext({rows[0], rows[2]}, h.index, "3 APR 1881", "UK", s)),
              (QStringList{"Name|Related|Cond|Age|Occupation|Birth Place", "John Smith|Head|Mar|45|Weaver|Leeds, Yorkshire",
                           "William Smith|Son|Unm|15|Scholar|"}));
    // A separator setting left empty keeps the tab.
    s.alternateseparatorcharacter.clear();
    EXPECT_TRUE(autotext({rows[0]}, h.index, "3 APR 1881", "UK", s).startsWith("Name\tRelated"));
}

TEST(AutoText, UkCensusesOf1841And1891And1901)
{
    household h;
    const auto rows = h.rows();
    const std::vector<selectionrec> family = {rows[0], rows[1], rows[7]};
    // The 1841 layout drops Related and Cond even with condition on, and leaves Where Born empty.
    EXPECT_EQ(lines(autotext(family, h.index, "6 JUN 1841", "UK", options(true))),
              (QStringList{"Name\tAge\tOccupation\tWhere Born", "John Smith\t45\tWeaver\t", "Mary Smith\t40\t\t",
                           "Sarah Smith\t70\t\t"}));
    const QStringList late = {"Name\tRelated\tCond\tAge\tOccupation\tBirth Place",
                              "John Smith\tHead\tM\t45\tWeaver\tLeeds, Yorkshire", "Mary Smith\tWife\tM\t40\t\tYork",
                              "Sarah Smith\tMother\tW\t70\t\tOtley"};
    // 1891 and 1901 share one layout, with one-letter conditions (M, W, S) instead of Mar and Unm.
    EXPECT_EQ(lines(autotext(family, h.index, "5 APR 1891", "UK", options(true))), late);
    EXPECT_EQ(lines(autotext(family, h.index, "31 MAR 1901", "UK", options(true))), late);
    // A lower-case month with a leading zero still chooses the 1891 layout.
    EXPECT_EQ(lines(autotext({rows[0], rows[2]}, h.index, "05 apr 1891", "UK", options(true)))[2],
              "William Smith\tSon\tS\t15\tScholar\t");

    // Only a UK date in 1841 is shown choosing uk1841. Another country, 1911, or an unreadable
    // date give other.
    EXPECT_EQ(autotextkind("UK", "06 JUN 1841"), censuskind::uk1841);
    EXPECT_EQ(autotextkind("Ireland", "31 MAR 1901"), censuskind::other);
    EXPECT_EQ(autotextkind("UK", "2 APR 1911"), censuskind::other);
    EXPECT_EQ(autotextkind("UK", "not a date"), censuskind::other);
}

// Rows of their own: a head's condition by age, scholars, birth details, a husband's surname.
TEST(AutoText, RowsOfTheirOwn)
{
    household h;
    const auto rows = h.rows();
    const auto line = [&](std::vector<selectionrec> r, const char* date, const char* country, const settings& s) {
        return lines(autotext(r, h.index, date, country, s)).value(static_cast<int>(r.size()));
    };
    // A head's condition follows age in years: 20 gives Unm, 21 gives Mar. An age of 300 in months
    // still gives Unm and is shown as "300 mths".
    EXPECT_EQ(line({row(h.index, 9, "20")}, "2 JUN 1880", "USA", options(true)), "Peter Green\tHead\tUnm\t20\t\t");
    EXPECT_EQ(line({row(h.index, 9, "21")}, "2 JUN 1880", "USA", options(true)), "Peter Green\tHead\tMar\t21\t\t");
    EXPECT_EQ(line({row(h.index, 9, "300", u'M')}, "2 JUN 1880", "USA", options(true)),
              "Peter Green\tHead\tUnm\t300 mths\t\t");

    settings scholar = options(false);
    scholar.occscholar = true;
    EXPECT_EQ(line({rows[0], rows[2]}, "3 APR 1881", "UK", scholar), "William Smith\tSon\t15\t\t");
    // A birth place given in the birth details is the one shown.
    auto son = rows[2];
    // Edited birth details supply the place shown, in place of the index's.
    son.birthedited = true;
    son.birthdate = "1865";
    son.birthplace = "Bradford";
    EXPECT_EQ(line({rows[0], son}, "2 JUN 1880", "USA", options(false)), "William Smith\tSon\t15\tScholar\tBradford");

    // A husband gives his surname to the rows after his only.
    h.index.people[16].name = "Nobody, ";
    const QStringList l = lines(autotext({row(h.index, 13, "30"), row(h.index, 14, "32"), row(h.index, 15, "60"),
                                          row(h.index, 16, "1")},
                                         h.index, "2 JUN 1880", "USA", options(false)));
    EXPECT_EQ(l.mid(1), (QStringList{"Mary Smith\tHead\t30\t\t", "John Brown\tHusb\t32\t\t",
                                     "Sarah Brown\tMother\t60\t\t", "Nobody\t\t1\t\t"})); // nothing after ", "
}

TEST(AutoText, CensusDateChecksAndWhoIsAskedForBirthDetails)
{
    // A valid date gives no result. Only an invalid date asks for focus on the date box; an empty
    // one does not.
    EXPECT_FALSE(checkautotextdate("3 APR 1881"));
    const auto none = checkautotextdate(""), invalid = checkautotextdate("31 FEB 1881");
    ASSERT_TRUE(none && invalid);
    EXPECT_EQ(none->message, "Before using the Auto-text function, you must first choose a date for the census");
    EXPECT_EQ(invalid->message, "You have not selected a valid date for the census - reselect the year from the "
                                "list box above to reset to original value");
    EXPECT_TRUE(!none->focusdate && invalid->focusdate);

    household h;
    // Person 0 already has a birth place, so there is no question. The son has none, until his
    // row's details are edited.
    EXPECT_EQ(checkbirth(row(h.index, 0, "45"), h.index), birthcheck::none); // has a birth place
    auto son = row(h.index, 2, "15");
    EXPECT_EQ(checkbirth(son, h.index), birthcheck::ask);
    son.birthedited = true;
    EXPECT_EQ(checkbirth(son, h.index), birthcheck::none);

    // A birth date, or edited details in the index, are enough to stop the question.
    h.index.people[3].hasbirthdate = true;
    EXPECT_EQ(checkbirth(row(h.index, 3, "3"), h.index), birthcheck::none);
    h.index.people[4].birthedited = true;
    EXPECT_EQ(checkbirth(row(h.index, 4, "16"), h.index), birthcheck::none);

    // An id that differs from the person at that position gives idmismatch. So does position 500,
    // which is beyond the people.
    EXPECT_EQ(checkbirth(qmtest::chosen(99, 5), h.index), birthcheck::idmismatch);
    EXPECT_EQ(checkbirth(qmtest::chosen(6, 500), h.index), birthcheck::idmismatch);
    EXPECT_EQ(idmismatchmessage(), "ID doesn't match - something wrong here. Please contact Quillmark author - see "
                                   "help file for details");
}
