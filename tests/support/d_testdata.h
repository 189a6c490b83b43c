#pragma once
// Input files of the tools' and census tests, kept under tests/data; texts
// shown readably in their failure messages.

#include "support/testfiles.h"

#include <QString>

#include <ostream>
#include <string>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qmtest {

// The bytes of tests/data/<relpath>.
inline std::string databytes(const char* relpath)
{
    return readfile(QStringLiteral(QM_TESTDATA_DIR "/") + QString::fromUtf8(relpath));
}

} // namespace qmtest
