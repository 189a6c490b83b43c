// The settings store (each value read by its rules; one not accepted resets its group and every
// later one), the values outside the groups, the values saved; what the options dialog's Save does.
#include "settings/options.h"
#include "settings/settings.h"

#include "platform/scriptedprompts.h"
#include "platform/settingsstore.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace qm;

namespace {

// A complete store as this version writes it, in reading order, every value off its default.
std::vector<std::pair<QString, QString>> fullstore()
{
    return {
        {"Full Entry", "0"}, {"Source in Note", "1"}, {"Keep Log", "0"}, {"Log Path", "  /tmp/my log.txt "},
        {"Country", "Canada"}, {"Birthdate", "0"}, {"Certainty", "2"}, {"Residence", "1"},
        {"Source Type", "Census Return"}, {"Request Image", "1"}, {"ID Only", "1"}, {"Auto Reference", "1"},
        {"Backup Folder", " /tmp/backups "}, {"Flag Use", "1"}, {"Flag Check", "1"}, {"Opt1 Entry Date", "1"},
        {"Opt1 Where in Source", "1"}, {"Opt1 Publication Info", "1"}, {"Request Images 2", "1"},
        {"Image 2 Event", "1"}, {"Entry Date Today", "1"}, {"Occ Place", "0"}, {"Occ Age", "1"},
        {"Shared Note", "1"}, {"Title", "{YEAR} {PLACE}"}, {"ASID", "0"}, {"File Open Default", "0"},
        {"Source Note", "1"}, {"Occ Scholar", "0"}, {"Birth Secondary Evidence", "1"},
        {"Alternate Separator", "1"}, {"Alternate Separator Character", "|"}, {"Marriage Condition", "1"},
        {"No Source Text Warning", "0"},
    };
}

// The values in the store ("(none)" when absent), then "Household Check".
QStringList storedvalues(const settingsstore& store)
{
    QStringList out = settingnames() << QStringLiteral("Household Check");
    for (QString& name : out)
        name += u'=' + store.read(name).value_or(QStringLiteral("(none)"));
    return out;
}

// Every value of s as "Name=text" (as the settings and flag dialogs' saves write
// it) in reading order, then those a save does not write.
QStringList values(const settings& s)
{
    QTemporaryDir dir;
    auto store = settingsstore::onfile(dir.filePath("values.ini"));
    savesettings(*store, s);
    saveflagsettings(*store, s);
    return storedvalues(*store) << QStringLiteral("Count=%1").arg(s.count)
                                << QStringLiteral("Image Folder=") + s.imagefolder
                                << QStringLiteral("Image Option=") + s.imageoption
                                << QStringLiteral("Rename File=%1").arg(int(s.renamefile))
                                << QStringLiteral("first start=%1").arg(int(s.firststart));
}

class SettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = settingsstore::onfile(dir.filePath("settings.ini"));
    }

    // The full store, with one value replaced, or left out when `text` is null.
    void fill(const QString& name = {}, const char* text = nullptr)
    {
        for (const auto& [n, t] : fullstore())
            if (n != name)
                store->write(n, t);
            else if (text)
                store->write(n, QString::fromUtf8(text));
    }

    // The full store's values read (trimmed; an older store keeps the household
    // check on), those from `reset` on reset to their defaults with options due.
    static QStringList fullread(const QString& reset = {})
    {
        QStringList out;
        for (const auto& [name, text] : fullstore())
            out << name + u'=' + text.trimmed();
        out << "Household Check=1" << "Count=0" << "Image Folder=" << "Image Option=0" << "Rename File=0"
            << "first start=0";
        const QStringList defaults = values(defaultsettings());
        for (qsizetype i = settingnames().indexOf(reset); !reset.isEmpty() && i < settingnames().size(); ++i)
            out[i] = defaults[i];
        if (!reset.isEmpty())
            out.last() = QStringLiteral("first start=1");
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<settingsstore> store;
};

