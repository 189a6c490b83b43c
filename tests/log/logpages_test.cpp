#include "log/clearlog.h"
#include "log/logpages.h"

#include "platform/scriptedprompts.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;
using namespace qmtest;

namespace {

// Lines of 98 characters and CR LF: 100 characters each on a page.
std::string lines(int count, char fill = 'x')
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string(98, fill) + "\r\n";
    return out;
}

class LogPages : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString log = dir.filePath(QStringLiteral("censuslog.txt"));
};

} // namespace

// 650 lines make 65,000 characters: one line more reaches 65,001 and ends the page;
// a page under 65,001 characters takes the next line too, however long.
TEST_F(LogPages, APageEndsAtTheLineReaching65001)
{
    const struct {
        std::string text;
        qsizetype firstpage;
        const char* next; // null: one page
    } cases[] = {
        {lines(650) + "y\r\n", 65003, nullptr},
        {lines(650) + "y\r\nlast line\r\n", 65003, "last line\r\n"},
        {lines(649) + std::string(5000, 'z') + "\r\nnext\r\n", 64900 + 5002, "next\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstpage);
        writefile(log, c.text);
        logpages pages;
        ASSERT_TRUE(pages.open(log));
        EXPECT_EQ(std::make_tuple(pages.text().size(), pages.more()), std::make_tuple(c.firstpage, c.next != nullptr));
        if (!c.next)
            continue;
        pages.nextpage();
        EXPECT_EQ(std::make_tuple(pages.page(), pages.text(), pages.more()),
                  std::make_tuple(2, QString::fromLatin1(c.next), false));
    }
}

TEST_F(LogPages, LineEndsAndEncodings)
{
    logpages pages;
    EXPECT_FALSE(pages.open(dir.filePath(QStringLiteral("none.txt"))) || pages.more());
    writefile(log, "");
    ASSERT_TRUE(pages.open(log));
    EXPECT_TRUE(pages.page() == 1 && pages.text().isEmpty() && !pages.more());

    // Spaces at the end go, tabs and inner spaces stay; any line end reads as one.
    writefile(log, "a b   \r\n\tc \nlast   ");
    ASSERT_TRUE(pages.open(log));
    EXPECT_EQ(pages.text(), QStringLiteral("a b\r\n\tc\r\nlast\r\n"));
    // UTF-8 as written by the log, and an older log's Windows-1252 bytes.
    writefile(log, "Name: Brontë, Anne\r\nPlace: Ch\xe2teau\r\n");
    ASSERT_TRUE(pages.open(log));
    EXPECT_EQ(pages.text(), QStringLiteral("Name: Brontë, Anne\r\nPlace: Château\r\n"));
}

// The viewer shows page 1 of 3 and keeps nothing open: the log can be
// cleared or removed meanwhile (Windows refuses both for a file held open).
TEST_F(LogPages, TheLogIsNotHeldOpenWhileShown)
{
    writefile(log, lines(1500));
    logpages pages;
    ASSERT_TRUE(pages.open(log));
    ASSERT_TRUE(pages.more());
#ifdef Q_OS_LINUX
    const QString target = QFileInfo(log).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        EXPECT_TRUE(fd.symLinkTarget() != target) << "the log is held open as descriptor " << qPrintable(fd.fileName());
#endif
    EXPECT_TRUE(QFile::remove(log));
    pages.nextpage();
    EXPECT_EQ(std::make_tuple(pages.page(), pages.text().size(), pages.more()), std::make_tuple(2, 651 * 100, true));
    EXPECT_FALSE(pages.restart()); // gone now
}

// Missing (or a folder): told, nothing created; No (the default) keeps it; Yes empties it.
TEST_F(LogPages, ClearLog)
{
    scriptedprompts asker;
    for (const QString& none : {log, dir.path()}) {
        asker.expect(answer::ok, QStringLiteral("does not exist"));
        EXPECT_FALSE(clearlog(asker, none));
    }
    EXPECT_FALSE(QFile::exists(log));
    writefile(log, "entry\r\n");
    asker.expect(answer::no, QStringLiteral("Are you sure you want to clear the log file?"));
    EXPECT_FALSE(clearlog(asker, log));
    EXPECT_TRUE(readfile(log) == "entry\r\n" && asker.history().back().m.defaultanswer == answer::no);
    asker.expect(answer::yes, QStringLiteral("Are you sure"));
    asker.expect(answer::ok, QStringLiteral("The log file has been cleared"));
    EXPECT_TRUE(clearlog(asker, log));
    EXPECT_TRUE(QFile::exists(log) && QFileInfo(log).size() == 0 && asker.unexpected() == 0);
}
