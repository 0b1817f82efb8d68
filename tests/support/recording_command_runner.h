#pragma once
// Command runners for tests: nothing is started on the host.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/command_runner.h"

namespace bw::test {

// Records the command lines; optionally runs a hook for each (to create files).
class RecordingCommandRunner : public platform::CommandRunner {
public:
    std::vector<std::string> commands;  // every line, in order
    std::vector<bool> unattended;       // for each line of `commands`: run without the terminal
    std::function<void(const std::string&)> onRun;
    // The directory of the last confined run, where a hook puts what the
    // program would have extracted; and the bound it was given.
    std::string confinedTo;
    std::uint64_t fileSizeLimit = 0;
    int run(const std::string& commandLine) override { return record(commandLine, false); }
    int runUnattended(const std::string& commandLine) override { return record(commandLine, true); }
    int runConfined(const std::string& commandLine, const Confinement& confinement) override {
        confinedTo = confinement.directory;
        fileSizeLimit = confinement.fileSizeLimit;
        return record(commandLine, true);
    }
    // The directory of the last run in one, where a hook finds what it was given.
    std::string ranIn;
    int runInDirectory(const std::string& commandLine, const std::string& directory) override {
        ranIn = directory;
        return record(commandLine, true);
    }

private:
    int record(const std::string& commandLine, bool withoutTerminal) {
        commands.push_back(commandLine);
        unattended.push_back(withoutTerminal);
        if (onRun) onRun(commandLine);
        return 0;
    }
};

// Hands each command line to the runner a test plugs in; without one it runs
// nothing and fails, as a program that could not be started.
class PluggableRunner : public platform::CommandRunner {
public:
    platform::CommandRunner* target = nullptr;
    int run(const std::string& commandLine) override { return target != nullptr ? target->run(commandLine) : -1; }
    int runUnattended(const std::string& commandLine) override {
        return target != nullptr ? target->runUnattended(commandLine) : -1;
    }
    int runConfined(const std::string& commandLine, const Confinement& confinement) override {
        return target != nullptr ? target->runConfined(commandLine, confinement) : -1;
    }
    int runInDirectory(const std::string& commandLine, const std::string& directory) override {
        return target != nullptr ? target->runInDirectory(commandLine, directory) : -1;
    }
};

}  // namespace bw::test