TEST_F(SettingsTest, NoStoreGivesDefaultsWritesFlagValuesAndAsksForOptions)
{
    const settingsload l = loadsettings(*store);
    const settings& s = l.values;
    settings declared; // the defaults as declared, with the program folder's paths
    declared.logpath = defaultlogpath();
    declared.backupfolder = defaultbackupfolder();
    declared.firststart = true;
    EXPECT_EQ(values(s), values(declared));
    EXPECT_TRUE(s.fullentry && s.keeplog && s.birthdate && s.requestimage && !s.sourceinnote && !s.renamefile);
    EXPECT_EQ(QStringList({s.country, s.sourcetype, s.title, s.alternateseparatorcharacter, s.imageoption}),
              QStringList({"UK", "Census", defaulttitletemplate(), "-", "0"}));
    EXPECT_EQ(s.certainty, -1);
    EXPECT_TRUE(s.logpath.endsWith(QDir::toNativeSeparators("Quillmark/censuslog.txt")));
    EXPECT_TRUE(QDir(programfolder()).exists() && !l.pathchecksdue);
    EXPECT_TRUE(store->read("Flag Use") == QString("0") && store->read("Flag Check") == QString("0"));
    EXPECT_FALSE(store->read("Full Entry").has_value());
}

#ifdef Q_OS_WIN
// The log and the backups go to the user's own local application data folder,
// named the Windows way, which the user can write to (unlike the program's).
TEST(ProgramFolder, IsQuillmarkInTheUsersLocalApplicationData)
{
    // (The tests run in QStandardPaths' test mode, which adds a "qttest" folder.)
    const QString local = qEnvironmentVariable("LOCALAPPDATA")
        + (QStandardPaths::isTestModeEnabled() ? QStringLiteral("\\qttest") : QString());
    ASSERT_FALSE(local.isEmpty());
    EXPECT_EQ(programfolder().compare(local + QStringLiteral("\\Quillmark"), Qt::CaseInsensitive), 0) << programfolder().toStdString();
    EXPECT_TRUE(programfolder().at(1) == u':' && !programfolder().contains(u'/'));
    EXPECT_EQ(defaultlogpath(), programfolder() + QStringLiteral("\\censuslog.txt"));
    EXPECT_TRUE(QFileInfo(programfolder()).isWritable());
}
#endif

TEST_F(SettingsTest, CompleteStoreIsReadWithConversions)
{
    fill();
    const settingsload l = loadsettings(*store);
    EXPECT_EQ(values(l.values), fullread());
    EXPECT_TRUE(l.pathchecksdue);
}

// A value not accepted (or absent) takes its default with every later value
// of its group and of the later groups; the earlier groups keep what was read.
TEST_F(SettingsTest, RejectedValueResetsItsGroupAndAllLaterGroups)
{
    const struct {
        const char* name;
        const char* text; // null: absent
        const char* reset; // the first value reset
        bool flagswritten; // group 7 reset: its flag values written back
    } cases[] = {
        {"Birthdate", "10", "Country", true},               // one character only
        {"Log Path", "", "Full Entry", true},               // one at least
        {"Backup Folder", "C", "Backup Folder", true},      // two at least
        {"Alternate Separator Character", "ab", "Alternate Separator", false}, // at most one
        {"No Source Text Warning", nullptr, "Alternate Separator", false}, // an older version's store
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = settingsstore::onfile(dir.filePath(QStringLiteral("case%1.ini").arg(++n)));
        fill(c.name, c.text);
        const settingsload l = loadsettings(*store);
        QStringList expected = fullread(c.reset);
        if (QLatin1String(c.reset) == "Country") // "Request Image" follows the method read in group 1
            expected[settingnames().indexOf("Request Image")] = QStringLiteral("Request Image=0");
        EXPECT_EQ(values(l.values), expected);
        EXPECT_EQ(l.defaulted, settingnames().mid(settingnames().indexOf(c.reset)));
        EXPECT_FALSE(l.pathchecksdue);
        EXPECT_EQ(store->read("Flag Use"), QString(c.flagswritten ? "0" : "1"));
    }
}

// Texts accepted though not the usual ones, and conversions: none resets anything.
TEST_F(SettingsTest, AcceptedTextsAndConversions)
{
    const struct {
        const char* name;
        const char* text;
        const char* read; // as a save writes it
    } cases[] = {
        {"Full Entry", "x", "1"}, // anything but "0"
        {"Birthdate", "x", "0"},  // only "1" is on
        {"Occ Scholar", " ", "0"}, {"Alternate Separator Character", "", ""}, {"Source Type", "", ""},
        {"Title", "", "Census {YEAR} {PLACE} {REF} ({OTHER})"},
        {"Country", "USA", "USA"}, {"Country", "Ireland", "Ireland"}, {"Country", "France", "UK"},
        {"Country", "usa", "UK"}, {"Country", " UK", "UK"},
        {"Certainty", "0", "0"}, {"Certainty", " 3 ", "3"}, {"Certainty", "abc", "-1"}, {"Certainty", "-1", "-1"},
        {"Certainty", "7", "-1"}, {"Certainty", " ", "-1"},
        {"Household Check", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.text + "'");
        fill();
        store->write(QString::fromLatin1(c.name), QString::fromLatin1(c.text));
        const settingsload l = loadsettings(*store);
        const QString name = QString::fromLatin1(c.name) + u'=';
        EXPECT_EQ(values(l.values).filter(QRegularExpression(u'^' + name)), QStringList{name + c.read});
        EXPECT_TRUE(l.defaulted.isEmpty());
    }
}

