/*
 * Tests validateentry on a census entry form, plus the household check and the census-source
 * lookup. The fixture fills the form with a complete 1881 Leeds entry, and each test breaks fields
 * to read the message and the focus field that come back. Each call reports only the first failing
 * check. The order test therefore repairs faults one at a time to reach each later check. The
 * source-text question goes through scripted prompts, whose expected answers and history are
 * inspected afterwards.
 */
#include "census/validateentry.h"

#include "model/gedcomindex.h"
#include "platform/scriptedprompts.h"
#include "settings/settings.h"
#include "support/censusentries.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace qm;

namespace {

class ValidateEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale is fixed here for every test and put back to C in TearDown, so the
        // date checks run under the same locale wherever the suite runs.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        f.fullentry = true;
        f.yeartext = QStringLiteral("1881");
        f.officialdate = QStringLiteral("3 APR 1881");
        f.datetext = QStringLiteral("3 APR 1881");
        f.place = QStringLiteral("Leeds");
        f.title = QStringLiteral("Census 1881 Leeds");
        f.reference = QStringLiteral("RG11/4");
        f.sourceid = QStringLiteral("7");
        f.sourcetext = QStringLiteral("John Smith Head 40");
        // One chosen person, with record number 1, list index 0 and age "40" (the argument order
        // matches the row helper further down).
        f.selection = {qmtest::chosen(1, 0, "", "40")};
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Without prompts no question can be asked. first and refused call validateentry afresh, so
    // they reflect the form as it stands at that moment.
    entrycheck check(prompts* p = nullptr) const { return validateentry(f, s, p); }
    QString first() const { return check().message; }
    std::pair<QString, entryfield> refused() const { return {check().message, check().focus}; }

    entryform f;
    settings s;
};

} // namespace

TEST_F(ValidateEntry, ChecksInTheirOrder)
{
    // Everything wrong at once: each fix reveals the next check's message.
    f.selection.clear();
    f.place = QStringLiteral("   ");
    f.title = QStringLiteral(" short ");
    f.yeartext.clear();
    f.datetext = QStringLiteral("31 FEB 1881");
    EXPECT_EQ(first(), QStringLiteral("The census entry must refer to at least 1 person!"));
    // SetUp refills the complete form. This clears every fault at once, so the later checks are
    // reached by re-breaking only the place and the title.
    SetUp();
    f.place = QStringLiteral("   ");
    f.title = QStringLiteral(" short ");
    EXPECT_EQ(refused(), std::pair(QStringLiteral("Location must be specified"), entryfield::place));
    f.place = QStringLiteral("Leeds");
    EXPECT_EQ(refused(), std::pair(QStringLiteral("You must provide a full title for the entry"), entryfield::title));
    f.title = QStringLiteral("Census 1881 Leeds");
    f.yeartext.clear();
    EXPECT_EQ(first(), QStringLiteral("You must select a census year from the list"));
    f.yeartext = QStringLiteral("1881");
    f.datetext = QStringLiteral("31 FEB 1881");
    EXPECT_EQ(first(), QStringLiteral("Invalid date - reselect the year from the list box above to reset to original value"));
    EXPECT_EQ(check().focus, entryfield::date);
    f.datetext.clear();
    EXPECT_FALSE(check().ok) << "an empty date is not a date";
}

TEST_F(ValidateEntry, TitleAndWhereWithinSourceLengths)
{
    // The title is trimmed before its length is counted. Eleven characters inside the spaces is
    // refused, and exactly twelve is accepted.
    f.title = QStringLiteral("  12345678901  ");
    EXPECT_EQ(first(), QStringLiteral("You must provide a full title for the entry"));
    f.title = QStringLiteral("123456789012");
    EXPECT_TRUE(check().ok);

    // When an existing source is cited, the reference is trimmed too. "ab  " counts as 2
    // characters and is refused, while "abc" passes and the source id check comes next.
    f.fullentry = false;
    f.title.clear(); // not looked at when citing an existing source
    f.reference = QStringLiteral("ab  ");
    EXPECT_EQ(refused(), std::pair(QStringLiteral("You must enter the text for the 'Where within Source' entry"),
                                   entryfield::wherewithinsource));
    f.reference = QStringLiteral("abc");
    f.sourceid.clear();
    EXPECT_EQ(first(), QStringLiteral("You must select a source from the drop-down list"));
    f.sourceid = QStringLiteral("3");
    EXPECT_TRUE(check().ok);
}

