/*
 * Whole-file reads and writes through QFile that fail quietly, paths built from folders fixed at
 * build time, and a listing of the backups in a folder.
 */
#include "support/testfiles.h"

#include <QDir>
#include <QFile>

namespace qmtest {

std::string readfile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as "", so a missing file and an empty one look alike.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

void writefile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QString datapath(const QString& relpath)
{
    return QStringLiteral(QM_TESTDATA_DIR "/") + relpath;
}

std::string databytes(const QString& relpath)
{
    return readfile(datapath(relpath));
}

QStringList filelines(const QString& path)
{
    // A trailing CR LF leaves a last empty item: "a\r\nb\r\n" gives "a", "b", "".
    return QString::fromStdString(readfile(path)).split(QStringLiteral("\r\n"));
}

QStringList backupsin(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("QM Backup*")}, QDir::Files);
}

QString samplefile()
{
    return QStringLiteral(QM_EXAMPLES_DIR "/sample.ged");
}

QString corpusdir()
{
    const QString dir = QStringLiteral(QM_CORPUS_DIR);
    return QDir(dir).exists() ? QDir(dir).canonicalPath() : QString();
}

} // namespace qmtest
