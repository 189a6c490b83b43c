/*
 * Tests the date helpers: recognising typed dates under each order of numbers and locale, writing
 * dates in GEDCOM's English form, completed years, date phrases with ages, the birth line for a
 * person, and checking typed dates against an official one. Most tests build one text line per
 * case and compare the whole text with a golden file, so a change in any single case shows up as a
 * difference there. localeguard swaps the default QLocale for one block so that results which
 * depend on the locale can be checked without leaking into later tests.
 */
#include "model/dates.h"

#include "model/gedcomindex.h"
#include "support/goldenfiles.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace Qt::StringLiterals;

namespace {

// Short builder that keeps the lists of dates readable; out-of-range parts give an invalid QDate.
QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// The census day for most Datephrase rows; it is optional so that one row can have no census day
// at all.
const std::optional<QDate> census1881 = QDate(1881, 4, 3);

// Makes a locale the default for the object's lifetime and restores the earlier default in the
// destructor, even when an expectation inside the block fails.
class localeguard {
public:
    // old_ is initialised before setDefault runs, so it holds the default that was current before.
    explicit localeguard(const QLocale& l) : old_(QLocale()) { QLocale::setDefault(l); }
    ~localeguard() { QLocale::setDefault(old_); }

private:
    QLocale old_;
};

} // namespace

// Each text read under each order of numbers, the day it names written out
// whole in model/recognisedates.txt: English months in any case, numbers in
// the locale's order, four-digit years first the same everywhere.
TEST(Recognisedate, EnglishMonthsInAnyCaseAndNumbersInTheLocaleOrder)
{
    // Short aliases so that the pairs in the inner loop stay compact.
    constexpr dateorder dmy = dateorder::dmy, mdy = dateorder::mdy, ymd = dateorder::ymd;
    std::string out;
    // Accepted spellings are mixed with refusals, such as impossible days (31 FEB, 0 APR, 32 APR),
    // a missing year, two-digit years, unknown month words and trailing text; each refusal is
    // written as "-".
    for (const char* text : {"4 apr 1881", "04 APR 1881", "4 April 1881", "4-Apr-1881", "4 Apr. 1881", "April 4 1881",
                             "apr 4, 1881", " 4  APR 1881 ", "4 aPrIl 1881", "3 Sept 1851", "APR 1881", "29 FEB 1852",
                             "", "1881", "ABT 1881", "BET 1850 AND 1852", "31 FEB 1881", "29 FEB 1851", "0 APR 1881",
                             "32 APR 1881", "4 Apr", "4/4/81", "4 AP 1881", "4 Aprilx 1881", "4 APR 1881 1882",
                             "4 MAI 1881", "4 APR 18810", "4 APR 1881?", "13/13/1881", "4 APR 0000", "3/4/1881",
                             "03.04.1881", "1881-04-03", "13/4/1881"}) {
        // One output line per text: the quoted text, then the result under dmy, mdy and ymd. The
        // separators are carried in the names, so a line reads "text": dmy X, mdy Y, ymd Z.
        out += "\"" + std::string(text) + "\":";
        for (const auto& [order, name] :
             {std::pair{dmy, " dmy "}, std::pair{mdy, ", mdy "}, std::pair{ymd, ", ymd "}}) {
            const std::optional<QDate> day = recognisedate(QString::fromLatin1(text), order);
            out += name + (day ? day->toString(Qt::ISODate).toStdString() : "-");
        }
        out += "\n";
    }
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("model/recognisedates.txt"), out));

    // These four locales pin each of the three orders that localedateorder can return.
    EXPECT_EQ(localedateorder(QLocale(QLocale::German, QLocale::Germany)), dmy);
    EXPECT_EQ(localedateorder(QLocale(QLocale::English, QLocale::UnitedKingdom)), dmy);
    EXPECT_EQ(localedateorder(QLocale(QLocale::English, QLocale::UnitedStates)), mdy);
    EXPECT_EQ(localedateorder(QLocale(QLocale::Chinese, QLocale::China)), ymd);
}