TEST_F(ValidateEntry, AcceptsCompleteEntryAndNormalisesItsDate)
{
    entrycheck c = check();
    EXPECT_TRUE(c.ok) << c.message.toStdString();
    EXPECT_EQ(std::pair(c.entrydate, c.datechanged), std::pair(QStringLiteral("3 APR 1881"), false));

    // A lower-case month and a one-digit day come back as "04 APR 1881" with datechanged set. The
    // fixture's "3 APR 1881" is returned as typed, with datechanged false.
    f.datetext = QStringLiteral("4 apr 1881");
    c = check();
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(std::pair(c.entrydate, c.datechanged), std::pair(QStringLiteral("04 APR 1881"), true));
}

TEST_F(ValidateEntry, EmptySourceTextIsAskedAbout)
{
    scriptedprompts p;
    // " ab " counts as empty source text. Answering No gives a refusal with an empty message, so
    // the caller has nothing further to show.
    f.sourcetext = QStringLiteral(" ab ");
    p.expect(answer::no, QStringLiteral("The Source Text hasn't been filled in."));
    entrycheck c = check(&p);
    EXPECT_TRUE(!c.ok && c.message.isEmpty());
    const message& asked = p.history().at(0).m;
    EXPECT_TRUE(asked.title == QStringLiteral("Save census") && asked.choice == buttons::yesno
                && asked.defaultanswer == answer::no);

    p.expect(answer::yes);
    EXPECT_TRUE(check(&p).ok);

    // With the warning off, or with three characters of text, nothing is asked. That is why
    // unexpected() stays at zero after the single Yes.
    s.nosourcetextwarning = false;
    EXPECT_TRUE(check(&p).ok);
    f.sourcetext = QStringLiteral("abc");
    s.nosourcetextwarning = true;
    EXPECT_TRUE(check(&p).ok);
    EXPECT_EQ(p.unexpected(), 0);
    EXPECT_TRUE(check().ok) << "without prompts the question is not asked";
}

TEST(CheckHousehold, RowsGivenByRecordNumberAndTheCensusSourceCited)
{
    // index -1 stands for a record number the family file lacks (next check). type is the age-type
    // letter, and its case matters.
    auto row = [](int id, const char* age, char16_t type = u'Y', int index = 0) {
        return qmtest::chosen(id, index, "Smith, John", age, "", type);
    };
    // Ages 40, 3 and 123 with types Y, M and D all pass. Ages " ", "1000" and "4x", a lower-case
    // type and a repeated record number are each refused.
    EXPECT_EQ(checkhousehold({row(1, "40"), row(2, "3", u'M', 1), row(3, "123", u'D', 2)}), QString());
    EXPECT_EQ(checkhousehold({row(9, "4", u'Y', -1)}),
              QStringLiteral("There is no individual with the record number 9 in the family file"));
    EXPECT_EQ(checkhousehold({row(1, "40"), row(1, "40")}),
              QStringLiteral("The individual Smith, John (1) is in the census entry more than once"));
    EXPECT_TRUE(checkhousehold({row(1, " ")}).startsWith(noagemessage()));
    EXPECT_TRUE(checkhousehold({row(1, "1000")}).startsWith(QStringLiteral("The age of Smith, John (1) must be a number")));
    EXPECT_TRUE(checkhousehold({row(1, "4x")}).startsWith(QStringLiteral("The age of")));
    EXPECT_TRUE(checkhousehold({row(1, "4", u'y')}).startsWith(QStringLiteral("The age type of Smith, John (1)")));

    // A source cited must be a census source.
    gedcomindex ix;
    // findcensussource trims the id before matching, so " 4" finds row 1. "5" names a non-census
    // source, "6" is absent, and "x" matches nothing, so each gives -1.
    ix.sources.resize(2);
    ix.sources[0].id = 5; // a parish register
    ix.sources[1].id = 4;
    ix.sources[1].iscensus = true;
    EXPECT_EQ(findcensussource(ix, QStringLiteral(" 4")), 1);
    for (const char* id : {"5", "6", "x"})
        EXPECT_EQ(findcensussource(ix, QLatin1String(id)), -1) << id;
}