TEST_F(SettingsTest, ValuesOutsideTheGroupsAreReadAfterAFailure)
{
    const auto read = [&](const char* count, const QString& folder, const char* option, const char* rename) {
        store->write("Full Entry", "10");
        store->write("Count", count);
        store->write("Image Folder", folder);
        store->write("Image Option", option);
        store->write("Rename File", rename);
        return values(loadsettings(*store).values).mid(settingnames().size() + 1, 4);
    };
    EXPECT_EQ(read("123456789012", " " + dir.path() + " ", "2", "1"),
              QStringList({"Count=123456789012", "Image Folder=" + dir.path(), "Image Option=2", "Rename File=1"}));
    EXPECT_EQ(read("lots", dir.path() + "/gone", "12", "11"),
              QStringList({"Count=0", "Image Folder=", "Image Option=0", "Rename File=0"}));
}

TEST_F(SettingsTest, SaveWritesEveryDialogValueTrimmedAndReadsBack)
{
    fill();
    settings s = loadsettings(*store).values;
    s.sourcetype = "  Census Return ";
    s.title = " {YEAR} ";
    s.certainty = -1;

    const QString otherpath = dir.filePath("saved.ini");
    savesettings(*settingsstore::onfile(otherpath), s);
    QSettings raw(otherpath, QSettings::IniFormat);
    EXPECT_EQ(raw.allKeys().size(), 33) << "the dialog's values and Household Check";
    EXPECT_EQ(raw.value("Household Check").toString(), "1");
    for (const auto& [name, text] : fullstore()) {
        const QString expected = name.startsWith("Flag ") ? QString()
                                 : name == "Certainty"    ? QStringLiteral("-1")
                                 : name == "Title"        ? QStringLiteral("{YEAR}")
                                                          : text.trimmed();
        EXPECT_EQ(raw.value(name).toString(), expected) << name.toStdString();
    }

    // Read back, with the flag values the dialogs write.
    auto saved = settingsstore::onfile(otherpath);
    saveflagsettings(*saved, s);
    const settingsload back = loadsettings(*saved);
    s.sourcetype = "Census Return";
    s.title = "{YEAR}";
    EXPECT_EQ(values(back.values), values(s));
    EXPECT_FALSE(back.values.firststart);
}

TEST(OptionsLogName, GedcomAndEmptyNamesRefusedTxtAppendedWhenMissing)
{
    for (const char* name : {"/tmp/family.GED", "/tmp/family.ged", "/tmp/family.Ged", "/tmp/logged"}) {
        const logname n = chooselogname(QString::fromLatin1(name));
        EXPECT_TRUE(n.error == gedcomlogmessage() && n.path.isEmpty()) << name;
    }
    EXPECT_EQ(chooselogname(QString()).error, "You must select a path and file name for the log file");
    for (const auto& [in, out] : {std::pair{"/tmp/census", "/tmp/census.txt"}, {"/tmp/census.log", "/tmp/census.log.txt"},
                                  {"/tmp/census.txt", "/tmp/census.txt"}, {"/tmp/CENSUS.TXT", "/tmp/CENSUS.TXT"}}) {
        const logname n = chooselogname(QDir::toNativeSeparators(in));
        EXPECT_TRUE(n.path == QDir::toNativeSeparators(out) && n.error.isEmpty()) << in;
    }
}

TEST(OptionsBackupFolder, OneTrailingSeparatorIsDropped)
{
    EXPECT_EQ(trimbackupfolder("  C:\\Backups\\ "), "C:\\Backups");
    EXPECT_EQ(trimbackupfolder("C:\\Backups"), "C:\\Backups");
    EXPECT_EQ(trimbackupfolder("\\"), "\\"); // one character: kept
#ifndef Q_OS_WIN
    EXPECT_EQ(trimbackupfolder("/home/me/backups/"), "/home/me/backups");
    EXPECT_EQ(trimbackupfolder("/"), "/");
#endif
}

