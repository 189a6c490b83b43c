// The family file rewrite against golden files: a small input file and a
// request give an expected file, compared whole.

#include "writer/rewritefile.h"

#include "images/imagechoices.h"
#include "model/loadgedcom.h"
#include "support/savefolder.h"
#include "support/censusentries.h"
#include "support/goldenfiles.h"

#include <functional>

// Each case names only the settings it changes; the others keep their defaults.
#ifdef __GNUC__
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

using namespace qm;
using qmtest::censusof;
using qmtest::chosen;
using qmtest::readfile;
using qmtest::writefile;

namespace {

const flagtable flagdefs{{"__CENSUS_1881", "Census 1881", "1881", 0, "UK"},
                         {"__CENSUS_1851", "Census 1851", "30 MAR 1851", 0, "UK"}};

// The census entry most cases start from: three of family.ged, one with an occupation, one with a
// one-character occupation, one given birth details whose record is the last before the trailer.
censusentry baseentry(const gedcomindex& ix)
{
    censusentry e = censusof(QString::number(ix.nextsourceid), "Census 1881 Leeds RG11/4523/12 (John Smith)",
                             "Leeds, Yorkshire");
    e.address = QStringLiteral("12 High Street");
    e.reference = QStringLiteral("RG11/4523/12");
    e.sourcetext = QStringLiteral("John Smith\tHead\t61\r\n\r\nTom Smith\tSon\t9");
    e.notetext = QStringLiteral("Page torn\n");
    e.year = 1881;
    selectionrec ann = chosen(4, 3, "Lee, Ann", "3", "", u'M');
    ann.birthedited = true;
    ann.birthdate = QStringLiteral("1880 ");
    ann.birthplace = QStringLiteral(" Leeds");
    e.selection = {chosen(1, 0, "Smith, John", "61", "Weaver"), chosen(3, 2, "Smith, Tom", "9", "-"), ann};
    return e;
}

imagechoice image(int32_t id, const char* form, const char* title, bool isnew)
{
    return {id, QString::fromUtf8(form), QString::fromUtf8(title), QStringLiteral("C:\\images\\leeds-%1.jpg").arg(id),
            QStringLiteral("3 APR 1881"), isnew, 0, {}};
}

// A census entry of one individual, the first of the file, for a new source.
void firstof(const gedcomindex& ix, rewriterequest& r, const char* place = "")
{
    r.entry = censusof(QString::number(ix.nextsourceid), "Census 1881", place);
    r.entry.selection.push_back(chosen(ix.people.at(0).id, 0, "Lee, Ann", "30"));
}

// Every typed text of an entry beginning with "@".
void atsigns(const gedcomindex& ix, rewriterequest& r)
{
    firstof(ix, r, "@home");
    r.entry.title = QStringLiteral("@T1@");
    r.entry.reference = QStringLiteral("@R1@");
    r.entry.sourcetext = QStringLiteral("@N1@\r\nx @ y\r\n@S1@");
    r.entry.notetext = QStringLiteral("@N2@");
    r.entry.selection[0].occupation = QStringLiteral("@I1@");
}

struct goldencase {
    const char* name;
    const char* input;
    settings options;
    std::function<void(const gedcomindex&, rewriterequest&)> setup;
    const char* counts = nullptr; // what the run reports, when it matters
};

std::string countsof(const rewriteresult& r)
{
    return "blocks " + std::to_string(r.censusblocks) + " objects " + std::to_string(r.maxobjectid) + " notes "
           + std::to_string(r.maxnoteid) + " flag " + (r.entryflag ? std::to_string(*r.entryflag) : "-") + " given "
           + std::to_string(r.flaggiven) + " changes " + std::to_string(r.flagchangesmade);
}

const goldencase goldencases[] = {
    {"fullentry", "family.ged", {}, [](const gedcomindex& ix, rewriterequest& r) { r.entry = baseentry(ix); }},
    {"fullentry_options", "family.ged",
     {.certainty = 3, .residence = true, .sourcetype = QStringLiteral("Census Return"), .opt1entrydate = true,
      .opt1whereinsource = true, .opt1publicationinfo = true, .entrydatetoday = true, .occplace = false,
      .occage = true, .birthsecondaryevidence = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         r.entry = baseentry(ix);
         r.entry.chosenimages = {image(2, " JPG ", "Leeds p12", true), image(1, "jpg", "Page one", false),
                                 image(3, "", "Leeds p12", true)};
     }},
    {"fullentry_sourcenote", "family.ged",
     {.birthdate = false, .sourcetype = QString(), .asid = false, .sourcenote = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         r.entry = baseentry(ix);
         r.entry.sourcetext.clear();
         r.entry.notetext = QStringLiteral("  ");
         r.entry.address.clear();
         r.entry.chosenimages = {image(2, "png", "Leeds p12", true)};
     }},
    {"fullentry_sourcenote_withnote", "family.ged", {.sourcenote = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         r.entry = baseentry(ix);
         r.entry.notetext = QStringLiteral("First\r\nSecond\rThird\r\n");
     }},
    {"method2", "family.ged",
     {.fullentry = false, .sourceinnote = true, .certainty = 2, .birthsecondaryevidence = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         r.entry = baseentry(ix);
         r.entry.sourceid = QStringLiteral("2");
         r.entry.title = QStringLiteral("Census 1881 Leeds");
         r.entry.reference = QStringLiteral("Folio 12");
         r.entry.chosenimages = {image(1, "jpg", "Page one", false), image(2, "jpg", "Leeds p12", true)};
     }},
    {"method2_sharednote", "family.ged", {.fullentry = false, .image2event = true, .occage = true, .sharednote = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         r.entry = baseentry(ix);
         r.entry.sourceid = QStringLiteral("2");
         r.entry.title = QStringLiteral("Census 1881 Leeds");
         r.entry.reference = QStringLiteral("Folio 12");
         r.entry.chosenimages = {image(2, "jpg", "Leeds p12", true)};
     }},
    {"flaguse", "family.ged", {.flaguse = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         r.entry = baseentry(ix);
         r.entry.selection.pop_back();
         r.entry.selection.push_back(chosen(2, 1, "Renee, Mary", "30", "Weaver"));
     }},
    {"attachimages", "family.ged", {},
     [](const gedcomindex&, rewriterequest& r) {
         r.mode = rewritemode::attachimages;
         r.entry.sourceid = QStringLiteral("2");
         r.entry.title = QStringLiteral("Census 1881 Leeds");
         r.entry.chosenimages = {image(2, "jpg", "Leeds p12", true), image(3, "jpg", "Leeds p12", true)};
     }},
    {"censusdates", "family.ged", {},
     [](const gedcomindex&, rewriterequest& r) {
         r.mode = rewritemode::censusdates;
         // The second is an official date: never rewritten.
         r.datechanges = {{QStringLiteral("30 Mar 1851"), 1, QStringLiteral("30 MAR 1851"), -1, 0},
                          {QStringLiteral("3 APR 1881"), 0, QStringLiteral("4 APR 1881"), -1, 1}};
     }},
    {"flagchanges", "family.ged", {},
     [](const gedcomindex&, rewriterequest& r) {
         r.mode = rewritemode::flagchanges;
         // people: I1, I2, I3, I4; flags: 0 __CENSUS_1881, 1 __CENSUS_1851
         r.flagchanges = {{0, 0, true}, {1, 1, false}, {2, 0, false}, {3, 1, true}, {3, 0, true}};
     }},
    // No anchor source (S4) and no trailer: the new source goes at the end, after the last individual.
    {"notrlr_fullentry", "notrlr.ged", {},
     [](const gedcomindex&, rewriterequest& r) {
         r.entry = censusof(QStringLiteral("5"), "Census 1881 Leeds (Jane Doe)", "Leeds");
         r.entry.sourcetext = QString::fromUtf8("Jane Doe\tHead\t40\tZo\xC3\xAB's mother");
         r.entry.selection.push_back(chosen(1, 0, "Doe, Jane", "40", "Laundress"));
         r.entry.chosenimages = {image(1, "jpg", "Leeds p1", true)};
     }},
    {"notrlr_sharednote", "notrlr.ged", {.fullentry = false, .sharednote = true},
     [](const gedcomindex&, rewriterequest& r) {
         r.entry = censusof(QStringLiteral("1"), "Census 1881 Leeds", "Leeds");
         r.entry.reference = QStringLiteral("Folio 3");
         r.entry.sourcetext = QStringLiteral("Jane Doe\r\n");
         r.entry.notetext = QStringLiteral("Faint");
         r.entry.selection.push_back(chosen(1, 0, "Doe, Jane", "40"));
     }},
    // No source and no multimedia record yet: the new source (number 1) goes before the first submitter,
    // the image before the first note. A one-character occupation gives no OCCU; the record is stamped.
    {"nosources_entry", "nosources.ged", {},
     [](const gedcomindex& ix, rewriterequest& r) {
         firstof(ix, r, "Leeds\r\nYorkshire");
         r.entry.selection[0].occupation = QStringLiteral("-");
         r.entry.chosenimages = {image(1, "jpg", "Leeds p1", true)};
     },
     "blocks 1 objects 1 notes 1 flag - given 0 changes 0"},
    // The first shared note is number 1, before the record that follows the sources.
    {"nonotes_sharednote", "nonotes.ged", {.fullentry = false, .sharednote = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         firstof(ix, r);
         r.entry.sourceid = QStringLiteral("7");
     },
     "blocks 1 objects 0 notes 1 flag - given 0 changes 0"},
    // Indented level numbers are read, and kept on lines not changed; an indented record start ends a run.
    {"indented_entry", "indented.ged", {},
     [](const gedcomindex& ix, rewriterequest& r) {
         firstof(ix, r);
         r.entry.selection.push_back(chosen(3, 2));
         r.entry.selection.push_back(chosen(5, 4));
     },
     "blocks 3 objects 0 notes -1 flag - given 0 changes 0"},
    // Identifiers other programs write: records are cited as they are named.
    {"otherids_method2", "otherids.ged", {.fullentry = false},
     [](const gedcomindex& ix, rewriterequest& r) {
         firstof(ix, r);
         r.entry.sourceid = QStringLiteral("1");
         addexistingimage(r.entry.chosenimages, ix.objects.at(0));
     }},
    {"otherids_attachimages", "otherids.ged", {},
     [](const gedcomindex& ix, rewriterequest& r) {
         r.mode = rewritemode::attachimages;
         r.entry.sourceid = QStringLiteral("1");
         addexistingimage(r.entry.chosenimages, ix.objects.at(0));
     }},
    // Flags are changed in their own block wherever it stands: after the change stamp (I1), in two
    // blocks as an earlier fault wrote them (I2); I3 holds only codes that begin with the one asked
    // to go (codes are compared whole) and is not touched.
    {"flagblocks_changes", "flagblocks.ged", {},
     [](const gedcomindex&, rewriterequest& r) {
         r.mode = rewritemode::flagchanges;
         r.flagchanges = {{0, 0, false}, {0, 1, true}, {1, 0, false}, {2, 1, false}};
     },
     "blocks 0 objects 0 notes -1 flag - given 0 changes 3"},
    // The entry's flag given once (I1 holds it), to one with a longer code (I3), after the change stamp (I4).
    {"flagblocks_flaguse", "flagblocks.ged", {.flaguse = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         firstof(ix, r);
         r.entry.selection.push_back(chosen(3, 2));
         r.entry.selection.push_back(chosen(4, 3));
     },
     "blocks 3 objects 0 notes -1 flag 0 given 2 changes 0"},
    // No flag of the configured country for that census: none is given.
    {"flagblocks_othercountry", "flagblocks.ged", {.country = QStringLiteral("USA"), .flaguse = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         firstof(ix, r);
         r.entry.selection = {chosen(4, 3)};
     },
     "blocks 1 objects 0 notes -1 flag - given 0 changes 0"},
    // A typed text beginning with "@" is written "@@": no reader takes it for a pointer to a record.
    {"atsign_fullentry", "nonotes.ged", {}, [](const gedcomindex& ix, rewriterequest& r) { atsigns(ix, r); }},
    {"atsign_method2", "nonotes.ged", {.fullentry = false, .sourceinnote = true},
     [](const gedcomindex& ix, rewriterequest& r) {
         atsigns(ix, r);
         r.entry.sourceid = QStringLiteral("1");
     }},
    // A file in another character set (ANSEL) keeps its bytes, whatever they mean.
    {"ansel_entry", "ansel.ged", {}, [](const gedcomindex& ix, rewriterequest& r) { firstof(ix, r, "Leeds"); }},
};

class RewriteGolden : public ::testing::TestWithParam<goldencase> {};

} // namespace

// Each case runs through the real file path, the family file both input and output as in a save.
TEST_P(RewriteGolden, WritesTheExpectedFile)
{
    const goldencase& c = GetParam();
    const qmtest::fixedclock clock(QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9)));
    const std::string input = qmtest::databytes(QStringLiteral("writer/") + QString::fromLatin1(c.input));
    ASSERT_FALSE(input.empty());
    auto ix = loadgedcombytes(input, flagdefs);
    const settings& s = c.options;
    rewriterequest r;
    c.setup(*ix, r);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("family.ged"));
    writefile(path, input);
    const rewriteresult res = rewritefile(path, path, *ix, s, r);
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    if (c.counts) {
        EXPECT_EQ(countsof(res), c.counts);
    }
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("writer/%1.ged").arg(QString::fromLatin1(c.name)), readfile(path)));

    // The run in memory writes the same bytes.
    std::string inmemory;
    ASSERT_TRUE(rewritebytes(input, inmemory, *ix, s, r).ok);
    EXPECT_TRUE(qmtest::samebytes(readfile(path), inmemory));
}

INSTANTIATE_TEST_SUITE_P(Cases, RewriteGolden, ::testing::ValuesIn(goldencases),
                         [](const auto& info) { return std::string(info.param.name); });
