// What the main window lists from the index: individuals by label, census
// sources by title, both in the one list order (model/labelorder.h).
#include "model/loadgedcom.h"

#include "model/labelorder.h"

namespace qm {

namespace {
// With more individuals than this the list of all individuals is not filled.
constexpr size_t maxlisted = 32000;
} // namespace

QString personlabel(const personrec& p, bool idonly)
{
    if (p.hasbirthdate && !idonly)
        return qs(p.name) + QStringLiteral(" (") + qs(p.birthdate) + QLatin1Char(')');
    return qs(p.name) + QStringLiteral(" (ID: ") + QString::number(p.id) + QLatin1Char(')');
}

std::vector<int32_t> sortedpeople(const gedcomindex& index, bool idonly)
{
    const std::vector<size_t> order = labelorder(index.people.size(),
                                                 [&](size_t k) { return personlabel(index.people[k], idonly); });
    return std::vector<int32_t>(order.begin(), order.end());
}

bool peoplelistshown(const gedcomindex& index)
{
    return index.people.size() <= maxlisted;
}

std::vector<sourceitem> censussourcelist(const gedcomindex& index)
{
    // Each title decoded once, then the items put in the list order.
    std::vector<sourceitem> found;
    found.reserve(index.censussources.size());
    for (int32_t at : index.censussources)
        found.push_back({qs(index.sources[static_cast<size_t>(at)].title), at});
    std::vector<sourceitem> items;
    items.reserve(found.size());
    for (size_t k : labelorder(found.size(), [&](size_t k) { return found[k].title; }))
        items.push_back(std::move(found[k]));
    return items;
}

} // namespace qm
