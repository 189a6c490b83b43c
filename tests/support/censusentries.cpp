/*
 * Builds census test records from UTF-8 C strings, setting only the fields named and leaving every
 * other member at its default.
 */
#include "support/censusentries.h"

namespace qmtest {

qm::selectionrec chosen(int32_t id, int32_t personindex, const char* name, const char* age, const char* occupation,
                        char16_t agetype)
{
    // Designated initializers must follow the order in which selectionrec declares its members, so
    // agetype goes between age and occupation.
    return {.id = id,
            .name = QString::fromUtf8(name),
            .age = QString::fromUtf8(age),
            .agetype = agetype,
            .occupation = QString::fromUtf8(occupation),
            .personindex = personindex};
}

qm::censusentry censusof(const QString& sourceid, const char* title, const char* place, const char* date)
{
    return {.sourceid = sourceid,
            .title = QString::fromUtf8(title),
            .place = QString::fromUtf8(place),
            .entrydate = QString::fromUtf8(date)};
}

} // namespace qmtest
