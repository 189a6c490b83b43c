/*
 * Checks program output byte for byte against expected files. samebytes reports the first line
 * that differs, escaped. matchesgolden rewrites the golden file when QM_UPDATE_GOLDENS is set;
 * otherwise it compares the file and tags any failure with its relative path.
 */
#include "support/goldenfiles.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace qmtest {

::testing::AssertionResult samebytes(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    // The first line that differs, its end and other control bytes escaped,
    // so that a difference in line ends or encoding shows.
    size_t at = 0, line = 1;
    for (size_t i = 0; i < expected.size() && i < actual.size() && expected[i] == actual[i]; ++i)
        if (expected[i] == '\n')
            at = i + 1, ++line;
    const auto shown = [at](const std::string& s) {
        // On a last line without a line end, find gives npos, so substr takes the rest of the
        // string.
        return at < s.size() ? ::testing::PrintToString(s.substr(at, s.find('\n', at) - at + 1)) : "(end of file)";
    };
    return ::testing::AssertionFailure() << "files differ: expected " << expected.size() << " bytes, got "
                                         << actual.size() << "; first difference at line " << line
                                         << "\n  expected: " << shown(expected) << "\n  actual:   " << shown(actual);
}

::testing::AssertionResult matchesgolden(const QString& relpath, const std::string& actual)
{
    const QString path = datapath(relpath);
    if (std::getenv("QM_UPDATE_GOLDENS")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writefile(path, actual);
        return ::testing::AssertionSuccess();
    }
    if (!QFileInfo::exists(path))
        return ::testing::AssertionFailure() << "no golden file " << path.toStdString()
                                             << " (run with QM_UPDATE_GOLDENS=1 to make it)";
    return samebytes(readfile(path), actual) << " [" << relpath.toStdString() << "]";
}

} // namespace qmtest
