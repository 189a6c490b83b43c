// quillmark-cli add-entry, run as a process on copies of family files.
#include "platform/settingsstore.h"
#include "support/clirun.h"
#include "support/heldfile.h"
#include "support/testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <iostream>

using qmtest::readfile;
using qmtest::writefile;

namespace {

// A small family: John has no birth details, Mary has; S1 is a census source,
// S2 a parish register.
const std::string family = "0 HEAD\r\n1 CHAR ANSI\r\n"
                           "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 FAMS @F1@\r\n"
                           "0 @I2@ INDI\r\n1 NAME Mary /Smith/\r\n1 BIRT\r\n2 DATE 1812\r\n1 FAMS @F1@\r\n"
                           "0 @I3@ INDI\r\n1 NAME Ann /Smith/\r\n1 FAMC @F1@\r\n"
                           "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n"
                           "0 @S1@ SOUR\r\n1 TITL Census 1851 Leeds HO107/2319\r\n"
                           "0 @S2@ SOUR\r\n1 TITL Leeds Parish Register\r\n"
                           "0 TRLR\r\n";

using run = qmtest::clitextrun;

// Each test starts from a fresh copy of the family text in file. It drives the tool as a separate
// process through addentry and checks the process status, its output and the bytes left on disk.
// dir, file, ini and cli come from qmtest::clitest.
class CliAddEntry : public qmtest::clitest {
protected:
    void SetUp() override
    {
        // The base setup runs before the family text is written. Every later byte-for-byte
        // comparison with family relies on file starting from exactly these bytes.
        clitest::SetUp();
        writefile(file, family);
    }

    void setting(const QString& name, const QString& value) const
    {
        // Writes one setting into the settings file ini. Tests call this before addentry so that
        // the run reads the value; the names carry spaces, as in "Full Entry".
        qm::settingsstore::onfile(ini)->write(name, value);
    }

    // The JSON always goes to the same entry.json and overwrites the previous entry. An empty
    // target means the fixture's family file, and any options follow "--entry entry.json" on the
    // command line.
    run addentry(const std::string& json, const QString& target = QString(), const QStringList& options = {}) const
    {
        const QString entry = dir.filePath(QStringLiteral("entry.json"));
        writefile(entry, json);
        return cli(QStringLiteral("add-entry"), QStringList{target.isEmpty() ? file : target, QStringLiteral("--entry"), entry}
                                                    + options);
    }

    // Each part is in the family file as it is now.
    void expectwritten(std::initializer_list<const char*> parts) const
    {
        // The file is read once, so every part is looked for in the same snapshot. Each missing
        // part is reported with the whole file text.
        const std::string now = readfile(file);
        for (const char* part : parts)
            EXPECT_NE(now.find(part), std::string::npos) << part << "\nin:\n" << now;
    }
};

// This is a bare fragment with no braces, which callers splice into an object. Age "39" with
// agetype Y and the number 38 with no agetype both come out as years (39y, 38y). Mary's occupation
// "-" is one character, so she gets no OCCU line.
const std::string household = R"("individuals": [{"id": 1, "age": "39", "agetype": "Y", "occupation": "Weaver"},
                                                 {"id": 2, "age": 38, "occupation": "-"}])";

} // namespace

TEST_F(CliAddEntry, NewSourceFromTemplate)
{
    // With no "source" field a new source is made: S3, after S1 and S2. Its title is built from
    // year, place, reference and (other), and the date 30 MAR 1851 comes from the year alone. The
    // two-line source text becomes a TEXT line plus one CONT line; the trailing newline adds no
    // empty CONT.
    const run r = addentry(R"({"year": 1851, "place": "Leeds, Yorkshire", "reference": "HO107/2320",
                               "other": "John Smith", "source_text": "John Smith 39\nMary Smith 38\n", )"
                           + household + "}");
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject j = r.json();
    // The backup holds the file exactly as it was before the entry was added.
    EXPECT_EQ(readfile(j.value(QStringLiteral("backup")).toString()), family);
    // The whole object is compared, so any extra key fails the test. The backup path is taken from
    // the result itself because it is not known in advance; "log" is true with default settings.
    EXPECT_EQ(j, QJsonObject({{"source", 3}, {"individuals", 2}, {"images", 0}, {"log", true},
                              {"backup", j.value(QStringLiteral("backup"))}}))
        << r.out;
    // A one-character occupation is none.
    expectwritten({"0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 CENS\r\n2 DATE 30 MAR 1851\r\n2 PLAC Leeds, Yorkshire\r\n"
                   "2 AGE 39y\r\n2 SOUR @S3@\r\n1 OCCU Weaver\r\n",
                   "2 AGE 38y\r\n2 SOUR @S3@\r\n1 FAMS",
                   "0 @S3@ SOUR\r\n1 TITL Census 1851 Leeds, Yorkshire HO107/2320 (John Smith)\r\n",
                   "1 TEXT John Smith 39\r\n2 CONT Mary Smith 38\r\n1 "});
}

