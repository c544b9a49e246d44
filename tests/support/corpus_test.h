#pragma once
// The base of every test that reads the corpus built by set-up. ctest names its folder in
// TAVLON_TEST_CORPUS; a test program run by hand without it skips these tests instead of
// failing them. A suite on this fixture is named ...Corpus: that is how the build tells the
// tests that need the corpus (label integration) from the unit tests of the same program.

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace tavlon::test {

class CorpusTest : public ::testing::Test {
protected:
    // What a suite opens from the corpus before each test; runs only when there is a corpus.
    virtual void SetUpCorpus() {}

    // The folder that holds the corpus (the program folder of the build).
    const std::filesystem::path& Corpus() const { return corpus_; }

private:
    void SetUp() final {
        const std::string_view suite =
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        ASSERT_TRUE(suite.ends_with("Corpus"))
            << suite << ": a suite on the real corpus is named ...Corpus, or ctest runs it as a "
            << "unit test, where it is skipped for good";
        corpus_ = CorpusDir();
        if (corpus_.empty())
            GTEST_SKIP() << "TAVLON_TEST_CORPUS is not set (run through ctest)";
        SetUpCorpus();
    }

    std::filesystem::path corpus_;
};

} // namespace tavlon::test