// With no order given, the default locale decides. The same day, 3 April 1881, is typed day first
// under German and month first under US English, and it is always written with English month
// letters.
TEST(Recognisedate, TypedUnderAnyLocaleIsWrittenInEnglish)
{
    {
        localeguard g(QLocale(QLocale::German, QLocale::Germany));
        // value_or(QDate()) turns a failed recognition into an invalid date, which formats as
        // empty text, so the comparison fails instead of reading an empty optional.
        EXPECT_EQ(formatgedcomdate(recognisedate(u"3.4.1881").value_or(QDate())), "03 APR 1881");
        EXPECT_EQ(formatgedcomdate(d(1881, 3, 3)), "03 MAR 1881"); // not "MÄR"
        EXPECT_EQ(formatgedcommonth(d(1850, 10, 1)), "OCT 1850");  // not "OKT"
        // Under the German default, "3.5.1881" reads day first as 3 May, so the new text differs
        // from the official date.
        EXPECT_EQ(validdate(u"3.5.1881"_s, u"3 APR 1881"_s).newtext, u"03 MAY 1881"_s);
    }
    {
        localeguard g(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(formatgedcomdate(recognisedate(u"4/3/1881").value_or(QDate())), "03 APR 1881");
    }
}

TEST(Formatgedcomdate, StampsMonthsAndCompletedYears)
{
    // The day and the year are zero-padded (987 becomes 0987), an invalid date gives empty text,
    // and a month number outside 1 to 12 gives an empty name.
    EXPECT_EQ((QStringList{formatgedcomdate(d(2026, 12, 4)), formatgedcomdate(d(1851, 3, 30)),
                           formatgedcomdate(d(987, 12, 31)), formatgedcomdate(QDate()),
                           formatgedcomtime(QTime(9, 5, 7)), englishmonth(9), englishmonth(13)}),
              (QStringList{u"04 DEC 2026"_s, u"30 MAR 1851"_s, u"31 DEC 0987"_s, u""_s, u"09:05:07"_s, u"SEP"_s,
                           u""_s}));
    // Whole years to the census day of 3 APR 1881 (a birthday on the day counts).
    std::vector<int> years;
    // Born on 3 APR 1851, the age on the census day is 30 because the birthday counts; born on 4
    // APR 1851, it is 29. A birth less than a year after the census day gives 0, and one two years
    // after gives -2.
    for (const QDate& born : {d(1851, 3, 3), d(1851, 4, 3), d(1851, 4, 4), d(1851, 12, 31), d(1881, 5, 1), d(1883, 5, 1)})
        years.push_back(completedyears(born, d(1881, 4, 3)));
    EXPECT_EQ(years, (std::vector<int>{30, 30, 29, 29, 0, -2}));
}

// Each date's words, ages on the census day and years of birth (model/datephrases.txt): ages only from
// plain, ABT, EST and CAL dates with a census day, a month's latest day its last; words of two or more
// letters capitalised, at most twelve (the last keeps the rest). The years alone agree.
TEST(Datephrase, PhrasesAgesAndYears)
{
    // The single-text rows place the census day on either side of a month's last day. The golden
    // file then shows how the latest possible day of a partial date such as "FEB 1852" changes the
    // age.
    const struct {
        std::optional<QDate> census;
        std::vector<const char*> texts;
    } rows[] = {
        {census1881, {"3 MAR 1851", "MAR 1851", "1851", "  12 apr 1851 ", "1851/52", "FEB 1852", "BET 1850 AND 1852",
                      "aft 1851", "AFT 1851", "BEF 3 MAR 1851", "FROM 1850 TO 1852", "TO 1852", "ABT 1851",
                      "EST 3 MAR 1851", "CAL DEC 1849", "ABT", "31 FEB 1851", "0 MAR 1851", "32 MAR 1851",
                      "MARCH 1851", "XYZ 1851", "3 MAR 185", "3 MAR", "INT 3 MAR 1851 (BAPTISM)", "3  MAR 1851", ""}},
        {d(1881, 2, 28), {"FEB 1852"}},
        {d(1881, 3, 1), {"FEB 1852"}},
        {d(1880, 2, 28), {"FEB 1851"}},
        {d(1881, 4, 30), {"APR 1851"}},
        {std::nullopt, {"3 MAR 1851", "MAR 1851", "FEB 1852", "1851", "1851/52", "ABT 1851", "CAL MAR 1851",
                        "CAL DEC 1849", "BET 1850 AND 1852", "AFT 1851", "31 FEB 1851", "ABT", "",
                        "@#DJULIAN@ 3 mar 1751", "3 MAR 1851 A", "1851 and 1852", "3  MAR",
                        "A B C D E F G H I J K LL MM"}},
    };
    std::string out;
    for (const auto& row : rows) {
        for (const char* text : row.texts) {
            const auto r = datephrase(QString::fromLatin1(text), row.census, dateorder::dmy);
            // Each line records the census day, or "no census day", the phrase, the age phrase,
            // whether an age was computed, and the range of birth years.
            out += (row.census ? row.census->toString(Qt::ISODate) : u"no census day"_s).toStdString() + " \""
                   + text + "\" -> \"" + r.phrase.toStdString() + "\"" + r.agephrase.toStdString()
                   + (r.agecomputed ? "" : " (no age)") + ", born " + std::to_string(r.earliestyear) + " to "
                   + std::to_string(r.latestyear) + "\n";
            // dateyears must agree with datephrase on the age flag and both years. This is checked
            // here for each text, apart from the golden file.
            const auto years = dateyears(QString::fromLatin1(text), row.census, dateorder::dmy);
            EXPECT_EQ(std::make_tuple(years.agecomputed, years.earliestyear, years.latestyear),
                      std::make_tuple(r.agecomputed, r.earliestyear, r.latestyear))
                << text;
        }
    }
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("model/datephrases.txt"), out));

    // The census day as the census date box holds it.
    EXPECT_FALSE(datephrase(u"3 MAR 1851", u""_s).agecomputed);
    EXPECT_FALSE(datephrase(u"3 MAR 1851", u"sometime in 1881"_s).agecomputed);
    EXPECT_TRUE(datephrase(u"3 MAR 1851", u"3 APR 1881"_s).agecomputed);
}

