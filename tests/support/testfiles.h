#pragma once
// Whole-file reads and writes, the test data, the backups made, and the paths of the
// bundled sample and the shared corpus.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>
#include <string>

// Texts shown readably in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qmtest {

// Bytes of a file ("" when it cannot be read).
std::string readfile(const QString& path);
void writefile(const QString& path, const std::string& bytes);

// The path of tests/data/<relpath>, and its bytes.
QString datapath(const QString& relpath);
std::string databytes(const QString& relpath);

// A file's text cut at its CR LF line ends.
QStringList filelines(const QString& path);

// The backups in a folder (the notes kept beside them left out).
QStringList backupsin(const QString& folder);

// The sample family file bundled with the program.
QString samplefile();

// The shared corpus folder, or "" when it is absent.
QString corpusdir();

} // namespace qmtest
