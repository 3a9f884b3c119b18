// The catalogue tavo-host lists against the library it loads: every memory
// type it shows for a model is one the loaded library makes tags of, and a
// library file whose description block names another protocol or version
// gets one warning line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

constexpr const char* kRefusedType = "Can't access memory type";

TEST(TavoHostLoadedCatalogue, EveryListedMemoryTypeMakesATagInTheLoadedLibrary) {
    // Pravin is a model the protocol knows without a family of its own: it
    // makes tags of no memory type, not even of the fallback family's.
    const struct {
        const char* model;
        std::size_t memoryTypes;
        const char* notListed;
    } cases[] = {{"Mirtel", 8, "NOT_LISTED"}, {"Gostel", 1, "A1"}, {"Pravin", 0, "A1"}};
    for (const auto& [model, memoryTypes, notListed] : cases) {
        const HostRun listed = RunHost({"--types", model, "--json"});
        ASSERT_EQ(listed.exitStatus, 0) << model << listed.err;
        EXPECT_EQ(listed.err, "");
        std::vector<std::string> commands;
        const nlohmann::json family = nlohmann::json::parse(listed.out);
        for (const auto& type : family["memoryTypes"]) {
            commands.push_back("get " + type["name"].get<std::string>() + "?" +
                               std::to_string(type["minIndex"].get<int>()) + "?" +
                               type["naturalType"].get<std::string>());
        }
        EXPECT_EQ(commands.size(), memoryTypes) << model;
        commands.push_back("get " + std::string(notListed) + "?0?int");
        const HostRun run = RunHost(WithCommands({"--model", model}, commands));
        EXPECT_EQ(run.err, "") << model;
        // Only the name not listed is refused as a memory type; the other
        // commands may fail for other reasons (a write-only type).
        std::vector<std::string> refused;
        for (const std::string& line : OutputLines(run.out)) {
            if (line.find(kRefusedType) != std::string::npos) {
                refused.push_back(line);
            }
        }
        ASSERT_EQ(refused.size(), 1u) << model << "\n" << run.out;
        EXPECT_NE(refused[0].find(" " + std::string(notListed) + "?0?int "), std::string::npos) << refused[0];
    }
}

// A file with a description block of its own: enough for the browser, which
// reads the block from the file without loading it.
std::string LibraryFileWithBlock(const std::string& header) {
    return std::string(
               "\x7f"
               "ELF other bytes\0",
               16) +
           header + std::string("\0compressedXML=0\0<<ICOM_XML_END>>\0", 34);
}

TEST(TavoHostLoadedCatalogue, WarnsOnceWhenTheFileDescribesAnotherProtocolOrVersion) {
    const std::string warning = " the model families shown are those of TAVO version 217\n";
    const struct {
        std::string header;
        std::string expectedErr;  // after "tavo-host: warning: <path>"
    } cases[] = {
        {"<<ICOM_XML_START>>Name=TAVO?FullName=System Variables?Version=217?Platform=WIN32", ""},
        {"<<ICOM_XML_START>>Name=TAVO?FullName=System Variables?Version=218?Platform=WIN32",
         " describes itself as TAVO version 218;" + warning},
        {"<<ICOM_XML_START>>Name=MODB?FullName=Other?Version=217?Platform=WIN32",
         " describes itself as MODB version 217;" + warning},
        {"no block here", " has no description block;" + warning},
    };
    for (const auto& c : cases) {
        const ScratchFile library(LibraryFileWithBlock(c.header));
        const HostRun run = RunHost({"--plugin", library.Path(), "--models"});
        EXPECT_EQ(run.exitStatus, 0) << c.header;
        EXPECT_EQ(run.err, c.expectedErr.empty() ? "" : "tavo-host: warning: " + library.Path() + c.expectedErr)
            << c.header;
    }
}

}  // namespace
}  // namespace tavo::testing
