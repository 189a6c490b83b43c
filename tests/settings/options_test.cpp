/*
 * Tests the options logic apart from any window: the choice of log name, backup folder trimming,
 * the mapping between certainty and its buttons, the Default Settings button, title examples, and
 * saveoptions. The OptionsSave fixture gives each test a settings file in a temporary folder. It
 * also sets defaults with a log path and an existing backups folder in that folder, and a form
 * equal to current. A test edits form, queues expected answers on scriptedprompts, and calls save,
 * which passes current and form. The history of the prompts then shows every message asked, and
 * written tells whether anything reached the store.
 */
#include "settings/options.h"

#include "platform/scriptedprompts.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace qm;

TEST(OptionsLogName, GedcomAndEmptyNamesRefusedTxtAppendedWhenMissing)
{
    // A name ending in ged is refused whatever its case, even without a dot, as "/tmp/logged"
    // shows. A refused name comes back with an empty path.
    for (const char* name : {"/tmp/family.GED", "/tmp/family.ged", "/tmp/family.Ged", "/tmp/logged"}) {
        const logname n = chooselogname(QString::fromLatin1(name));
        EXPECT_EQ(n.error, gedcomlogmessage()) << name;
        EXPECT_TRUE(n.path.isEmpty()) << name;
    }
    EXPECT_EQ(chooselogname(QString()).error, "You must select a path and file name for the log file");
    // .txt is added unless the name already ends in .txt in any case, so census.log becomes
    // census.log.txt. Paths go in and are compared in native separators.
    for (const auto& [in, out] : {std::pair{"/tmp/census", "/tmp/census.txt"}, {"/tmp/census.log", "/tmp/census.log.txt"},
                                  {"/tmp/census.txt", "/tmp/census.txt"}, {"/tmp/CENSUS.TXT", "/tmp/CENSUS.TXT"}}) {
        const logname n = chooselogname(QDir::toNativeSeparators(in));
        EXPECT_EQ(n.path, QDir::toNativeSeparators(out)) << in;
        EXPECT_TRUE(n.error.isEmpty()) << in;
    }
}

// Surrounding spaces are removed, then one trailing separator. A lone separator is left alone.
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
    // A certainty out of range, such as 7, maps back to no choice, -1.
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
    // The button sets every box shown ticked, the country to UK and no certainty. It also restores
    // the default log path, backup folder and title, and a "-" separator that is switched off.
    const settings d = dialogdefaults(form);
    EXPECT_TRUE(d.fullentry && d.keeplog && d.requestimage && d.occplace);
    EXPECT_EQ(d.country, "UK");
    EXPECT_EQ(d.certainty, -1);
    EXPECT_EQ(d.logpath, defaultlogpath());
    EXPECT_EQ(d.backupfolder, defaultbackupfolder());
    EXPECT_FALSE(d.alternateseparator);
    EXPECT_EQ(d.alternateseparatorcharacter, "-");
    EXPECT_EQ(d.title, defaulttitletemplate());
    // Not set by the button, or not on the dialog at all.
    EXPECT_TRUE(d.marriagecondition && d.flaguse && d.flagcheck && d.birthsecondaryevidence);
    EXPECT_EQ(d.count, 12);
}

TEST(OptionsTitle, ExampleUsesTheSecondCensusAndFixedValues)
{
    // The example fills a template with the fixed values of one census. An empty template shows
    // "{No Title}" instead.
    EXPECT_EQ(titleexample(defaulttitletemplate()), "Census 1851 Warrington, Lancashire HO107/2204/151 (John Smith)");
    EXPECT_EQ(titleexample("{DATE} {ADDR} {COUNTRY}"), "30 MAR 1851 43 Knutsford Road UK");
    EXPECT_EQ(titleexample(""), "{No Title}");
    EXPECT_EQ(titleplaceholders(), (QStringList{"{YEAR}", "{DATE}", "{PLACE}", "{ADDR}", "{OTHER}", "{REF}", "{COUNTRY}"}));
}

class OptionsSave : public ::testing::Test {
protected:
    // Test mode points QStandardPaths away from the user's real folders. It is set once for the
    // whole suite.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test gets its own ini file, so nothing stored by one test is seen by another.
        store = settingsstore::onfile(dir.filePath("settings.ini"));
        current = defaultsettings();
        current.logpath = dir.filePath("censuslog.txt");
        // The backups folder has to exist, because Save stops with "does not exist." for a missing
        // one.
        QDir(dir.path()).mkdir(QStringLiteral("backups"));
        current.backupfolder = QDir::toNativeSeparators(dir.filePath("backups"));
        form = current;
    }

    // optionsopening::of(current) records the options as they were when the dialog opened.
    // saveoptions compares the form against it.
    optionssave save() { return saveoptions(prompts, *store, current, form, optionsopening::of(current)); }
    // "No Source Text Warning" is read as a marker: it is present only after a save went through.
    bool written() const { return store->read("No Source Text Warning").has_value(); }

    QTemporaryDir dir;
    std::unique_ptr<settingsstore> store;
    scriptedprompts prompts;
    settings current;
    settings form;
};

