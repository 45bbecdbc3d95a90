// Every input of the fuzz corpus (seeds and inputs that once found a fault)
// passes the fuzz targets' checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"

namespace {

namespace fs = std::filesystem;

// Directory iteration has no defined order, so the paths are sorted to report failures in the same
// order on each run. A missing directory throws here.
std::vector<fs::path> corpus(const char* target) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(FUZZ_CORPUS_DIR) / target))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The stream-buffer iterators copy raw bytes, whitespace included. A file that cannot be opened
// gives an empty vector.
std::vector<std::uint8_t> load(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename Check>
void replay(const char* target, Check check, std::size_t at_least) {
  const auto files = corpus(target);
  // Without this lower bound an empty directory would skip the loop below and pass with nothing
  // checked.
  EXPECT_GE(files.size(), at_least) << "corpus of " << target << " is missing";
  for (const auto& f : files) EXPECT_EQ(check(load(f)), "") << f.filename();
}

TEST(FuzzCorpus, StateFile) { replay("state", check_state_input, 20); }

TEST(FuzzCorpus, NumberReader) { replay("number", check_number_input, 20); }

}  // namespace
