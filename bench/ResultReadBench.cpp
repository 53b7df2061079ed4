// Reading a result file back: a full listing of 128000 lines (hits of
// ordinary length under their file lines) read into a document's store, the
// way File Open reads it, with a window host that does nothing.
#include "display/ResultFileReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using CQuietHost = CSilentSearchHost;

std::string WriteListing(int nLines) {
    char name[] = "/tmp/lorvane-read-bench-XXXXXX";
    const int fd = ::mkstemp(name);
    ::close(fd);
    std::ofstream out(name, std::ios::binary);
    for (int i = 0; i < nLines; ++i) {
        if (i % 20 == 0)
            out << "     File --- /home/user/src/project/module" << i / 20 << "/source_file.c\r\n";
        else {
            char number[16];
            std::snprintf(number, sizeof number, "%05d", i);
            out << number << "      if (!check_bounds(value, limit)) return error_code_" << i
                << ";\r\n";
        }
    }
    return name;
}

void BM_ReadFullListing(benchmark::State& state) {
    const std::string path = WriteListing(static_cast<int>(state.range(0)));
    CQuietHost host;
    for (auto _ : state) {
        CLorvaneDoc doc;
        std::string reason;
        if (ReadResultFile(doc, path, host, reason) != EReadOutcome::Read)
            state.SkipWithError("the listing was not read");
        benchmark::DoNotOptimize(doc.m_listing.LineCount());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadFullListing)->Arg(128000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