TEST(Personinfo, TheLineForAnIndividual)
{
    // A null born or at pointer means that part is not known, and the has-flags are set from it.
    // The rows cover a name written as "Surname, Given" being reordered, an empty name becoming
    // "[No Name]", no age for a range or with no census day, and an empty line when neither birth
    // date nor birth place is known.
    const struct {
        const char *name, *born, *at; // null: not known
        QString census, line;
    } rows[] = {
        {"Smith, John", "ABT 1851", "Leeds", u"3 APR 1881"_s,
         u"John Smith was born in 1851 (approx.) in Leeds and in this census would be aged 29 or 30 (approx.)."_s},
        {"Smith, John", "ABT 1851", "Leeds", u""_s, u"John Smith was born in 1851 (approx.) in Leeds."_s},
        {"Smith, John", "BET 1850 AND 1852", nullptr, u"3 APR 1881"_s, u"John Smith was born between 1850 and 1852."_s},
        {"Plato", nullptr, "Leeds", u"3 APR 1881"_s, u"Plato was born in Leeds."_s},
        {"", nullptr, "Leeds", u"3 APR 1881"_s, u"[No Name] was born in Leeds."_s},
        {"Smith", nullptr, nullptr, u"3 APR 1881"_s, u""_s},
        {"Brontë, Anne", "17 JAN 1820", nullptr, u"3 APR 1881"_s,
         u"Anne Bront\u00eb was born on 17 Jan 1820 and in this census would be aged 61."_s},
    };
    for (const auto& r : rows) {
        personrec p;
        p.name = r.name;
        p.hasbirthdate = r.born != nullptr;
        p.birthdate = r.born ? r.born : "";
        p.hasbirthplace = r.at != nullptr;
        p.birthplace = r.at ? r.at : "";
        EXPECT_EQ(personinfo(p, r.census), r.line) << r.name;
    }
}

// Typed dates checked against the official one (model/validdates.txt): a date is
// written in the GEDCOM form, the official date keeping its spelling however typed;
// text already in that form, and text that is no date, stands.
TEST(Validdate, NormalisesTypedDates)
{
    // Each pair is the typed text and then the official census date; the last pairs check an empty
    // official date, a qualified date, and empty typed text.
    const std::pair<const char*, const char*> rows[] = {
        {"4 apr 1881", "3 APR 1881"}, {"3 APR 1881", "3 APR 1881"}, {" 03 apr 1881", "3 APR 1881"},
        {"3/4/1881", "3 APR 1881"}, {"04 APR 1881", "3 APR 1881"}, {"4 apr 1881", ""}, {"ABT 1881", "3 APR 1881"},
        {"", "3 APR 1881"}};
    std::string out;
    for (const auto& [typed, official] : rows) {
        const datecheck r = validdate(QString::fromLatin1(typed), QString::fromLatin1(official), dateorder::dmy);
        // "stands" means newtext is empty: the typed text is kept as it was.
        out += "\"" + std::string(typed) + "\" against \"" + official + "\": " + (r.isdate ? "a date" : "no date")
               + (r.newtext ? ", written \"" + r.newtext->toStdString() + "\"\n" : ", stands\n");
    }
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("model/validdates.txt"), out));
}
