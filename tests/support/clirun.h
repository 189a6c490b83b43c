#pragma once
// Running quillmark-cli as a user would, for the tests of its commands.

#include "settings/settings.h"
#include "support/testfiles.h"

#include <QDir>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace qmtest {

// What one run gave: the exit status and its two outputs (-1, and why in `err`,
// when the program did not end normally in time); json() reads standard output.
struct clitextrun {
    int status = -1;
    std::string out, err;
    QJsonObject json() const;
};

// Runs `program` with args, in `workdir` when given. With `home`, the user's
// folders (HOME, data, configuration) lie inside it, never the real ones.
clitextrun runprogram(const QString& program, const QStringList& args, const QString& home = QString(),
                      const QString& workdir = QString());

// Default settings with the backups in folder/backups (made) and the log in folder/censuslog.txt.
qm::settings clitestsettings(const QString& folder);

// Writes every value of s that the tool reads into an INI file.
void writeclisettings(const QString& ini, const qm::settings& s);

#ifdef QM_CLI_PATH
inline clitextrun runcli(const QStringList& args, const QString& home = QString(), const QString& workdir = QString())
{
    return runprogram(QStringLiteral(QM_CLI_PATH), args, home, workdir);
}

// A folder with a complete settings file (backups and log inside) and the path family.ged in it.
class clitest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath(QStringLiteral("settings.ini"));
        file = dir.filePath(QStringLiteral("family.ged"));
        writeclisettings(ini, clitestsettings(dir.path()));
    }

    // `quillmark-cli command args --settings ini`, with the folder as its home.
    clitextrun cli(const QString& command, const QStringList& args) const
    {
        return runcli(QStringList{command} + args + QStringList{QStringLiteral("--settings"), ini}, dir.path());
    }
    // The backups made (the notes kept beside them left out).
    QStringList backups() const { return backupsin(dir.filePath(QStringLiteral("backups"))); }
    // Nothing at all in the backup folder: no backup, no note.
    bool backupfolderempty() const { return QDir(dir.filePath(QStringLiteral("backups"))).isEmpty(); }

    QTemporaryDir dir;
    QString ini, file;
};
#endif

} // namespace qmtest
