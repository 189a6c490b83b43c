// quillmark-cli run as a user would: each command's output and status, tables of
// refusals, and what only the tool does (options, the lock, a file held open).
// What the commands find and write in detail is the logic tests' business.
#include "flags/flagtable.h"
#include "platform/settingsstore.h"
#include "support/clirun.h"
#include "support/goldenfiles.h"
#include "support/heldfile.h"
#include "support/testflags.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>

#include <iostream>
#include <regex>

using qmtest::databytes;
using qmtest::readfile;
using qmtest::writefile;

namespace {

using run = qmtest::clitextrun;

class Cli : public qmtest::clitest {
protected:
    void SetUp() override
    {
        clitest::SetUp();
        writefile(file, family);
    }
    // S1 is cited by two census events of 3 APR 1881; S2 has one image already;
    // Ann's census of 31 MAR 1901 in Dublin may be the UK's or Ireland's.
    const std::string family = databytes("app/census1881and1901.ged");
    void testflags() const { qm::saveflagdefs(*qm::settingsstore::onfile(ini), qmtest::testflagdefs()); }

    QString make(const char* name, const std::string& bytes) const
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(path).path());
        writefile(path, bytes);
        return path;
    }
    // A file that begins as a picture of its type (all the tool looks at).
    QString image(const char* name) const
    {
        const bool png = QByteArray(name).endsWith(".png");
        return make(name, std::string(png ? "\x89PNG\r\n\x1A\n" : "\xFF\xD8\xFF\xE0") + "not really a picture");
    }
    // A refusal: status 2, nothing on standard output, one line on standard error that holds `says`.
    static ::testing::AssertionResult refused(const run& r, const std::string& says)
    {
        if (r.status == 2 && r.out.empty() && r.err.starts_with("quillmark-cli: ")
            && r.err.find(says) != std::string::npos && std::count(r.err.begin(), r.err.end(), '\n') == 1)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "status " << r.status << ", out: " << r.out << ", err: " << r.err;
    }
    static QStringList lines(const run& r)
    {
        return QString::fromStdString(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Output for a golden file: the test's folder and the times of change stamps and backups as fixed words.
    std::string steady(const std::string& written) const
    {
        static const std::regex stamp("(1 CHAN\r?\n\\+?2 DATE )[^\r\n]*(\r?\n\\+?3 TIME )[^\r\n]*");
        static const std::regex backup("QM Backup [0-9_]*");
        QByteArray b = QByteArray::fromStdString(
            std::regex_replace(std::regex_replace(written, stamp, "$1(date)$2(time)"), backup, "QM Backup (time)"));
        b.replace(QDir::toNativeSeparators(dir.filePath(QStringLiteral("backups/"))).toUtf8(), "(folder)/backups/");
        return b.replace(QDir::toNativeSeparators(dir.path() + QLatin1Char('/')).toUtf8(), "(folder)/").toStdString();
    }
};

class CliAddEntry : public Cli {
protected:
    void SetUp() override
    {
        Cli::SetUp();
        writefile(file, smiths);
    }
    // John has no birth details, Mary has; S1 is a census source, S2 a parish register.
    const std::string smiths = databytes("app/smithfamily.ged");

    void setting(const QString& name, const QString& value) const
    {
        qm::settingsstore::onfile(ini)->write(name, value);
    }

    run addentry(const std::string& json, const QString& target = QString(), const QStringList& options = {}) const
    {
        const QString entry = dir.filePath(QStringLiteral("entry.json"));
        writefile(entry, json);
        return cli(QStringLiteral("add-entry"), QStringList{target.isEmpty() ? file : target, QStringLiteral("--entry"), entry}
                                                    + options);
    }
};

const std::string household = R"("individuals": [{"id": 1, "age": "39", "agetype": "Y", "occupation": "Weaver"},
                                                 {"id": 2, "age": 38, "occupation": "-"}])";
// An entry that saves on smithfamily.ged.
const std::string leeds1851 = R"({"year": 1851, "place": "Leeds", "reference": "HO107/2320", )" + household + "}";

} // namespace

