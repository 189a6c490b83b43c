#pragma once
// The generated family files the benchmarks read (made by
// gen_family_gedcom.py; the folder is QM_BENCH_DIR, else build/gen in the
// repository: see bench/README.md).
#include "flags/flagtable.h"
#include "model/loadgedcom.h"
#include "writer/rewritefile.h"

#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace qmbench {

inline QString benchfile(const char* name)
{
    const char* dir = std::getenv("QM_BENCH_DIR");
    return QString::fromLocal8Bit(dir && *dir ? dir : QM_BENCH_DEFAULT_DIR) + QLatin1Char('/') + QLatin1String(name);
}

// The file loaded once for all the benchmarks of the program that use it,
// with the defined flags `flagdefs`; null when the file is absent.
inline qm::gedcomindex* benchindex(const char* name, const qm::flagtable& flagdefs = {})
{
    static std::map<std::string, std::unique_ptr<qm::gedcomindex>> loaded;
    auto& slot = loaded[name];
    if (!slot) {
        const QString path = benchfile(name);
        if (!QFileInfo(path).isFile())
            return nullptr;
        slot = qm::loadgedcom(path, flagdefs).index;
    }
    return slot.get();
}

// False, after skipping the benchmark with how to make the file, when `found` is.
inline bool benchfilefound(benchmark::State& state, bool found, const char* name)
{
    if (!found)
        state.SkipWithError((benchfile(name).toStdString() + " is absent: make it with gen_family_gedcom.py").c_str());
    return found;
}

// A two-person census entry with a new source: the file's first individual and
// one in its middle, so that the records the rewrite changes lie far apart.
inline qm::rewriterequest twopersonentry(const qm::gedcomindex& ix)
{
    qm::rewriterequest r;
    r.entry.sourceid = QString::number(ix.nextsourceid);
    r.entry.title = QStringLiteral("Census 1881 Leeds RG11/1 (Test)");
    r.entry.place = QStringLiteral("Leeds");
    r.entry.entrydate = QStringLiteral("3 APR 1881");
    r.entry.sourcetext = QStringLiteral("Line one\r\nLine two");
    for (size_t i : {size_t(0), ix.people.size() / 2}) {
        qm::selectionrec s;
        s.id = ix.people[i].id;
        s.personindex = static_cast<int32_t>(i);
        s.age = QStringLiteral("30");
        s.occupation = QStringLiteral("Weaver");
        r.entry.selection.push_back(s);
    }
    return r;
}

} // namespace qmbench
