/*
 * Tests refuseopen, which returns an empty string when a path may be opened and a message when it
 * may not, and runnablename, which judges a name alone. A fixture writes small files, readable and
 * writable by their owner, into a temporary folder. The cases cover image and document names, and
 * program, script and shortcut extensions in any case and with trailing dots or spaces. They also
 * cover NTFS stream names, missing and blank paths, and folders. Off Windows, they cover execute
 * permission and a symbolic link to a program.
 */
#include "platform/opencheck.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

class OpenCheck : public ::testing::Test {
protected:
    // Every test writes into dir, so a folder that could not be made stops the test at once.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Permissions are set as a whole: the owner gets read and write, plus only what extra adds.
    QString make(const QString& name, QFileDevice::Permissions extra = {})
    {
        const QString path = dir.filePath(name);
        qmtest::writefile(path, "data");
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | extra);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(OpenCheck, ImagesAndDocumentsMayBeOpened)
{
    for (const char* name : {"page.png", "page.TIF", "page.pcx", "scan.jpeg", "no extension", "notes.txt"})
        EXPECT_EQ(refuseopen(make(QString::fromLatin1(name))), QString()) << name;
}

TEST_F(OpenCheck, ProgramsScriptsAndShortcutsAreRefusedByTypeEvenWhenAbsent)
{
    for (const char* name : {"run.exe", "RUN.EXE", "x.com", "x.bat", "x.cmd", "x.msi", "x.scr", "x.pif", "x.lnk",
                             "x.vbs", "x.js", "x.jse", "x.wsf", "x.ps1", "x.sh", "x.desktop", "x.app", "x.jar",
                             "x.py", "x.pl", "census.png.exe", "trick.exe.", "trick.bat .", "x.url"}) {
        const QString present = make(QString::fromLatin1(name));
        EXPECT_TRUE(refuseopen(present).contains(QLatin1String("does not open programs"))) << name;
        // A program name gets a refusal even when no file of that name exists.
        EXPECT_NE(refuseopen(dir.filePath(QStringLiteral("absent-") + QString::fromLatin1(name))), QString()) << name;
    }
    // Only a last extension counts: a bare "exe" has none, and "photo.exe.png" ends in png.
    EXPECT_FALSE(runnablename(QStringLiteral("exe")) || runnablename(QStringLiteral("photo.exe.png")));
    // More that Windows runs or installs; names of NTFS streams, which the
    // file system cannot hold as files, checked by name only.
    for (const char* name : {"x.msu", "x.appx", "x.msix", "x.sct", "x.shs", "x.mde", "x.diagcab", "x.theme",
                             "tool.exe::$DATA", "tool.EXE:", "photo.jpg:hidden.exe", "photo.jpg:x.ps1:$DATA"}) {
        EXPECT_TRUE(runnablename(QString::fromLatin1(name))) << name;
        EXPECT_NE(refuseopen(dir.filePath(QString::fromLatin1(name))), QString()) << name;
    }
    // The colon after the drive letter does not make this name a stream, so it is not judged
    // runnable.
    EXPECT_FALSE(runnablename(QStringLiteral("C:\\scans:1881.png")));
}

TEST_F(OpenCheck, OnlyExistingRegularFiles)
{
    EXPECT_EQ(refuseopen(dir.filePath(QStringLiteral("missing.png"))), QStringLiteral("The specified file was not found."));
    // An empty path and a path of spaces are both refused.
    EXPECT_FALSE(refuseopen(QString()).isEmpty() || refuseopen(QStringLiteral("  ")).isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    EXPECT_TRUE(refuseopen(dir.filePath(QStringLiteral("folder.png"))).contains(QLatin1String("not a file")));
}

#ifndef Q_OS_WIN
TEST_F(OpenCheck, ExecutablePermissionOrALinkToAProgramIsRefused)
{
    // ExeOwner on a file with an image name is enough to refuse it.
    const QString marked = make(QStringLiteral("page.png"), QFileDevice::ExeOwner);
    EXPECT_TRUE(refuseopen(marked).contains(QLatin1String("marked as programs")));

    const QString program = make(QStringLiteral("tool.sh"));
    const QString link = dir.filePath(QStringLiteral("innocent.png"));
    // The link has an image name but leads to tool.sh, so it is still refused.
    ASSERT_TRUE(QFile::link(program, link));
    EXPECT_NE(refuseopen(link), QString());
}
#endif

} // namespace