TEST_F(OptionsSave, UnchangedFormSavesWithoutQuestionsAndClearsFirstStart)
{
    // Spaces around the text fields and a trailing separator on the backup folder are trimmed.
    // None of this counts as a change, so no question is asked and firststart is cleared.
    current.firststart = true;
    form.sourcetype = "  Census Return ";
    form.title = " {YEAR} {PLACE} ";
    form.logpath = "  " + current.logpath + " ";
    form.backupfolder = "  " + QDir::toNativeSeparators(dir.filePath("backups") + "/") + " ";
    const optionssave r = save();
    ASSERT_TRUE(r.saved());
    EXPECT_FALSE(r.reloadneeded);
    EXPECT_FALSE(r.values.firststart);
    EXPECT_EQ(r.values.sourcetype, "Census Return");
    EXPECT_EQ(r.values.title, "{YEAR} {PLACE}");
    EXPECT_EQ(r.values.logpath, current.logpath);
    EXPECT_TRUE(QFileInfo::exists(current.logpath)); // created
    EXPECT_TRUE(prompts.history().empty());
    EXPECT_EQ(store->read("Source Type"), "Census Return");
    EXPECT_EQ(store->read("Log Path"), current.logpath);
    EXPECT_EQ(r.values.backupfolder, current.backupfolder) << "without its trailing separator";
    EXPECT_EQ(store->read("Backup Folder"), current.backupfolder);
    EXPECT_TRUE(written());
}

// Without "Keep Log" the log file is neither created nor checked; an unticked
// separator keeps an empty character.
TEST_F(OptionsSave, UntickedBoxesLeaveTheirValuesUnchecked)
{
    // The log path's folder does not exist, yet Save goes through because keeplog is off.
    form.keeplog = false;
    form.logpath = dir.filePath("no such folder/log.txt");
    form.alternateseparator = false;
    form.alternateseparatorcharacter.clear();
    const optionssave r = save();
    ASSERT_TRUE(r.saved());
    EXPECT_FALSE(r.values.keeplog);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no such folder")));
    EXPECT_EQ(store->read("Keep Log"), "0");
    // A separator that is off with an empty character is stored as "". It does not stop the save
    // as it does when the separator is on.
    EXPECT_EQ(store->read("Alternate Separator Character"), "");
}

// Each change that needs the file read again is asked about, No stops the save;
// with the method changed too, only the method question is asked.
TEST_F(OptionsSave, MethodCountryAndIdOnlyChangesAreAskedAndNoStops)
{
    // Each case changes something that needs the file read again, and names the one question
    // expected. The last case changes all three and still expects only the method question.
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
        // A fresh store for each case means written sees only this case's saves.
        store = settingsstore::onfile(dir.filePath(QStringLiteral("case%1.ini").arg(++n)));
        form = current;
        c.change(form);
        // The first answer is No. The save is declined, nothing is stored, and the question has
        // Yes and No, an exclamation icon, and No as its default.
        prompts.expect(answer::no, c.question);
        EXPECT_EQ(save().stop, optionsstop::declined);
        EXPECT_FALSE(written());
        const message& m = prompts.history().back().m;
        EXPECT_EQ(m.title, "Save Options");
        EXPECT_EQ(m.choice, buttons::yesno);
        EXPECT_EQ(m.kind, icon::exclamation);
        EXPECT_EQ(m.defaultanswer, answer::no);

        // The same change answered Yes saves the form's values and sets reloadneeded.
        prompts.expect(answer::yes, c.question);
        const optionssave r = save();
        ASSERT_TRUE(r.saved());
        EXPECT_TRUE(r.reloadneeded);
        EXPECT_EQ(r.values.fullentry, form.fullentry);
        EXPECT_EQ(r.values.country, form.country);
        EXPECT_EQ(r.values.idonly, form.idonly);
        EXPECT_EQ(store->read("Country"), form.country);
        EXPECT_EQ(prompts.unexpected(), 0);
    }
    EXPECT_EQ(prompts.history().size(), 8u); // two questions a case, nothing more
}

// Each stop of Save: its message or question, in that order, and nothing written.
TEST_F(OptionsSave, EachStopShowsItsMessageAndWritesNothing)
{
    // Each case lists the messages expected, in order, and the stop that follows. In the first
    // case the log file error comes before the method question, which is never asked. In the
    // separator case, the country question is answered Yes and then Save stops without a further
    // prompt.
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
        // Exactly the listed messages were shown, with none added after the stop.
        EXPECT_EQ(prompts.history().size() - before, c.shown.size());
        EXPECT_EQ(prompts.unexpected(), 0);
        EXPECT_FALSE(written());
    }
    // Neither refused log path was created on disk.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("family.GED")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("backups/log.txt")));
}

TEST_F(OptionsSave, EverySettingOfTheFormIsStored)
{
    // Each box set here is read back from the store as "1" or "0" under its own name.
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
    // flaguse comes back as it is in current, not as set on the form.
    EXPECT_FALSE(r.values.flaguse);
    for (const char* on : {"Source in Note", "Residence", "Opt1 Entry Date", "Opt1 Where in Source",
                           "Opt1 Publication Info", "Request Images 2", "Image 2 Event", "Entry Date Today", "Occ Age",
                           "Shared Note", "Source Note", "Marriage Condition", "Auto Reference", "Alternate Separator"})
        EXPECT_EQ(store->read(QString::fromLatin1(on)), "1") << on;
    for (const char* off : {"Birthdate", "Request Image", "Occ Place", "ASID", "File Open Default", "Occ Scholar",
                            "No Source Text Warning"})
        EXPECT_EQ(store->read(QString::fromLatin1(off)), "0") << off;
    // Certainty and the separator character are stored as text.
    EXPECT_EQ(store->read("Certainty"), "1");
    EXPECT_EQ(store->read("Alternate Separator Character"), "|");
}
