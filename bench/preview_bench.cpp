// Preview Changes runs the whole rewrite into memory and compares the result
// with the family file record by record, so showing it must cost no more than
// a save does: one pass over the file, plus the diff of the few records an
// entry touches.

#include "model/loadgedcom.h"
#include "writer/preview.h"

#include "benchfiles.h"

#include <benchmark/benchmark.h>

#include <QFile>

using namespace qm;
using qmbench::benchfile;
using qmbench::benchfilefound;
using qmbench::benchindex;

namespace {

// The preview as the Preview Changes window asks for it: the rewrite into
// memory, the changed records and the gaps between them.
void BM_preview(benchmark::State& state, const char* name)
{
    const gedcomindex* ix = benchindex(name);
    if (!benchfilefound(state, ix != nullptr, name))
        return;
    const rewriterequest r = qmbench::twopersonentry(*ix);
    size_t records = 0;
    for (auto _ : state) {
        const savepreview p = previewchange(*ix, settings{}, r);
        if (!p.ok) {
            state.SkipWithError(p.message.toStdString().c_str());
            return;
        }
        records = p.records.size();
        benchmark::DoNotOptimize(p.newcontent.data());
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(state.iterations() * QFile(benchfile(name)).size());
}

// The same preview written out as a unified diff (the command line's form).
void BM_unifieddiff(benchmark::State& state, const char* name)
{
    const gedcomindex* ix = benchindex(name);
    if (!benchfilefound(state, ix != nullptr, name))
        return;
    const savepreview p = previewchange(*ix, settings{}, qmbench::twopersonentry(*ix));
    if (!p.ok) {
        state.SkipWithError(p.message.toStdString().c_str());
        return;
    }
    qsizetype size = 0;
    for (auto _ : state)
        size = unifieddiff(p).size();
    state.counters["diff_chars"] = static_cast<double>(size);
}

BENCHMARK_CAPTURE(BM_preview, fam10000, "fam10000.ged")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_preview, fam100000, "fam100000.ged")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_preview, fam1000000, "fam1000000.ged")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_unifieddiff, fam100000, "fam100000.ged")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