TEST(OptionsCertainty, AssessmentButtonsRecordPrimaryToUnreliable)
{
    for (int choice = -1; choice <= 3; ++choice) {
        EXPECT_EQ(certaintyofchoice(choice), choice < 0 ? -1 : 3 - choice) << choice; // primary 3 ... unreliable 0
        EXPECT_EQ(choiceofcertainty(certaintyofchoice(choice)), choice) << choice;
    }
    EXPECT_EQ(choiceofcertainty(7), -1);
}

TEST(OptionsDefaults, DefaultSettingsButtonKeepsWhatItDoesNotSet)
{
    settings form;
    form.fullentry = form.keeplog = form.requestimage = form.occplace = false;
    form.country = "Canada";
    form.certainty = 2;
    form.logpath = "/elsewhere/log.txt";
    form.backupfolder = "/elsewhere";
    form.alternateseparator = true;
    form.alternateseparatorcharacter = "|";
    form.title = "{YEAR}";
    form.marriagecondition = form.flaguse = form.flagcheck = form.birthsecondaryevidence = true;
    form.count = 12;
    settings expected; // the declared defaults, with the program folder's paths
    expected.logpath = defaultlogpath();
    expected.backupfolder = defaultbackupfolder();
    // Not set by the button, or not on the dialog at all.
    expected.marriagecondition = expected.flaguse = expected.flagcheck = expected.birthsecondaryevidence = true;
    expected.count = 12;
    EXPECT_EQ(values(dialogdefaults(form)), values(expected));
}

TEST(OptionsTitle, ExampleUsesTheSecondCensusAndFixedValues)
{
    EXPECT_EQ(titleexample(defaulttitletemplate()), "Census 1851 Warrington, Lancashire HO107/2204/151 (John Smith)");
    EXPECT_EQ(titleexample("{DATE} {ADDR} {COUNTRY}"), "30 MAR 1851 43 Knutsford Road UK");
    EXPECT_EQ(titleexample(""), "{No Title}");
    EXPECT_EQ(titleplaceholders(), (QStringList{"{YEAR}", "{DATE}", "{PLACE}", "{ADDR}", "{OTHER}", "{REF}", "{COUNTRY}"}));
}

class OptionsSave : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        current = defaultsettings();
        current.logpath = dir.filePath("censuslog.txt");
        QDir(dir.path()).mkdir(QStringLiteral("backups"));
        current.backupfolder = QDir::toNativeSeparators(dir.filePath("backups"));
        form = current;
        saveflagsettings(*store, current); // the flag dialogs' values: a save leaves them
    }

    // The values a store holds when `s` was saved into it.
    static QStringList storedas(const settings& s) { return values(s).mid(0, settingnames().size() + 1); }
    optionssave save() { return saveoptions(prompts, *store, current, form, optionsopening::of(current)); }
    bool written() const { return store->read("No Source Text Warning").has_value(); }

    scriptedprompts prompts;
    settings current;
    settings form;
};

TEST_F(OptionsSave, UnchangedFormSavesWithoutQuestionsAndClearsFirstStart)
{
    current.firststart = true;
    form.sourcetype = "  Census Return ";
    form.title = " {YEAR} {PLACE} ";
    form.logpath = "  " + current.logpath + " ";
    form.backupfolder = "  " + QDir::toNativeSeparators(dir.filePath("backups") + "/") + " ";
    const optionssave r = save();
    ASSERT_TRUE(r.saved() && !r.reloadneeded && prompts.history().empty());
    EXPECT_TRUE(QFileInfo::exists(current.logpath)); // created
    // Trimmed, the backup folder without its trailing separator.
    settings expected = current;
    expected.sourcetype = "Census Return";
    expected.title = "{YEAR} {PLACE}";
    expected.firststart = false;
    EXPECT_EQ(values(r.values), values(expected));
    EXPECT_EQ(storedvalues(*store), storedas(expected));
}

// Without "Keep Log" the log is neither made nor checked; an unticked separator may be empty.
TEST_F(OptionsSave, UntickedBoxesLeaveTheirValuesUnchecked)
{
    form.keeplog = false;
    form.logpath = dir.filePath("no such folder/log.txt");
    form.alternateseparator = false;
    form.alternateseparatorcharacter.clear();
    const optionssave r = save();
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(storedvalues(*store), storedas(form));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no such folder")));
}

