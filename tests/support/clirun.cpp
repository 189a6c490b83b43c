/*
 * Runs a program in its own process for the command-line tests and collects its exit code and both
 * outputs. It also writes the settings file such a run reads. runprogram points HOME and the XDG
 * folders into the home it is given, and sends both outputs to temporary files that it reads only
 * after the process has ended. clitestsettings and writeclisettings together give an INI file
 * whose backups and log lie in the test folder.
 */
#include "support/clirun.h"

#include "platform/settingsstore.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

namespace qmtest {

clitextrun runprogram(const QString& program, const QStringList& args, const QString& home, const QString& workdir)
{
    QProcess p;
    if (!workdir.isEmpty())
        p.setWorkingDirectory(workdir);
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
    }
    // The outputs go to files, read once the program has ended: under Wine a
    // pipe now and then lost a short program's last output.
    QTemporaryFile out, err;
    // The temporary files are opened only so that they get names. They are then closed, so that
    // the child writes to those paths.
    if (!out.open() || !err.open())
        return {-1, {}, "(no temporary files for the outputs)"};
    out.close();
    err.close();
    p.setStandardOutputFile(out.fileName());
    p.setStandardErrorFile(err.fileName());
    p.start(program, args);
    clitextrun r;
    // A run gets two minutes at most. A timeout or crash leaves status at -1, and no output is
    // read.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        // Said in place of standard error, so that a failing test tells why.
        r.err = QStringLiteral("(did not end normally: %1, exit code 0x%2)")
                    .arg(p.errorString())
                    .arg(static_cast<uint>(p.exitCode()), 0, 16)
                    .toStdString();
        return r;
    }
    r.status = p.exitCode();
    // The files are reopened under the same names to read what the child wrote.
    out.open();
    err.open();
    r.out = out.readAll().toStdString();
    r.err = err.readAll().toStdString();
    return r;
}

QJsonObject clitextrun::json() const
{
    // Output that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
}

qm::settings clitestsettings(const QString& folder)
{
    const QDir dir(folder);
    dir.mkdir(QStringLiteral("backups"));
    qm::settings s = qm::defaultsettings();
    s.backupfolder = dir.filePath(QStringLiteral("backups"));
    s.logpath = dir.filePath(QStringLiteral("censuslog.txt"));
    return s;
}

void writeclisettings(const QString& ini, const qm::settings& s)
{
    const auto store = qm::settingsstore::onfile(ini);
    qm::savesettings(*store, s);
    qm::saveflagsettings(*store, s);
}

} // namespace qmtest
