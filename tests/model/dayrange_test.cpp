// Reading the days a GEDCOM date allows: plain, partial, qualified, ranges,
// periods, and what reads as no date.
#include "model/dayrange.h"

#include <gtest/gtest.h>

using namespace qm;

// Qualified dates such as ABT and CAL widen both ends by 731 days, BEF and AFT use the open bounds
// nodaybefore and nodayafter, BET takes its first year, and the dual year 1880/81 reads as 1881.
TEST(DayRange, FormsQualifiersAndRefusals)
{
    const daynumber y1880end = daynumberof(1880, 12, 31), y1881 = daynumberof(1881, 1, 1),
                    y1881end = daynumberof(1881, 12, 31), apr3 = daynumberof(1881, 4, 3);
    const struct {
        const char* text;
        daynumber first, last;
        int year;
    } cases[] = {
        {"3 APR 1881", apr3, apr3, 1881},
        {"03 april 1881", apr3, apr3, 1881},
        {"@#DGREGORIAN@ 3 APR 1881", apr3, apr3, 1881},
        {"APR 1881", daynumberof(1881, 4, 1), daynumberof(1881, 4, 30), 1881},
        {"FEB 1880", daynumberof(1880, 2, 1), daynumberof(1880, 2, 29), 1880},
        {"Q2 1881", daynumberof(1881, 4, 1), daynumberof(1881, 6, 30), 1881},
        {"1881", y1881, y1881end, 1881},
        {"1880/81", y1881, y1881end, 1881},
        {"abt 1881", y1881 - 731, y1881end + 731, 1881},
        {"CAL 3 APR 1881", apr3 - 731, apr3 + 731, 1881},
        {"BEF 1881", nodaybefore, y1880end, 1881},
        {"AFT 1880", y1881, nodayafter, 1880},
        {"BET 1850 AND 1852", daynumberof(1850, 1, 1), daynumberof(1852, 12, 31), 1850},
        {"INT 1881 (from the census)", y1881, y1881end, 1881},
        {"TO 1881", y1881, y1881end, 1881},
    };
    for (const auto& c : cases) {
        const dayrange r = readdayrange(c.text);
        // Every form here must read as valid and as no period; only FROM…TO sets period.
        EXPECT_EQ(std::make_tuple(r.valid, r.first, r.last, r.year, r.period),
                  std::make_tuple(true, c.first, c.last, c.year, false))
            << c.text;
    }
    // Refused: an impossible day, a missing year, a qualifier alone, BET without AND, an era
    // suffix, trailing words, no space between day and month, and empty text.
    for (const char* text : {"(unknown)", "31 FEB 1881", "0 APR 1881", "3 APR", "ABT", "BET 1850", "1881 B.C.",
                             "1881 or so", "31 MAR1901", ""})
        EXPECT_FALSE(readdayrange(text).valid) << text;
    // Day numbers run without gaps, so the day after 28 February differs by exactly one whenever a
    // year has no 29 February.
    EXPECT_EQ(daynumberof(1881, 3, 1) - daynumberof(1881, 2, 28), 1);
    EXPECT_EQ(daynumberof(1900, 3, 1) - daynumberof(1900, 2, 28), 1); // 1900 was no leap year

    // A period: the days certainly within it run from the first date's last day to the second's first.
    const dayrange p = readdayrange("FROM 1885 TO MAR 1905");
    // For a period, first and last are its outer bounds, and fromlast and tofirst are the bounds
    // of the days certainly inside it.
    ASSERT_TRUE(p.valid && p.period);
    EXPECT_EQ(std::make_tuple(p.first, p.last, p.fromlast, p.tofirst),
              std::make_tuple(daynumberof(1885, 1, 1), daynumberof(1905, 3, 31), daynumberof(1885, 12, 31),
                              daynumberof(1905, 3, 1)));
}
