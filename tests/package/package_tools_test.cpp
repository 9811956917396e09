// The command-line tools and the build's check step, run as the build runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// status is the tool's exit code, or -1 when the pipe cannot be opened or the process did not exit
// normally.
struct CommandResult {
    int status;
    std::string output;
};

// Runs a shell command line, stdout and stderr together.
CommandResult run(const std::string& command) {
    CommandResult result{-1, {}};
    // Merging stderr into the captured text lets the tests find a tool's message whichever stream
    // it writes to.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    // pclose returns a wait status; WEXITSTATUS means something only when WIFEXITED holds, so a
    // process killed by a signal reports -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single quotes keep a path with spaces together as one shell word.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the XXXXXX inside the buffer itself, so pattern then holds the name of
        // the directory it made; if it fails, path_ stays empty.
        std::string pattern = (fs::temp_directory_path() / "zz-package-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    // Removes the whole tree and ignores errors, so a failed cleanup never throws from a
    // destructor.
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class PackageTools : public ::testing::Test {
protected:
    // The generator runs once for the whole suite into a fresh scratch directory, and each test
    // asserts its status first so that a failed run stops each test at its start.
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchDir>();
        package_ = scratch_->path() / "package.fhx";
        generateStatus_ = run(std::string(ZZ_FHXGEN) + " " + quoted(package_)).status;
    }
    static void TearDownTestSuite() { scratch_.reset(); }

    static inline std::unique_ptr<ScratchDir> scratch_;
    static inline fs::path package_;
    static inline int generateStatus_ = -1;
};

TEST_F(PackageTools, GeneratorWritesTheWholePackageUnderItsNameOnly) {
    ASSERT_EQ(generateStatus_, 0);
    // The count of one entry holds only while the other tests remove the files they write there.
    EXPECT_EQ(fs::file_size(package_), 76'943'602u);
    // Nothing left beside it: the temporary file became the package.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_->path()), fs::directory_iterator()), 1);

    // A path inside a missing directory and a call with no argument both exit 2, and the message
    // names the path.
    const CommandResult noDir =
        run(std::string(ZZ_FHXGEN) + " " + quoted(scratch_->path() / "no/such/dir.fhx"));
    EXPECT_EQ(noDir.status, 2);
    EXPECT_NE(noDir.output.find("no/such/dir.fhx"), std::string::npos) << noDir.output;
    EXPECT_EQ(run(ZZ_FHXGEN).status, 2);
}

TEST_F(PackageTools, CheckerExitStatusTellsCleanDamagedAndUnreadable) {
    ASSERT_EQ(generateStatus_, 0);
    // The checker's exit codes are 0 for a clean package, 1 for a damaged one (an empty file
    // included), and 2 when nothing can be read: a missing file, a directory, or no argument.
    const CommandResult clean = run(std::string(ZZ_FHXCHECK) + " " + quoted(package_));
    EXPECT_EQ(clean.status, 0) << clean.output;

    const fs::path damaged = scratch_->path() / "damaged.fhx";
    // The file starts with an F line where section 1 is expected, so the report points at offset 0
    // in section 1.
    writeFile(damaged, "F0493333C\nnot a package\n");
    const CommandResult bad = run(std::string(ZZ_FHXCHECK) + " " + quoted(damaged));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("offset 0 (0x0): section 1 (text S-records)"), std::string::npos)
        << bad.output;

    const fs::path empty = scratch_->path() / "empty.fhx";
    writeFile(empty, "");
    EXPECT_EQ(run(std::string(ZZ_FHXCHECK) + " " + quoted(empty)).status, 1);

    const CommandResult missing =
        run(std::string(ZZ_FHXCHECK) + " " + quoted(scratch_->path() / "none.fhx"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot open"), std::string::npos) << missing.output;
    EXPECT_EQ(run(std::string(ZZ_FHXCHECK) + " " + quoted(scratch_->path())).status, 2);
    EXPECT_EQ(run(ZZ_FHXCHECK).status, 2);
    // Removing these restores the scratch directory to the package alone, which the generator test
    // counts.
    fs::remove(damaged);
    fs::remove(empty);
}

// The build's check step: a bad package stops the build unless the option lets it through with a
// warning, and a stamp from a let-through run never outlives the option.
TEST_F(PackageTools, BuildCheckStepFailsOrWarnsOnABadPackage) {
    ASSERT_EQ(generateStatus_, 0);
    const fs::path bad = scratch_->path() / "bad.fhx";
    writeFile(bad, "SA27\n");
    const fs::path stamp = scratch_->path() / "package.verified";
    // Runs the verify script in CMake script mode, passing the checker, the package, the stamp
    // path and the ALLOW switch as -D definitions.
    const auto step = [&](const fs::path& package, const char* allow) {
        return run(std::string(ZZ_CMAKE) + " -DCHECK=" + ZZ_FHXCHECK +
                   " -DPACKAGE=" + quoted(package) + " -DSTAMP=" + quoted(stamp) +
                   " -DALLOW=" + allow + " -P " + ZZ_VERIFY_SCRIPT);
    };

    // A good package passes with ALLOW off and leaves the stamp; a bad one then fails and the
    // stamp is gone.
    const CommandResult good = step(package_, "OFF");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_TRUE(fs::exists(stamp));

    const CommandResult refused = step(bad, "OFF");
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("fails the layout check"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("section 1 (text S-records)"), std::string::npos)
        << refused.output;
    EXPECT_FALSE(fs::exists(stamp));

    // With ALLOW on, the same bad package passes with a warning that names the option, and a stamp
    // is written.
    const CommandResult allowed = step(bad, "ON");
    EXPECT_EQ(allowed.status, 0) << allowed.output;
    EXPECT_NE(allowed.output.find("CMake Warning"), std::string::npos) << allowed.output;
    EXPECT_NE(allowed.output.find("FDU_ALLOW_UNVERIFIED_PACKAGE"), std::string::npos);
    EXPECT_TRUE(fs::exists(stamp));

    // The stamp left by the ON run is removed again by the failing OFF run.
    EXPECT_NE(step(bad, "OFF").status, 0);
    EXPECT_FALSE(fs::exists(stamp));

    // A package that cannot be read at all is not waved through by the option.
    EXPECT_NE(step(scratch_->path() / "none.fhx", "ON").status, 0);
    EXPECT_FALSE(fs::exists(stamp));
    // The stamp file is left for TearDownTestSuite to remove with the rest of the scratch
    // directory.
    fs::remove(bad);
}

}  // namespace
