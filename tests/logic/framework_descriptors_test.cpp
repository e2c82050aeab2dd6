// Every descriptor the file code opens is closed on every road: an
// allocation that fails after the open (low memory) leaves none open and no
// file behind.
#include "allocation_failure.h"
#include "platform/core/atomic_file.h"
#include "platform/core/in_place_file.h"
#include "platform/core/read_file.h"
#include "platform/framework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Counts the entries of /proc/self/fd, one per descriptor the process holds. The iterator's own
// descriptor is counted on every call alike, so two counts taken the same way still compare.
size_t OpenDescriptors() {
    size_t count = 0;
    for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) ++count;
    return count;
}

// The sorted file names of a folder. Two listings compare equal only when no file was added or
// left behind, such as a temporary.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct FileOperation {
    const char* name;
    // Each operation gets the path of "f.txt", which SetUp fills with two lines, and must leave
    // the folder as it found it.
    std::function<void(const fs::path& file)> run;  // on an existing file "f.txt" in a folder of its own
};

class DescriptorsOnEveryRoad : public ::testing::TestWithParam<FileOperation> {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("fw_descriptors_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "f.txt") << "line one\nline two\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(DescriptorsOnEveryRoad, AnAllocationThatFailsLeavesNoDescriptorOpen) {
    const size_t before = OpenDescriptors();
    const auto names = Names(dir);
    const fs::path file = dir / "f.txt";
    // Starts true so that the loop runs at least once. It ends on the first count at which no
    // armed failure came, that is, the operation finished with every allocation it needed.
    bool failed = true;
    // Each allocation of the operation fails in turn, until one run makes
    // them all.
    for (long count = 0; failed && count < 10000; ++count) {
        // With count 0 the operation's first allocation throws; with count n, n allocations
        // succeed and the next one throws.
        quorrel::test::FailAllocationAfter(count);
        try {
            GetParam().run(file);
        } catch (const std::bad_alloc&) {
        }
        // Disarms before the checks below, which allocate themselves. Left armed, a failure could
        // land in OpenDescriptors or Names instead of in the operation.
        failed = quorrel::test::TakeAllocationFailure();
        ASSERT_EQ(OpenDescriptors(), before) << "with allocation " << count << " failing";
        ASSERT_EQ(Names(dir), names) << "with allocation " << count << " failing";
    }
    // True here only when all 10000 counts still reached an armed failure.
    EXPECT_FALSE(failed) << "the operation never ran to its end";
}

INSTANTIATE_TEST_SUITE_P(
    FileOperations, DescriptorsOnEveryRoad,
    ::testing::Values(FileOperation{"AtomicFile",
                                    [](const fs::path& file) {
                                        auto out = fw::files::AtomicFile::Create(file.string());
                                        // The stream is dropped without a commit, so "f.txt" must
                                        // keep its old bytes and no temporary may remain.
                                        if (out) out->Write("new\n", 4);  // not committed: the old file stays
                                    }},
                      FileOperation{"InPlaceFile",
                                    [](const fs::path& file) {
                                        auto out = fw::files::InPlaceFile::Open(file.string());
                                        if (!out) return;
                                        // Rewrites the file's own 18 bytes, so a committed run
                                        // leaves the same listing and content as one cut short.
                                        out->Write("line one\nline two\n", 18);  // the same bytes again
                                        out->Commit();
                                    }},
                      FileOperation{"TextInputStream",
                                    [](const fs::path& file) {
                                        auto in = fw::FolderItem(file.string()).OpenAsTextFile();
                                        while (in && !in->EOF()) in->ReadLine();
                                    }},
                      FileOperation{"ReadRegularFile",
                                    [](const fs::path& file) { fw::files::ReadRegularFile(file.string(), 1 << 20); }}),
    [](const ::testing::TestParamInfo<FileOperation>& info) { return std::string(info.param.name); });

}  // namespace
