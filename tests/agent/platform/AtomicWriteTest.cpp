// Replacing a file as a whole, as the status file and the saved application
// certificate are: the new file's access rights, links planted at the target
// or at the temporary name, and a crash between writing and renaming.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <set>

#include "AgentTest.hpp"
#include "platform/AtomicWrite.hpp"

namespace certkeep {
namespace {

using platform::atomicWrite;
using platform::FileAccess;

mode_t permissionsOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

struct AccessCase {
    FileAccess access;
    mode_t permissions;
};

const AccessCase kAccessCases[] = {
    {FileAccess::OwnerOnly, 0600},
    {FileAccess::PublicRead, 0644},
};

class AtomicWrite : public testing::AgentTest {
protected:
    void SetUp() override { testing::writeFile(victim_, "precious"); }

    std::set<std::string> namesInWorkDir() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(work_.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path target_ = work_ / "app_cert.pem";
    testing::TempDir elsewhere_;  // a place outside the working directory that a link may name
    std::filesystem::path victim_ = elsewhere_ / "victim";
};

TEST_F(AtomicWrite, NewAndReplacedFilesGetTheirOwnAccessRightsWhateverTheCreationMask) {
    const mode_t previousMask = ::umask(0);
    for (const mode_t mask : {0000, 0022, 0077}) {
        ::umask(mask);
        for (const auto& c : kAccessCases) {
            for (const bool existed : {false, true}) {
                std::filesystem::remove(target_);
                if (existed) {
                    testing::writeFile(target_, "old");
                    std::filesystem::permissions(target_, std::filesystem::perms(0666));
                }
                EXPECT_EQ(atomicWrite(target_, "new", c.access), std::nullopt);
                EXPECT_EQ(testing::readFile(target_), "new");
                EXPECT_EQ(permissionsOf(target_), c.permissions)
                    << std::oct << c.permissions << " mask " << mask << " existed " << existed;
                EXPECT_EQ(namesInWorkDir(), std::set<std::string>{"app_cert.pem"});
            }
        }
    }
    ::umask(previousMask);
}

TEST_F(AtomicWrite, LinksPlantedAtTheTargetOrTheTemporaryNameAreNeverFollowed) {
    for (const auto& c : kAccessCases) {
        for (const auto& name : {"app_cert.pem", "app_cert.pem.tmp"}) {
            std::filesystem::remove(target_);
            std::filesystem::remove(work_ / "app_cert.pem.tmp");
            std::filesystem::create_symlink(victim_, work_ / name);
            ASSERT_EQ(atomicWrite(target_, "new", c.access), std::nullopt) << name;
            EXPECT_EQ(testing::readFile(victim_), "precious") << name;
            EXPECT_FALSE(std::filesystem::is_symlink(target_)) << name;
            EXPECT_EQ(testing::readFile(target_), "new") << name;
            EXPECT_EQ(permissionsOf(target_), c.permissions) << name;
        }
    }
}

MaybeError killedBeforeRename(const std::filesystem::path&, const std::filesystem::path&) {
    std::raise(SIGKILL);
    return std::nullopt;
}

MaybeError refusedRename(const std::filesystem::path&, const std::filesystem::path&) { return Error("refused"); }

TEST_F(AtomicWrite, AnEndBeforeTheRenameLeavesTheOldFileWhole) {
    const std::string oldContent(1 << 20, 'o');
    const std::string newContent(1 << 20, 'n');
    for (const auto& c : kAccessCases) {
        testing::writeFile(target_, oldContent);
        EXPECT_EXIT(atomicWrite(target_, newContent, c.access, killedBeforeRename), ::testing::KilledBySignal(SIGKILL),
                    "");
        EXPECT_EQ(testing::readFile(target_), oldContent);
        // The one file left behind holds the new content in full.
        std::set<std::string> left = namesInWorkDir();
        left.erase("app_cert.pem");
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left.begin()->starts_with("app_cert.pem.") && left.begin()->ends_with(".tmp")) << *left.begin();
        EXPECT_EQ(testing::readFile(work_ / *left.begin()), newContent);
        std::filesystem::remove(work_ / *left.begin());

        // A failed rename takes its temporary file away.
        const MaybeError refused = atomicWrite(target_, newContent, c.access, refusedRename);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->message(), "refused");
        EXPECT_EQ(testing::readFile(target_), oldContent);
        EXPECT_EQ(namesInWorkDir(), std::set<std::string>{"app_cert.pem"});
    }
}

}  // namespace
}  // namespace certkeep
