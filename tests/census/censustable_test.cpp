/*
 * Tests the fixed census table and its lookups with GoogleTest. The whole table is compared
 * against a golden text file, then per-country year lists, row indexes and date lookups are
 * checked. Last comes findcensus, which takes a chosen country, year text and reference text and
 * returns the official date, any error, and perhaps a new reference text with a cursor position.
 * The reference is rewritten only while it is blank or still equals the prefix last filled in.
 */
#include "census/censustable.h"

#include "support/testfiles.h"
#include "support/goldenfiles.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace Qt::StringLiterals;

TEST(Censustable, TheThirtyThreeCensusesInTheirFixedOrder)
{
    // Country, year, official day, reference prefix (census/censustable.txt).
    std::string table;
    // Each row is rendered as one line, so any change in order or content shows up as a
    // golden-file difference.
    for (const censusdef& c : censustable())
        table += QStringLiteral("%1 %2 %3 %4\n").arg(c.country).arg(c.year).arg(c.date, c.refprefix).toStdString();
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("census/censustable.txt"), table));
}

TEST(Censustable, YearListsAndLookupsTakeTheCountrysRows)
{
    EXPECT_EQ(fillyears(u"UK"_s), QStringList({"1841", "1851", "1861", "1871", "1881", "1891", "1901"}));
    QStringList usa;
    // The USA years run every ten years from 1790 through 1930, fifteen in all.
    for (int y = 1790; y <= 1930; y += 10)
        usa.append(QString::number(y));
    EXPECT_EQ(fillyears(u"USA"_s), usa);
    EXPECT_EQ(fillyears(u"Ireland"_s), QStringList({"1901", "1911"}));
    EXPECT_EQ(fillyears(u"Canada"_s),
              QStringList({"1825", "1831", "1851", "1861", "1871", "1881", "1891", "1901", "1911"}));
    // The country must match exactly.
    EXPECT_TRUE(fillyears(u"uk"_s).isEmpty());
    // An empty country gives no years, just as a wrongly cased one does.
    EXPECT_TRUE(fillyears(u""_s).isEmpty());
    EXPECT_EQ(censusyearcaption(u"Canada"_s), "Canada Census Year:");

    // These are indexes into the whole table. UK 1901 is row 6, Ireland 1901 is 22 and Canada 1901
    // is 31, while UK 1911 is absent and gives -1.
    EXPECT_EQ((std::vector<int>{findcensusrow(u"UK"_s, 1901), findcensusrow(u"Ireland"_s, 1901),
                                findcensusrow(u"Canada"_s, 1901), findcensusrow(u"UK"_s, 1911)}),
              (std::vector<int>{6, 22, 31, -1}));
    // ASSERT stops the test before the next line dereferences a null result.
    ASSERT_TRUE(lookupcensus(u"Canada"_s, 1851));
    EXPECT_EQ(lookupcensus(u"Canada"_s, 1851)->date, "12 JAN 1852");
    // The USA has 1850, not 1851, so the lookup finds nothing.
    EXPECT_FALSE(lookupcensus(u"USA"_s, 1851));
}

// A year chosen: the official date, an error or not, the reference field
// ("ref=" its new text, "|" the cursor, when set) and the prefix filled in last.
TEST(Findcensus, OfficialDateAndTheReferenceFilledInOnlyWhileUntouched)
{
    // Each case is the chosen inputs plus the expected summary string built in the loop below. For
    // example, UK 1871 with reference "RG9/", equal to the last prefix, becomes "RG10/" with the
    // cursor at its end.
    const struct {
        const char* country;
        const char* year;
        const char* reference;
        const char* lastprefix;
        bool autoreference;
        const char* found;
    } cases[] = {
        {"Canada", "1851", "", "", false, "12 JAN 1852 last="},
        {"UK", " 1881 ", "", "", false, "3 APR 1881 last="},
        {"   ", "", "", "", true, " last="},
        {"UK", "1850", "", "RG9/", true, " error last=RG9/"},
        {"UK", "18x1", "", "RG9/", true, " error last=RG9/"},
        {"UK", "1861", "", "", true, "7 APR 1861 ref=RG9/| last=RG9/"},     // empty: the prefix goes in
        {"UK", "1871", "RG9/", "RG9/", true, "2 APR 1871 ref=RG10/| last=RG10/"}, // the prefix filled in last
        {"UK", "1881", "RG9/123", "RG9/", true, "3 APR 1881 last=RG9/"},    // typed into: left alone
        {"UK", "1841", "  ", "RG9/", true, "6 JUN 1841 ref=HO107/| last=HO107/"}, // blank counts as empty
        {"USA", "1880", "HO107/", "HO107/", true, "1 JUN 1880 ref=| last="},  // no prefixes: emptied
        {"UK", "1861", "", "", false, "7 APR 1861 last="},                    // without "Auto Reference"
    };
    for (const auto& c : cases) {
        censuschoice choice;
        choice.country = QString::fromLatin1(c.country);
        choice.yeartext = QString::fromLatin1(c.year);
        choice.referencetext = QString::fromLatin1(c.reference);
        choice.lastrefprefix = QString::fromLatin1(c.lastprefix);
        choice.autoreference = c.autoreference;
        const censusfound r = findcensus(choice);
        QString found = r.date;
        if (!r.error.isEmpty())
            found += QStringLiteral(" error");
        // The reference is shown with "|" at the returned cursor, which is only meaningful when
        // setreference is true.
        if (r.setreference)
            found += QStringLiteral(" ref=") + r.referencetext.left(r.cursor) + u'|' + r.referencetext.mid(r.cursor);
        // The country and year are streamed into the failure message to name the failing case.
        EXPECT_EQ(found + QStringLiteral(" last=") + r.lastrefprefix, QString::fromLatin1(c.found))
            << c.country << " " << c.year;
        if (!r.error.isEmpty()) {
            // The error text is fixed. The cases with "1850" and "18x1" both reach it and keep the
            // last prefix unchanged.
            EXPECT_EQ(r.error, "Serious Error - the year and country chosen are not supported by Quillmark - please "
                               "contact the author");
        }
    }
}
