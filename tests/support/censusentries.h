#pragma once
// Census entries for the writer, save and validation tests.

#include "writer/censusentry.h"

#include <QString>

namespace qmtest {

// An individual chosen in a census row (`personindex`: -1 when not in the index).
qm::selectionrec chosen(int32_t id, int32_t personindex, const char* name = "Someone", const char* age = "40",
                        const char* occupation = "", char16_t agetype = u'Y');

// An entry for source `sourceid` on the census day `date`; no year, no individuals.
qm::censusentry censusof(const QString& sourceid, const char* title, const char* place,
                         const char* date = "3 APR 1881");

} // namespace qmtest
