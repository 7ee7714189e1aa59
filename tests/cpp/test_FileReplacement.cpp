/*
 * Tests replaceFile, which returns an empty optional on success and otherwise a ReplacementFailure
 * carrying the stage and the errno. They check whole replacement, survival of the earlier file
 * when a write is cut short, replacement of a link at the target instead of what it points to,
 * refusals at the open stage, and concurrent writers. Each test gets a fresh folder of its own,
 * and names() shows any temporary file left in it.
 */
#include "Sondravex/io/FileReplacement.h"

#include <gtest/gtest.h>

#include "tests/cpp/file_size_limit.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Stage = ReplacementFailure::Stage;

class FileReplacement : public ::testing::Test {
protected:
    fs::path dir;
    fs::path target;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep concurrent runs and different tests out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("sondravex-replace-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears anything left in the folder by an earlier run that stopped before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = dir / "f.json";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every name in the folder: a temporary file left behind shows here.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.insert(entry.path().filename().string());
        return found;
    }
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next line.
void plant(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST_F(FileReplacement, writes_a_new_file_and_replaces_an_earlier_one_whole) {
    // Success is an empty optional, so EXPECT_FALSE is the success check.
    EXPECT_FALSE(replaceFile(target, "first text, longer than the second"));
    EXPECT_EQ(slurp(target), "first text, longer than the second");
    EXPECT_FALSE(replaceFile(target, "second"));
    EXPECT_EQ(slurp(target), "second");  // nothing of the first is left behind it
    EXPECT_FALSE(replaceFile(target, ""));
    EXPECT_EQ(slurp(target), "");
    EXPECT_EQ(names(), std::set<std::string>{"f.json"});
}

TEST_F(FileReplacement, a_write_cut_short_keeps_the_earlier_file_and_leaves_no_temporary_file) {
    plant(target, "earlier");
    std::optional<ReplacementFailure> failure;
    {
        const FileSizeLimit limit(4096);
        // 10000 bytes exceed the 4096-byte limit, so the write fails with EFBIG partway through.
        failure = replaceFile(target, std::string(10000, 'x'));
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->stage, Stage::write);
    EXPECT_EQ(failure->error, EFBIG);
    EXPECT_EQ(slurp(target), "earlier");
    EXPECT_EQ(names(), std::set<std::string>{"f.json"});
}

TEST_F(FileReplacement, a_link_at_the_target_is_replaced_and_what_it_points_to_is_not_written) {
    plant(dir / "pointed", "untouched");
    fs::create_symlink(dir / "pointed", target);
    EXPECT_FALSE(replaceFile(target, "new"));
    // The link itself must give way to a regular file.
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(slurp(dir / "pointed"), "untouched");
}

TEST_F(FileReplacement, a_target_that_cannot_be_replaced_is_refused_before_anything_is_written) {
    fs::create_directories(target);  // a folder where the file belongs
    const auto folder = replaceFile(target, "text");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->stage, Stage::open);
    EXPECT_EQ(folder->error, EISDIR);

    // A missing parent folder fails at open with ENOENT. names() then still lists only the folder
    // created at f.json, so nothing was left behind.
    const auto no_folder = replaceFile(dir / "missing" / "f.json", "text");
    ASSERT_TRUE(no_folder);
    EXPECT_EQ(no_folder->stage, Stage::open);
    EXPECT_EQ(no_folder->error, ENOENT);
    EXPECT_EQ(names(), std::set<std::string>{"f.json"});
}

TEST_F(FileReplacement, a_read_only_file_keeps_its_content) {
    // Root ignores the missing write permission, so the open would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions stop nothing for root";
    plant(target, "old");
    fs::permissions(target, fs::perms::owner_read);
    const auto failure = replaceFile(target, "new");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->stage, Stage::open);
    EXPECT_EQ(failure->error, EACCES);
    EXPECT_EQ(slurp(target), "old");
}

// Writers of one file at once each take a temporary name of their own, so the
// file always ends up as one of their texts, whole.
TEST_F(FileReplacement, concurrent_writers_of_one_file_never_mix_their_texts) {
    std::vector<std::string> texts;
    for (char c = 'a'; c < 'a' + 8; ++c)
        texts.emplace_back(200000, c);
    std::vector<std::thread> writers;
    for (const std::string& text : texts)
        writers.emplace_back([&, text] {
            for (int k = 0; k < 10; ++k)
                EXPECT_FALSE(replaceFile(target, text));
        });
    for (std::thread& w : writers)
        w.join();
    const std::string last = slurp(target);
    // On failure, the size of the text that was read tells a mixed or truncated result from a
    // whole one.
    EXPECT_NE(std::find(texts.begin(), texts.end(), last), texts.end()) << last.size() << " bytes";
    EXPECT_EQ(names(), std::set<std::string>{"f.json"});
}

}  // namespace