// Each change needing a reload is asked about and No stops; with the method changed, only that is asked.
TEST_F(OptionsSave, MethodCountryAndIdOnlyChangesAreAskedAndNoStops)
{
    const struct {
        std::function<void(settings&)> change;
        QString question;
    } cases[] = {
        {[](settings& f) { f.fullentry = false; }, methodchangequestion()},
        {[](settings& f) { f.country = "USA"; }, countrychangequestion()},
        {[](settings& f) { f.idonly = true; }, idonlychangequestion()},
        {[](settings& f) { f.fullentry = false; f.country = "Ireland"; f.idonly = true; }, methodchangequestion()},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        store = settingsstore::onfile(dir.filePath(QStringLiteral("case%1.ini").arg(++n)));
        form = current;
        c.change(form);
        prompts.expect(answer::no, c.question);
        EXPECT_TRUE(save().stop == optionsstop::declined && !written());
        const message& m = prompts.history().back().m;
        EXPECT_TRUE(m.title == "Save Options" && m.choice == buttons::yesno && m.kind == icon::exclamation
                    && m.defaultanswer == answer::no);

        prompts.expect(answer::yes, c.question);
        const optionssave r = save();
        ASSERT_TRUE(r.saved());
        EXPECT_TRUE(r.reloadneeded && prompts.unexpected() == 0);
        EXPECT_EQ(values(r.values), values(form));
        EXPECT_EQ(store->read("Country"), form.country);
    }
    EXPECT_EQ(prompts.history().size(), 8u); // two questions a case, nothing more
}

// Each stop of Save: its message or question, in that order, and nothing written.
TEST_F(OptionsSave, EachStopShowsItsMessageAndWritesNothing)
{
    const struct {
        std::function<void(settings&)> change;
        std::vector<std::pair<answer, QString>> shown;
        optionsstop stop;
    } cases[] = {
        {[&](settings& f) { f.logpath = dir.filePath("no such folder/log.txt"), f.fullentry = false; },
         {{answer::ok, "Error creating the log file specified, please check the file name and path and that you have "
                       "access to it and that the disk is not full."}},
         optionsstop::logfile}, // before the method question
        {[&](settings& f) { f.logpath = dir.filePath("family.GED"); }, {{answer::ok, gedcomlogmessage()}},
         optionsstop::logfile}, // typed by hand: refused as the chooser refuses it
        {[&](settings& f) { f.logpath = dir.filePath("backups/log.txt"); },
         {{answer::ok, "is in the backup folder, which holds only backups of family files."}},
         optionsstop::logfile}, // never among the backups
        {[](settings& f) { f.alternateseparator = true, f.alternateseparatorcharacter.clear(), f.country = "Canada"; },
         {{answer::yes, countrychangequestion()}}, optionsstop::noseparator}, // the window shows its message
        {[&](settings& f) { f.backupfolder = dir.filePath("gone"), f.occage = true; },
         {{answer::ok, "does not exist."}}, optionsstop::paths},
    };
    for (const auto& c : cases) {
        form = current;
        c.change(form);
        const size_t before = prompts.history().size();
        for (const auto& [a, text] : c.shown)
            prompts.expect(a, text);
        EXPECT_EQ(save().stop, c.stop) << c.shown.back().second.toStdString();
        EXPECT_EQ(prompts.history().size() - before, c.shown.size());
        EXPECT_TRUE(prompts.unexpected() == 0 && !written());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("family.GED")) || QFileInfo::exists(dir.filePath("backups/log.txt")));
}

TEST_F(OptionsSave, EverySettingOfTheFormIsStored)
{
    form.sourceinnote = form.residence = form.opt1entrydate = form.opt1whereinsource = form.opt1publicationinfo = true;
    form.requestimages2 = form.image2event = form.entrydatetoday = form.occage = form.sharednote = true;
    form.sourcenote = form.marriagecondition = form.autoreference = true;
    form.birthdate = form.requestimage = form.occplace = form.asid = form.fileopendefault = false;
    form.occscholar = form.nosourcetextwarning = false;
    form.certainty = 1;
    form.alternateseparator = true;
    form.alternateseparatorcharacter = "|";
    form.flaguse = true; // not the dialog's: stays as in use
    const optionssave r = save();
    ASSERT_TRUE(r.saved());
    form.flaguse = false;
    EXPECT_EQ(values(r.values), values(form));
    EXPECT_EQ(storedvalues(*store), storedas(form));
}

} // namespace
