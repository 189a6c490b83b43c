// The open family file: reading it (listeners, failures, faulty flag definitions), the pause
// of the watch, changes by other programs (time, size or absence), and the save through it.
#include "writer/openfile.h"

#include "model/filechanged.h"
#include "platform/scriptedprompts.h"
#include "platform/settingsstore.h"
#include "support/savefolder.h"
#include "support/censusentries.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace qm;
using qmtest::readfile;

namespace {

// John and Mary Smith, and a census source.
const std::string original = qmtest::databytes(QStringLiteral("writer/smiths.ged"));

// Each test starts from a settings store on a file in the test folder and the family file holding
// the Smiths' bytes; the base SetUp runs first, so dir exists before anything is put in it.
class OpenFile : public qmtest::savefolder {
protected:
    void SetUp() override
    {
        savefolder::SetUp();
        store = settingsstore::onfile(dir.filePath(QStringLiteral("settings.ini")));
        putfamily(original);
    }

    std::unique_ptr<settingsstore> store;
    // Its address is given to an openfile that should show messages; texts() and busy then show
    // what that openfile did.
    scriptedprompts prompts;
};

} // namespace

// Listeners hear of every read, in order, with the watch paused; a failed read keeps
// the file read before (with none, an empty index over the path) and is told as a warning.
TEST_F(OpenFile, ReadTellsListenersAndAFailedReadKeepsTheFileReadBefore)
{
    openfile f(*store, &prompts);
    EXPECT_EQ(f.index(), nullptr);
    QStringList heard;
    // Listener a notes the people count and whether the watch is on, so "a:0:0" after the first
    // failed read proves an empty index exists and the watch is paused while listeners run.
    f.onread([&] { heard << QStringLiteral("a:%1:%2").arg(f.index()->people.size()).arg(int(f.watching())); });
    f.onread([&] { heard << QStringLiteral("b"); });
    const QString missing = dir.filePath(QStringLiteral("gone.ged")), nohead = dir.filePath(QStringLiteral("nohead.ged"));
    qmtest::writefile(nohead, "0 @I1@ INDI\r\n");
    readoutcome out = f.load(missing);
    EXPECT_TRUE(!out.ok && f.path() == missing);
    EXPECT_EQ(heard, (QStringList{QStringLiteral("a:0:0"), QStringLiteral("b")}));

    // Clearing before each load leaves texts() with only that load's messages.
    prompts.clear();
    out = f.load(family);
    EXPECT_TRUE(out.ok && out.error.isEmpty() && out.flagerror.isEmpty() && f.path() == family);
    EXPECT_EQ(heard.mid(2), (QStringList{QStringLiteral("a:2:0"), QStringLiteral("b")}));
    EXPECT_TRUE(f.watching()) << "the watch comes back after the read";
    EXPECT_TRUE(prompts.busy == 0 && prompts.texts().isEmpty()) << "no busy pointer left, no message";
    // Reloading the same path runs both listeners once more, taking heard from 4 to 6 entries.
    EXPECT_TRUE(f.reload().ok && heard.size() == 6);

    const gedcomindex* before = f.index();
    // A file that does not exist, a folder and a file without a HEAD line: three different ways
    // for the read to fail.
    for (const QString& bad : {missing, dir.path(), nohead}) {
        prompts.clear();
        out = f.load(bad, true);
        EXPECT_FALSE(out.ok || out.error.isEmpty()) << bad.toStdString();
        EXPECT_EQ(prompts.texts(), QStringList{out.error}) << "told as a warning";
        EXPECT_TRUE(f.index() == before && f.path() == family) << "the file read before is kept";
    }
    // 6 before the loop plus two listeners for each of the three failures gives 12.
    EXPECT_EQ(heard.size(), 12) << "listeners run after a failed read too";
    // The message names the path asked for, not the path kept; out is not reassigned here, so the
    // next check still reads the nohead failure from the loop.
    EXPECT_TRUE(f.load(family + QStringLiteral("x"), true).error.contains(QStringLiteral("family.gedx")));
    EXPECT_TRUE(out.error.contains(QStringLiteral("has no \"0 HEAD\" line")));
}