TEST_F(Cli, StatsPrintsTheIndexAsOneJsonLine)
{
    // One allocated flag.
    qm::saveflagdefs(*qm::settingsstore::onfile(ini), {{"__C1881", "Census 1881", "3 APR 1881", 0, "UK"}});
    // UTF-8 with a byte-order mark; places that differ only in case; flags
    // __C1891 and __C1881 held; records S4, S9, O6 and N3.
    writefile(file, databytes("app/stats_utf8bom.ged"));
    const run r = cli(QStringLiteral("stats"), {file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    QJsonObject o = r.json();
    EXPECT_TRUE(o.take(QStringLiteral("load_ms")).isDouble());
    // Flags: the defined one and __C1891.
    EXPECT_EQ(o, QJsonDocument::fromJson(R"({"individuals": 2, "sources": 2, "census_sources": 1, "objects": 1,
        "places": 2, "census_events": 2, "flags": 2, "next_source": 10, "maxobjectid": 6, "maxnoteid": 3,
        "encoding": "utf-8"})").object());

    // The option may come first; an 8-bit file without a CHAR line is Windows-1252.
    const QString ansi = make("ansi.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Ren\xE9 /X/\n");
    const run a = qmtest::runcli({QStringLiteral("stats"), QStringLiteral("--settings=") + ini, ansi});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.json().value(QStringLiteral("encoding")), QStringLiteral("windows-1252"));

    // "--" ends the options of every command.
    make("-family.ged", "0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    const run dashed = qmtest::runcli({QStringLiteral("stats"), QStringLiteral("--settings"), ini, QStringLiteral("--"),
                                       QStringLiteral("-family.ged")}, dir.path(), dir.path());
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_EQ(dashed.json().value(QStringLiteral("individuals")), 1) << dashed.out;

    const run help = qmtest::runcli({QStringLiteral("--help")});
    EXPECT_TRUE(help.status == 0 && help.out.find("quillmark-cli stats FILE [--settings S.ini]") != std::string::npos)
        << help.out;
    EXPECT_NE(qmtest::runcli({QStringLiteral("stats"), QStringLiteral("--help")}).out.find("stats FILE"), std::string::npos);
}