TEST_F(CliAddEntry, CitesExistingSourceWithBirthDetails)
{
    setting(QStringLiteral("Full Entry"), QStringLiteral("0"));
    // With Keep Log off, the result reports log false and no censuslog.txt appears.
    setting(QStringLiteral("Keep Log"), QStringLiteral("0"));
    // The typed date wins over the year and is written the GEDCOM way.
    const run r = addentry(R"({"year": 1851, "date": "1 apr 1851", "source": 1, "place": "Leeds",
        "reference": "folio 12", "individuals": [
            {"id": 1, "age": "6", "agetype": "M", "birthplace": " Leeds "},
            {"id": 2, "age": "38", "birthplace": "York"},
            {"id": 3, "age": "10", "agetype": "d", "birthplace": ""}]})");
    // Birth dates are worked back from the typed census date. Six months before 1 APR 1851 gives
    // CAL OCT 1850, and ten days before gives CAL 22 MAR 1851; " Leeds " is trimmed to Leeds.
    ASSERT_EQ(r.status, 0) << r.err;
    // The cited source keeps its own number in the result.
    EXPECT_EQ(r.json().value(QStringLiteral("source")).toInt(), 1);
    EXPECT_FALSE(r.json().value(QStringLiteral("log")).toBool());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("censuslog.txt"))));
    // Mary has a birth event already: she gets no second one; an empty birth
    // place gives no PLAC line; citing a source makes none.
    expectwritten({"1 NAME John /Smith/\r\n1 BIRT\r\n2 DATE CAL OCT 1850\r\n2 PLAC Leeds\r\n",
                   "2 DATE 01 APR 1851\r\n2 PLAC Leeds\r\n2 AGE 6m\r\n2 SOUR @S1@\r\n3 PAGE folio 12\r\n",
                   "1 NAME Ann /Smith/\r\n1 BIRT\r\n2 DATE CAL 22 MAR 1851\r\n2 SOUR"});
    // York could only appear as a second birth for Mary, and S3 only if a source had been created.
    for (const char* absent : {"2 PLAC York", "0 @S3@"})
        EXPECT_EQ(readfile(file).find(absent), std::string::npos) << absent;
}

// Family Historian keeps its family file open while it runs, sharing it with
// or without leave to delete or rename it. A save then either replaces the
// file whole or fails with the message after which the program closes and
// leaves the file byte for byte as it was; never anything in between.
TEST_F(CliAddEntry, FileHeldOpenByAnotherProgramIsReplacedWholeOrNotAtAll)
{
    const std::string entry = R"({"year": 1851, "place": "Leeds, Yorkshire", "reference": "HO107/2320", )" + household
        + "}";
    // Both sharing modes are tried. The family text is rewritten at the start of each round, so
    // the second round does not start from the first round's save.
    for (const char* sharing : {"no-share-delete", "share-delete"}) {
        SCOPED_TRACE(sharing);
        writefile(file, family);
        run r;
        {
            // The file stays held until the end of this block, which is why the first read happens
            // inside it.
            const qmtest::heldfile held(file, sharing);
            ASSERT_TRUE(held.holding());
            r = addentry(entry);
            // Ties the outcome to what is on disk while the file is still held. A save must
            // already show a new size, and a refusal must leave the old size.
            EXPECT_EQ(readfile(file).size() == family.size(), r.status != 0) << "seen while still held";
        }
        const std::string now = readfile(file);
        if (r.status == 0) {
            EXPECT_NE(now.find("1 NAME John /Smith/\r\n1 CENS\r\n2 DATE 30 MAR 1851\r\n"), std::string::npos) << now;
            EXPECT_NE(now.find("0 @S3@ SOUR\r\n"), std::string::npos);
            EXPECT_TRUE(now.ends_with("0 TRLR\r\n")) << "the whole new file";
        } else {
            // A failure is accepted only as status 2, with the file unchanged and the error
            // message shape checked below.
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(now, family);
            EXPECT_TRUE(r.err.starts_with("quillmark-cli: An error occurred (")) << r.err;
            EXPECT_NE(r.err.find("): Census entry not added"), std::string::npos) << r.err;
        }
        // Prints which way each sharing mode went, since either outcome passes the test.
        std::cout << "[          ] held with " << sharing << ": " << (r.status == 0 ? "saved" : r.err) << "\n";
        // Hidden is included so that dot-named temporary files are counted too. Among names
        // containing "family", only family.ged may remain.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.filter(QStringLiteral("family")), QStringList{QStringLiteral("family.ged")})
            << "no temporary file left beside the family file: " << left.join(u' ').toStdString();
    }
}

