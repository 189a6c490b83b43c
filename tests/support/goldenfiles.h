#pragma once
// Golden files: expected outputs in tests/data, compared byte for byte with what
// the program wrote. QM_UPDATE_GOLDENS=1 writes them afresh (read the changes).

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace qmtest {

// Compares two files' bytes whole, telling where and how they differ.
::testing::AssertionResult samebytes(const std::string& expected, const std::string& actual);

// Compares actual with tests/data/<relpath> (writes it there with QM_UPDATE_GOLDENS).
::testing::AssertionResult matchesgolden(const QString& relpath, const std::string& actual);

} // namespace qmtest