TEST_F(Cli, DateCheckListsAndAppliesTheSuggestedChanges)
{
    std::string sample = readfile(qmtest::samplefile());
    writefile(file, sample);
    const run uk = cli(QStringLiteral("date-check"), {file});
    ASSERT_EQ(uk.status, 0) << uk.err;
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/datecheck_sample.txt"), uk.out));
    const run usa = cli(QStringLiteral("date-check"), {file, QStringLiteral("--country"), QStringLiteral("usa")});
    ASSERT_EQ(usa.status, 0);
    EXPECT_TRUE(usa.out.starts_with("Unknown Census dates:\nCensus entries found assumed to be for the USA:\n")) << usa.out;

    for (const auto& [from, to] : {std::pair{"2 DATE 6 JUN 1841", "2 DATE ABT 1841"}, {"2 DATE 7 APR 1861", "2 DATE ABT 1650"}})
        sample.replace(sample.find(from), std::string(from).size(), to);
    writefile(file, sample);
    const run r = cli(QStringLiteral("date-check"), {file, QStringLiteral("--apply")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/datecheck_apply.txt"), steady(r.out)));
    EXPECT_EQ(readfile(lines(r).back().mid(8)), sample) << "the backup";
    const std::string after = readfile(file);
    EXPECT_TRUE(after.find("2 DATE ABT 1841") == std::string::npos && after.find("2 DATE ABT 1650") != std::string::npos);

    // Again: nothing left to change, nothing written.
    const run again = cli(QStringLiteral("date-check"), {file, QStringLiteral("--apply")});
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(again.out.find("Backup:"), std::string::npos);
    EXPECT_TRUE(readfile(file) == after && backups().size() == 1);
}

TEST_F(Cli, CoverageAsJsonAndCsv)
{
    // Ann: 1881 recorded, a residence in 1891; "Smith, "Jack"": born 1885;
    // =Cmd: no dates at all (a name a spreadsheet would run).
    writefile(file, databytes("app/coverage.ged"));
    const auto coverage = [&](const QStringList& args) { return cli(QStringLiteral("coverage"), QStringList{file} + args); };
    const run r = coverage({});
    ASSERT_EQ(r.status, 0) << r.err;
    // One individual a line, for reading and searching big files.
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/coverage.json"), r.out));
    // Canada's census of 12 JAN 1852 is keyed by its year as the census table shows it.
    const run canada = coverage({QStringLiteral("--country"), QStringLiteral("canada")});
    ASSERT_EQ(canada.status, 0) << canada.err;
    EXPECT_EQ(canada.json().value(QStringLiteral("censuses")).toArray().at(2), QStringLiteral("1851"));

    const run all = coverage({QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/coverage.csv"), all.out));
    const run year = coverage({QStringLiteral("--format=CSV"), QStringLiteral("--year"), QStringLiteral("1891"),
                               QStringLiteral("--missing-only")});
    EXPECT_EQ(year.out, "id,name,1891\n3,\"Kelly, Ann\",missing\n12,\"Smith, \"\"Jack\"\"\",missing\n");

    // With "Residence" on, Ann's residence fact of 1891 is her census entry.
    qm::settings s = qmtest::clitestsettings(dir.path());
    s.residence = true;
    qmtest::writeclisettings(ini, s);
    const run resi = coverage({QStringLiteral("--format=csv"), QStringLiteral("--year=1891"), QStringLiteral("--missing-only")});
    EXPECT_EQ(resi.out, "id,name,1891\n12,\"Smith, \"\"Jack\"\"\",missing\n");
}

// John lacks the 1881 flag, Mary holds it without an event (in a block after her
// change stamp); Kate holds the UK 1901 flag for Cork; Ann's country is given.
TEST_F(Cli, FlagCheckListsAndAppliesAfterABackup)
{
    const std::string flagged = databytes("app/flagcheck.ged");
    writefile(file, flagged);
    testflags();
    const QStringList dublin{QStringLiteral("--country-for"), QStringLiteral("dublin=ireland")};
    const run r = cli(QStringLiteral("flag-check"), QStringList{file} + dublin);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/flagcheck_report.txt"), r.out));
    EXPECT_TRUE(readfile(file) == flagged && backups().isEmpty());

    const run applied = cli(QStringLiteral("flag-check"), QStringList{file, QStringLiteral("--apply")} + dublin);
    ASSERT_EQ(applied.status, 0) << applied.err;
    const QStringList out = lines(applied);
    ASSERT_EQ(out.size(), 6);
    ASSERT_TRUE(out[5].startsWith(QStringLiteral("Backup: "))) << out[5].toStdString();
    EXPECT_EQ(readfile(out[5].mid(8)), flagged);
    EXPECT_NE(readfile(file).find("2 SOUR @S1@\r\n1 _FLGS\r\n2 __CENSUS_1881 Census 1881\r\n"), std::string::npos);
    EXPECT_NE(readfile(dir.filePath(QStringLiteral("censuslog.txt"))).find("Made 3 changes."), std::string::npos);

    // In step now: the two nothing rows, and --apply writes nothing.
    const run again = cli(QStringLiteral("flag-check"), QStringList{file, QStringLiteral("--apply")} + dublin);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(lines(again).value(1), QStringLiteral("(There are no individuals with missing census flags)"));
    EXPECT_EQ(backups().size(), 1);
}

TEST_F(Cli, AttachImagesNewFilesAndAnExistingRecord)
{
    qm::settings s = qmtest::clitestsettings(dir.path());
    s.asid = false;
    qmtest::writeclisettings(ini, s);
    const QString page1 = image("page1.png"), page2 = image("page2.jpg");
    const run r = cli(QStringLiteral("attach-images"),
                      {file, QStringLiteral("--source"), QStringLiteral("S1"), QStringLiteral("--image"), page1,
                       QStringLiteral("--object"), QStringLiteral("@O5@"),
                       QStringLiteral("--image=") + page2 + QStringLiteral("=Leeds page 92")});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject j = r.json();
    EXPECT_EQ(j, QJsonObject({{"new_objects", QJsonArray{6, 7}}, {"linked_objects", QJsonArray{5}}, {"log", true},
                              {"source", 1}, {"backup", j.value(QStringLiteral("backup"))}}))
        << r.out;
    EXPECT_EQ(readfile(j.value(QStringLiteral("backup")).toString()), family);

    // The links in the order given, the new records after the last one, titled
    // after the source or as given, dated with the source's census date.
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/cli_attachimages.ged"), steady(readfile(file))));
}

// Unusable files, usage mistakes, refusals: status 2, one line on stderr only, nothing written.
TEST_F(Cli, RefusalsAreOneLineAndWriteNothing)
{
    testflags();
    make("notes.txt", "just some text\n0 @I1@ INDI\n");
    make("empty.ged", "");
    make("text.jpg", "just words");
    image("page1.png");
    image("pages/leeds.jpg");
    // Command lines run in the test's folder, where the files named lie.
    const std::pair<const char*, const char*> cases[] = {
        {"stats missing.ged", ""},
        {"stats .", ""},
        {"stats notes.txt", "0 HEAD"},
        {"stats empty.ged", ""},
        {"stats", ""},
        {"stats family.ged family.ged", ""},
        {"stats family.ged --verbose", ""},
        {"frobnicate", ""},
        {"date-check family.ged --country=France", "--country France"},
        {"date-check", "needs one family file"},
        {"date-check none.ged", "no such file"},
        {"coverage family.ged --year 1850", "--year 1850: UK has no census of that year"},
        {"coverage family.ged --year soon", "--year soon: give a census year"},
        {"coverage family.ged --format xml", "--format xml: give csv or json"},
        {"coverage family.ged --missing", "unknown option --missing"},
        {"coverage family.ged --year", "--year needs a value"},
        {"coverage", "coverage needs one family file"},
        // Ann's country asked and not answered: her event is named. An answer
        // for another place, or a country none of the flags has, is none.
        {"flag-check family.ged", "Byrne, Ann (ID: 3) has a census event (date 31 MAR 1901, place Dublin)"},
        {"flag-check family.ged --apply --country-for=Cork=UK", "Dublin"},
        {"flag-check family.ged --country-for Dublin=Canada", "not of Canada"},
        {"flag-check family.ged --country-for Dublin=Eire", ""},
        {"flag-check family.ged --country-for Dublin", ""},
        {"flag-check --apply", ""},
        {"attach-images family.ged --source 9 --image page1.png", "there is no source @S9@"},
        {"attach-images family.ged --source 1 --object 8", "there is no multimedia record @O8@"},
        {"attach-images family.ged --source 1 --image missing.png", "no such image file"},
        // "5" and "O5" name one record.
        {"attach-images family.ged --source 1 --object 5 --object O5", "This image has already been selected"},
        {"attach-images family.ged --source 1 --image family.ged",
         "You have selected a GEDCOM family history file rather than an image file."},
        {"attach-images family.ged --source 2 --object 5", "@O5@ is already attached to the source @S2@"},
        {"attach-images family.ged --source 1", "attach-images needs"},
        {"attach-images family.ged --source X1 --image page1.png", "--source needs"},
        {"attach-images family.ged --source 1 --image", "--image needs a value"},
        // What the Add a new image... dialog refuses: a file no preview can read,
        // and the file of a multimedia record given by another relative path.
        {"attach-images family.ged --source 1 --image text.jpg",
         "A problem occurred when trying to preview this file."},
        {"attach-images family.ged --source 1 --image ./pages/../pages/leeds.jpg",
         "This image is already loaded into Family Historian and has the title Leeds 1891 page."},
    };
    for (const auto& [line, contains] : cases) {
        const QStringList given = QString::fromLatin1(line).split(u' ') << QStringLiteral("--settings") << ini;
        EXPECT_TRUE(refused(qmtest::runcli(given, dir.path(), dir.path()), contains)) << line;
    }
    // A settings file that is not there, and --settings without one.
    const QString stats = QStringLiteral("stats"), nosuch = dir.filePath(QStringLiteral("nosuch.ini"));
    EXPECT_EQ(qmtest::runcli({stats, file, QStringLiteral("--settings"), nosuch}).status, 2);
    EXPECT_EQ(qmtest::runcli({stats, file, QStringLiteral("--settings")}).status, 2);
    EXPECT_EQ(qmtest::runcli({}).status, 2);
    EXPECT_TRUE(readfile(file) == family && backupfolderempty());
}

// A new source from the title template; then undo takes the change back.
TEST_F(CliAddEntry, NewSourceFromTemplateAndUndo)
{
    const auto undo = [&] { return cli(QStringLiteral("undo"), {file}); };
    EXPECT_TRUE(refused(undo(), "has no change to"));
    const run r = addentry(R"({"year": 1851, "place": "Leeds, Yorkshire", "reference": "HO107/2320",
                               "other": "John Smith", "source_text": "John Smith 39\nMary Smith 38\n", )"
                           + household + "}");
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject j = r.json();
    EXPECT_EQ(readfile(j.value(QStringLiteral("backup")).toString()), smiths);
    EXPECT_EQ(j, QJsonObject({{"source", 3}, {"individuals", 2}, {"images", 0}, {"log", true},
                              {"backup", j.value(QStringLiteral("backup"))}}))
        << r.out;
    // Mary's one-character occupation is none.
    const std::string saved = readfile(file);
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/cli_newsource.ged"), steady(saved)));

    const run undone = undo();
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(readfile(file), smiths);
    const QJsonObject u = undone.json();
    EXPECT_EQ(u, QJsonObject({{"undone", "Census entry added: Census 1851 Leeds, Yorkshire HO107/2320 "
                                         "(John Smith) (ID: 3), 2 individuals"},
                              {"log", true}, {"restored_from", j.value(QStringLiteral("backup"))},
                              {"backup", u.value(QStringLiteral("backup"))}}))
        << undone.out;
    EXPECT_EQ(readfile(u.value(QStringLiteral("backup")).toString()), saved);
    EXPECT_NE(readfile(dir.filePath(QStringLiteral("censuslog.txt"))).find("Change undone: "), std::string::npos);
}

TEST_F(CliAddEntry, CitesExistingSourceWithBirthDetails)
{
    setting(QStringLiteral("Full Entry"), QStringLiteral("0"));
    setting(QStringLiteral("Keep Log"), QStringLiteral("0"));
    // Cites S1 on "1 apr 1851" in 1851; John (6 months), Mary and Ann (10 days)
    // born in " Leeds ", "York" and "".
    const run r = addentry(databytes("app/entry_citesource.json"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.json().value(QStringLiteral("source")).toInt(), 1);
    EXPECT_FALSE(r.json().value(QStringLiteral("log")).toBool() || QFileInfo::exists(dir.filePath("censuslog.txt")));
    // Mary has a birth event already: she gets no second one; an empty birth
    // place gives no PLAC line; citing a source makes none.
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/cli_citesource.ged"), steady(readfile(file))));
}

// Family Historian holds its file open, with or without leave to delete it: a save
// replaces the file whole or fails leaving it as it was, never anything between.
TEST_F(CliAddEntry, FileHeldOpenByAnotherProgramIsReplacedWholeOrNotAtAll)
{
    for (const char* sharing : {"no-share-delete", "share-delete"}) {
        SCOPED_TRACE(sharing);
        writefile(file, smiths);
        run r;
        {
            const qmtest::heldfile held(file, sharing);
            ASSERT_TRUE(held.holding());
            r = addentry(leeds1851);
            EXPECT_EQ(readfile(file).size() == smiths.size(), r.status != 0) << "seen while still held";
        }
        const std::string now = readfile(file);
        if (r.status == 0) {
            EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/cli_leeds1851.ged"), steady(now)));
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(now, smiths);
            EXPECT_TRUE(r.err.starts_with("quillmark-cli: An error occurred (")) << r.err;
            EXPECT_NE(r.err.find("): Census entry not added"), std::string::npos) << r.err;
        }
        std::cout << "[          ] held with " << sharing << ": " << (r.status == 0 ? "saved" : r.err) << "\n";
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.filter(QStringLiteral("family")), QStringList{QStringLiteral("family.ged")})
            << "no temporary file left beside the family file: " << left.join(u' ').toStdString();
    }
}

// Refused entries (status 2, one line on stderr, nothing written): each field reaches
// the entry checks, and what only the tool reads (the JSON, its operands).
TEST_F(CliAddEntry, Refusals)
{
    const std::string base = R"("year": 1851, "place": "Leeds", "reference": "HO107/1", )";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"year": 1852, "place": "Leeds", )" + household + "}", "You must select a census year from the list"},
        {"{" + base + R"("individuals": [{"id": 1, "age": "4"}, {"id": 9, "age": "4"}]})",
         "There is no individual with the record number 9 in the family file"},
        {"{" + base + R"("individuals": [{"id": 1, "age": "4", "occupation": "Weaver ∧"}]})",
         "The occupation of Smith, John holds the character \"∧\""},
        {"[1, 2]", "the entry file"},
        {"{\"year\": ", "the entry file"},
        {R"({"year": "soon"})", "\"year\" must be a whole number"},
        {R"({"year": 1851, "individuals": {"id": 1}})", "\"individuals\" must be a list"},
    };
    for (const auto& [json, message] : cases)
        EXPECT_TRUE(refused(addentry(json), message)) << json;
    EXPECT_EQ(addentry("{}", dir.filePath(QStringLiteral("none.ged"))).status, 2);
    setting(QStringLiteral("Full Entry"), QStringLiteral("0"));
    EXPECT_EQ(addentry("{" + base + R"("source": 2, )" + household + "}").err,
              "quillmark-cli: The source number 2 is not a census source of the family file\n");
    EXPECT_EQ(readfile(file), smiths);
    EXPECT_TRUE(backupfolderempty()) << "refused before the backup";
    EXPECT_TRUE(refused(qmtest::runcli({QStringLiteral("add-entry"), file}, dir.path()), "--entry ENTRY.json"));
}