// Refused entries: status 2, one line on standard error, nothing written. The
// checks' own cases are the entry checks' tests; here, that each field of the
// entry reaches them, and what only the tool reads (the JSON, its operands).
TEST_F(CliAddEntry, Refusals)
{
    const std::string base = R"("year": 1851, "place": "Leeds", "reference": "HO107/1", )";
    // Each case breaks exactly one thing: a year not in the list, an unknown record number, a
    // refused character, JSON that is not an object or is cut short, or a field of the wrong type.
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
    for (const auto& [json, message] : cases) {
        const run r = addentry(json);
        EXPECT_EQ(r.status, 2) << json;
        EXPECT_TRUE(r.err.starts_with("quillmark-cli: ") && r.err.find(message) != std::string::npos) << r.err;
        // Exactly one newline means the refusal is a single line with nothing else printed around
        // it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A family file that does not exist is refused too.
    EXPECT_EQ(addentry("{}", dir.filePath(QStringLiteral("none.ged"))).status, 2);
    setting(QStringLiteral("Full Entry"), QStringLiteral("0"));
    // Source 2 exists as S2 in the family file, but it is refused. The whole error text is
    // compared, trailing newline included.
    EXPECT_EQ(addentry("{" + base + R"("source": 2, )" + household + "}").err,
              "quillmark-cli: The source number 2 is not a census source of the family file\n");
    // After every refusal above, the family file is untouched and the backup folder is empty, so
    // each refusal came before any backup was made.
    EXPECT_EQ(readfile(file), family);
    EXPECT_TRUE(backupfolderempty()) << "refused before the backup";
    // Run without --entry, the tool refuses, and its message names the missing operand.
    const run r = qmtest::runcli({QStringLiteral("add-entry"), file}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--entry ENTRY.json"), std::string::npos);
}

TEST_F(CliAddEntry, ExampleEntryWorksOnSample)
{
    const QString sample = dir.filePath(QStringLiteral("sample.ged"));
    // The example entry runs against a copy, so the shipped sample file itself is never changed.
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
    // The lock path is the family file path plus ".quillmark-lock". tryLock(0) returns at once,
    // and the lock stays held through the run below.
    QLockFile other(file + QStringLiteral(".quillmark-lock"));
    ASSERT_TRUE(other.tryLock(0));
    const std::string entry = R"({"year": 1851, "place": "Leeds", )" + household + "}";
    const run r = addentry(entry);
    EXPECT_EQ(r.status, 2);
    // rfind at position 0 returning 0 means the error text starts with this prefix.
    EXPECT_EQ(r.err.rfind("quillmark-cli: Another Quillmark (process ", 0), 0u) << r.err;
    // The message names the lock file in the platform's native path separators.
    EXPECT_NE(r.err.find("delete the file " + QDir::toNativeSeparators(file).toStdString() + ".quillmark-lock"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readfile(file), family);
    EXPECT_TRUE(backupfolderempty()) << "the backup made ahead is removed";
    // Once the lock is released, the same entry saves normally.
    other.unlock();
    EXPECT_EQ(addentry(entry).status, 0);
}

// A settings file is read as settings or refused; values it lacks are named.
TEST_F(CliAddEntry, SettingsFileThatIsNotOneIsRefusedAndDefaultsAreNamed)
{
    const std::string entry = R"({"year": 1851, "place": "Leeds", )" + household + "}";
    // A settings file holding GEDCOM text is refused, and the family file is left as it was.
    writefile(ini, family); // a GEDCOM file given by mistake
    run r = addentry(entry);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot be read as Quillmark settings"), std::string::npos) << r.err;
    EXPECT_EQ(readfile(file), family);

    // Keys are written in INI form with spaces encoded as %20. Only these five values are given,
    // so every other setting falls back to its default.
    writefile(ini, "[General]\nFull%20Entry=1\nSource%20in%20Note=0\nKeep%20Log=0\nLog%20Path=x.txt\n"
                   "Backup%20Folder=" + QDir::toNativeSeparators(dir.filePath(QStringLiteral("backups"))).toStdString()
                   + "\n");
    r = addentry(entry);
    EXPECT_EQ(r.status, 0) << r.err;
    // The run still succeeds, but it warns and names the settings left at their defaults, listed
    // from Country to No Source Text Warning.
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
    // Worked number: 1851 minus 1812 is 39, so Mary would be 38 or 39 depending on whether her
    // birthday had passed. "Row 2" is her place in the individuals list.
    const std::string warning = "quillmark-cli: warning: Row 2: Smith, Mary (ID: 2) is entered as aged 58, but by the "
                                "tree was born in 1812 and in this census would be aged 38 or 39.\n";

    run r = addentry(entry, QString(), {QStringLiteral("--strict")});
    EXPECT_EQ(r.status, 2);
    // Under --strict, the warning is followed by one refusal line, and nothing is saved.
    EXPECT_EQ(r.err, warning + "quillmark-cli: the household check found problems (above), so the entry was not "
                               "saved (--strict)\n");
    EXPECT_EQ(readfile(file), family);
    EXPECT_TRUE(backupfolderempty());

    r = addentry(entry, QString(), {QStringLiteral("--dry-run")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, warning);
    EXPECT_EQ(r.out.rfind("--- a/family.ged\n+++ b/family.ged\n@@ -2,", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n+1 CENS\n+2 DATE 30 MAR 1851\n+2 PLAC Leeds\n+2 AGE 58y\n+2 SOUR @S3@\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n+0 @S3@ SOUR\n"), std::string::npos) << r.out;
    EXPECT_EQ(readfile(file), family) << "a dry run writes nothing";
    EXPECT_TRUE(backupfolderempty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("censuslog.txt"))));

    // With the setting off, no check; --strict asks for it all the same.
    writefile(file, family);
    // The file is rewritten first, then the household check is turned off.
    setting(QStringLiteral("Household Check"), QStringLiteral("0"));
    r = addentry(entry, QString(), {QStringLiteral("--dry-run")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // --strict runs the check even with the setting off, so Mary's age is refused again.
    EXPECT_EQ(addentry(entry, QString(), {QStringLiteral("--strict")}).status, 2);
}

TEST_F(CliAddEntry, UndoTakesBackTheLastChange)
{
    // Each call runs the tool's undo command on the family file.
    const auto undo = [&] { return cli(QStringLiteral("undo"), {file}); };
    // Before any entry has been saved there is nothing to undo, and the tool refuses with status
    // 2.
    run r = undo();
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("has no change to"), std::string::npos) << r.err;

    const std::string entry = R"({"year": 1851, "place": "Leeds", "reference": "HO107/2320", )" + household + "}";
    ASSERT_EQ(addentry(entry).status, 0);
    // Keeps the saved file, which undo's own backup must match.
    const std::string saved = readfile(file);
    r = undo();
    ASSERT_EQ(r.status, 0) << r.err;
    // Undo restores the family text byte for byte.
    EXPECT_EQ(readfile(file), family);
    const QJsonObject j = r.json();
    // The undone change is described by the new source's title and record number, plus the count
    // of individuals.
    EXPECT_EQ(j.value(QStringLiteral("undone")).toString(),
              QStringLiteral("Census entry added: Census 1851 Leeds HO107/2320 (ID: 3), 2 individuals"));
    // Undo itself backs up the file as it stood before undoing.
    EXPECT_EQ(readfile(j.value(QStringLiteral("backup")).toString()), saved);
    EXPECT_TRUE(j.value(QStringLiteral("log")).toBool());
    // Logging is on by default, so the undo is recorded in censuslog.txt.
    EXPECT_NE(readfile(dir.filePath(QStringLiteral("censuslog.txt"))).find("Change undone: "), std::string::npos);
}
