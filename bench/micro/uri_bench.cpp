#include <benchmark/benchmark.h>

#include <string>

#include "http/merge_path.h"
#include "http/uri.h"

namespace pelmorix {
namespace {

// An absolute URL of about n characters: half path segments, half query parameters, with
// "\" mixed in as some servers write it.
std::string UrlOfLength(int64_t n) {
  std::string url = "http://user:secret@www.example.com:8080/";
  while (static_cast<int64_t>(url.size()) < n / 2) url += "segment\\dir/";
  url += "index.php?action=getpage";
  while (static_cast<int64_t>(url.size()) < n) url += "&param=value/x";
  return url + "#top";
}

void BM_SplitURI(benchmark::State& state) {
  const std::string url = UrlOfLength(state.range(0));
  TIdURI uri;
  for (auto _ : state) {
    uri.SetURI(url);
    benchmark::DoNotOptimize(uri.Params.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitURI)->RangeMultiplier(4)->Range(64, 256 << 10)->Complexity(benchmark::oN);

void BM_SplitAndComposeURI(benchmark::State& state) {
  const std::string url = UrlOfLength(state.range(0));
  for (auto _ : state) {
    TIdURI uri(url);
    benchmark::DoNotOptimize(uri.GetURI());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitAndComposeURI)
    ->RangeMultiplier(4)
    ->Range(64, 256 << 10)
    ->Complexity(benchmark::oN);

// A relative path of n segments of which every second is "..", against a base of n segments.
void BM_MergePath(benchmark::State& state) {
  std::string base = "/";
  std::string path;
  for (int64_t i = 0; i < state.range(0); ++i) {
    base += "base/";
    path += i % 2 == 0 ? "next/" : "../";
  }
  path += "index.php";
  for (auto _ : state) benchmark::DoNotOptimize(MergePath(base, path));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MergePath)->RangeMultiplier(4)->Range(16, 64 << 10)->Complexity(benchmark::oN);

}  // namespace
}  // namespace pelmorix