TEST_F(CliAddEntry, ExampleEntryWorksOnSample)
{
    const QString sample = dir.filePath(QStringLiteral("sample.ged"));
    ASSERT_TRUE(QFile::copy(qmtest::samplefile(), sample));
    const std::string entry = readfile(QStringLiteral(QM_EXAMPLES_DIR "/entry.json"));
    ASSERT_FALSE(entry.empty());
    const run r = addentry(entry, sample);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.json().value(QStringLiteral("individuals")).toInt(), 4);
    EXPECT_NE(readfile(sample).find("2 DATE 3 APR 1881\r\n2 PLAC Hebden Bridge, Yorkshire, England\r\n2 ADDR 27 Hangingroyd Lane\r\n2 AGE 1m\r\n"),
              std::string::npos);
}

// Another Quillmark process saving the same family file holds its lock.
TEST_F(CliAddEntry, WaitsForNoOtherQuillmarkSavingTheFile)
{
    QLockFile other(file + QStringLiteral(".quillmark-lock"));
    ASSERT_TRUE(other.tryLock(0));
    const run r = addentry(leeds1851);
    EXPECT_TRUE(refused(r, "delete the file " + QDir::toNativeSeparators(file).toStdString() + ".quillmark-lock"));
    EXPECT_EQ(r.err.rfind("quillmark-cli: Another Quillmark (process ", 0), 0u) << r.err;
    EXPECT_EQ(readfile(file), smiths);
    EXPECT_TRUE(backupfolderempty()) << "the backup made ahead is removed";
    other.unlock();
    EXPECT_EQ(addentry(leeds1851).status, 0);
}

