// Reading the settings file: a document's preference load and the reader
// object it uses, on a settings file holding 5,000 recent Find Strings (a
// file a user or a script grew by hand), and the size check that turns away
// an oversized file without reading it.
//
// Each case checks what it read, so a fast but wrong reader fails the run
// instead of reporting a speed.
#include "platform/ProfileFile.h"
#include "search/LorvaneDoc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kRecentStrings = 5000;

// A settings folder of the benchmark's own, removed when the program ends.
class CBenchFiles {
  public:
    CBenchFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lorvane-bench-XXXXXX").string();
        m_strDir = ::mkdtemp(pattern.data());
        std::string text =
            "[Preferences]\r\nEditor=xdg-open\r\nBorder=3\r\nExpandTab=4\r\n"
            "MaxSaveStrings=" +
            std::to_string(kRecentStrings) +
            "\r\nSelect Files=0\r\nLastPath=/home/user\r\n"
            "[File Filters]\r\nFilter1=\"All Files|*.*\"\r\nFilter2=\"Text|*.txt\"\r\n"
            "[Recent Search Strings]\r\n";
        for (int i = 1; i <= kRecentStrings; ++i)
            text += "SearchStr" + std::to_string(i) + "=\"recent find string " + std::to_string(i) +
                    "\"\r\n";
        m_strRecent = m_strDir + "/recent.ini";
        std::ofstream(m_strRecent, std::ios::binary) << text;
        m_strOversized = m_strDir + "/oversized.ini";
        std::ofstream(m_strOversized, std::ios::binary) << text;
        std::filesystem::resize_file(m_strOversized, 50u << 20);
    }
    ~CBenchFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(m_strDir, ignored);
    }

    const std::string& Recent() const { return m_strRecent; }
    const std::string& Oversized() const { return m_strOversized; }

  private:
    std::string m_strDir;
    std::string m_strRecent;
    std::string m_strOversized;
};

const CBenchFiles& Files() {
    static const CBenchFiles files;
    return files;
}

// Every one of the 5,000 recent strings through one reader.
void BM_ReaderAllRecentStrings(benchmark::State& state) {
    const std::string& path = Files().Recent();
    for (auto _ : state) {
        const CProfileReader reader(path);
        std::size_t nFound = 0;
        for (int i = 1; i <= kRecentStrings; ++i)
            nFound +=
                !reader.GetString("Recent Search Strings", "SearchStr" + std::to_string(i), "")
                     .empty();
        if (nFound != kRecentStrings)
            state.SkipWithError("a recent string was not found");
        benchmark::DoNotOptimize(nFound);
    }
}

// A new document's whole preference load from that file.
void BM_PreferenceLoad(benchmark::State& state) {
    const std::string& path = Files().Recent();
    for (auto _ : state) {
        CLorvaneDoc doc;
        doc.OnNewDocument(path, "/cwd");
        if (doc.m_prefs.m_arrFindStrings.size() != 100)
            state.SkipWithError("the recent strings are not capped at 100");
        benchmark::DoNotOptimize(doc.m_prefs.m_arrFindStrings.data());
    }
}

// One key through the free function, as the window placement reads its keys.
void BM_SingleKeyRead(benchmark::State& state) {
    const std::string& path = Files().Recent();
    for (auto _ : state) {
        std::string value =
            GetPrivateProfileStringA("Recent Search Strings", "SearchStr4000", "", path);
        if (value != "recent find string 4000")
            state.SkipWithError("wrong value");
        benchmark::DoNotOptimize(value.data());
    }
}

// A 50 MB settings file is turned away by its size, not read.
void BM_OversizedFile(benchmark::State& state) {
    const std::string& path = Files().Oversized();
    for (auto _ : state) {
        const CProfileReader reader(path);
        if (!reader.IsTooLarge())
            state.SkipWithError("the oversized file was read");
        benchmark::DoNotOptimize(reader.IsTooLarge());
    }
}

} // namespace

BENCHMARK(BM_ReaderAllRecentStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreferenceLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleKeyRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OversizedFile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