TEST_F(OpenFile, FaultyFlagDefinitionsAreToldBeforeTheReadFails)
{
    // Written before the openfile is made, so the faulty definition is read when it is
    // constructed.
    store->write(QStringLiteral("Flags/1"), QStringLiteral("Code"), QStringLiteral("__"));
    openfile f(*store, &prompts);
    const readoutcome out = f.load(dir.filePath(QStringLiteral("gone.ged")));
    EXPECT_FALSE(out.flagerror.isEmpty());
    EXPECT_EQ(prompts.texts(), (QStringList{out.flagerror, out.error}));

    // Without prompts (the command-line tool) the messages are only in the outcome.
    store->write(QStringLiteral("Flags/1"), QStringLiteral("Code"), QStringLiteral("__"));
    openfile quiet(*store);
    // The count stays at the 2 texts from the first openfile, so the quiet one added nothing.
    EXPECT_TRUE(!quiet.load(family).flagerror.isEmpty() && prompts.texts().size() == 2);
}

// Pauses nest: the watch resumes only when the last pausewatch still holding a pause is destroyed,
// including one moved from another and one destroyed while an exception unwinds.
TEST_F(OpenFile, WatchComesBackWhenTheLastPauseEndsOnEveryPath)
{
    openfile f(*store);
    EXPECT_TRUE(f.watching());
    {
        const pausewatch outer = f.pause();
        {
            pausewatch inner = f.pause();
            const pausewatch moved = std::move(inner);
            EXPECT_FALSE(f.watching());
        }
        EXPECT_FALSE(f.watching()) << "the outer pause still holds";
    }
    EXPECT_TRUE(f.watching());
    try {
        const pausewatch paused = f.pause();
        throw std::runtime_error("tool failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(f.watching());
}

TEST_F(OpenFile, SaveRunsTheSaveRoadAndNotesTheNewStamp)
{
    openfile f(*store);
    ASSERT_TRUE(f.load(family).ok);
    // The fixture's backup folder and log path are kept aside, put back into the file's own
    // settings, and the log switched on, so the checks below can find the backup and log there.
    const settings folders = s;
    s = f.currentsettings();
    s.backupfolder = folders.backupfolder;
    s.logpath = folders.logpath;
    s.keeplog = true;
    f.usesettings(s);
    rewriterequest rq;
    rq.entry = qmtest::censusof(QStringLiteral("2"), "Census 1851 Leeds", "Leeds, Yorkshire", "30 MAR 1851");
    rq.entry.year = 1851;
    rq.entry.selection = {qmtest::chosen(1, 0, "Smith, John", "40")};
    const saveoutcome out = f.save(rq);
    ASSERT_TRUE(out.saved()) << out.message.toStdString();
    EXPECT_TRUE(out.logwritten && QFileInfo(out.backuppath).path() == s.backupfolder) << "with the settings given";
    EXPECT_FALSE(f.changed()) << "our own save is not an outside change";
    // The save records the file's new stamp, which is why changed() stays false straight after it.
    EXPECT_EQ(f.index()->gedcomdate, stampof(family));

    // Another program's change is never written over.
    qmtest::writefile(family, original);
    rq.entry.sourceid = QStringLiteral("3");
    EXPECT_EQ(f.save(rq).status, savestatus::changed);
    EXPECT_TRUE(readfile(family) == original && f.changed());
}

// Another program's change is told by time, size (an editor that puts the time back) or absence.
TEST_F(OpenFile, SeesChangesAndRemovalByOtherPrograms)
{
    openfile f(*store);
    EXPECT_FALSE(f.changed() || f.missing()) << "nothing read yet";
    const int64_t t = 1'600'000'000'000;
    setmodified(family, t);
    ASSERT_TRUE(f.load(family).ok);
    const filestamp noted = stampof(family);
    EXPECT_FALSE(f.changed() || f.missing() || filechanged(family, noted));
    // Moving the time 2000 forward alone is seen as a change.
    setmodified(family, t + 2000);
    EXPECT_TRUE(f.changed() && filechanged(family, noted));
    ASSERT_TRUE(f.reload().ok && !f.changed());
    qmtest::writefile(family, original + "0 TRLR\r\n");
    // After the reload the noted time is t + 2000; here the size grows by "0 TRLR\r\n" while the
    // time is set back to that same value, so only the size shows the change.
    setmodified(family, t + 2000);
    EXPECT_TRUE(f.changed() && filechanged(family, noted) && !f.missing());
    // Once the file is renamed away it counts as both missing and changed.
    ASSERT_TRUE(QFile::rename(family, family + QStringLiteral(".moved")));
    EXPECT_TRUE(f.missing() && f.changed() && filechanged(family, noted));
    EXPECT_TRUE(changedonsavemessage(QStringLiteral("f.ged"), true)
                    .endsWith(QStringLiteral("when you click 'Save Changes' again. Please wait for the details to be reloaded...")));
}