// A settings file is read as settings or refused; values it lacks are named.
TEST_F(CliAddEntry, SettingsFileThatIsNotOneIsRefusedAndDefaultsAreNamed)
{
    writefile(ini, smiths); // a GEDCOM file given by mistake
    run r = addentry(leeds1851);
    EXPECT_TRUE(refused(r, "cannot be read as Quillmark settings"));
    EXPECT_EQ(readfile(file), smiths);

    writefile(ini, "[General]\nFull%20Entry=1\nSource%20in%20Note=0\nKeep%20Log=0\nLog%20Path=x.txt\n"
                   "Backup%20Folder=" + QDir::toNativeSeparators(dir.filePath(QStringLiteral("backups"))).toStdString()
                   + "\n");
    r = addentry(leeds1851);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("quillmark-cli: warning: the settings file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("take their defaults: Country, Birthdate, Certainty"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No Source Text Warning\n"), std::string::npos) << r.err;
}

// The household check's findings are warnings; --strict refuses on them;
// --dry-run prints the lines the save would write and writes nothing.
TEST_F(CliAddEntry, HouseholdCheckAndDryRun)
{
    // Mary, born 1812, typed as 58 in 1851.
    const std::string entry = R"({"year": 1851, "place": "Leeds", "reference": "HO107/2320", "individuals": [
        {"id": 1, "age": "39"}, {"id": 2, "age": "58"}]})";
    const std::string warning = "quillmark-cli: warning: Row 2: Smith, Mary (ID: 2) is entered as aged 58, but by the "
                                "tree was born in 1812 and in this census would be aged 38 or 39.\n";

    run r = addentry(entry, QString(), {QStringLiteral("--strict")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, warning + "quillmark-cli: the household check found problems (above), so the entry was not "
                               "saved (--strict)\n");
    EXPECT_TRUE(readfile(file) == smiths && backupfolderempty());

    r = addentry(entry, QString(), {QStringLiteral("--dry-run")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, warning);
    EXPECT_TRUE(qmtest::matchesgolden(QStringLiteral("app/cli_dryrun.diff"), steady(r.out)));
    EXPECT_EQ(readfile(file), smiths) << "a dry run writes nothing";
    EXPECT_TRUE(backupfolderempty() && !QFileInfo::exists(dir.filePath(QStringLiteral("censuslog.txt"))));

    // With the setting off, no check; --strict asks for it all the same.
    writefile(file, smiths);
    setting(QStringLiteral("Household Check"), QStringLiteral("0"));
    r = addentry(entry, QString(), {QStringLiteral("--dry-run")});
    EXPECT_TRUE(r.status == 0 && r.err.empty()) << r.err;
    EXPECT_EQ(addentry(entry, QString(), {QStringLiteral("--strict")}).status, 2);
}
