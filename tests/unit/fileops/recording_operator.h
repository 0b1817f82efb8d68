#pragma once
// An operator that answers from a script and writes down, one line each,
// everything the file operations ask and tell, so that a test reads the
// conversation instead of a screen.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/operator.h"

namespace bw::fileops::test {

class RecordingOperator : public Operator {
public:
    // What chooseDestination answers; the start positions it was asked with are kept.
    Destination destination = Destination::none();
    std::vector<int> chooserStarts;
    // The answers to the replace questions, in order; a question beyond them is declined.
    std::deque<bool> replaceAnswers;
    // What each replace question showed: the file there, the one arriving.
    struct ReplaceFacts {
        FileFacts there;
        FileFacts arriving;
    };
    std::vector<ReplaceFacts> replaceFacts;
    // Every call, as "replace? DEMO.ZIP", "copy DEMO.ZIP 2500", "bytes 2500", ...
    std::vector<std::string> said;
    // The bytes reported during the last transfer.
    std::vector<long long> processed;

    Destination chooseDestination(int startPosition) override {
        chooserStarts.push_back(startPosition);
        said.push_back("choose from " + std::to_string(startPosition));
        return destination;
    }
    void tellSameArea(Transfer operation) override { said.push_back("same area " + verb(operation)); }
    void tellDestinationOnCdRom(std::string_view name, int areaNumber) override {
        said.push_back("cd-rom " + std::string(name) + " area " + std::to_string(areaNumber));
    }
    bool askReplace(std::string_view name, const FileFacts& there, const FileFacts& arriving) override {
        said.push_back("replace? " + std::string(name));
        replaceFacts.push_back(ReplaceFacts{there, arriving});
        if (replaceAnswers.empty()) return false;
        const bool answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
    void showTransferStarted(Transfer operation, std::string_view name, std::int64_t size) override {
        said.push_back(verb(operation) + " " + std::string(name) + " " + std::to_string(size));
        processed.clear();
    }
    void showBytesProcessed(long long total) override { processed.push_back(total); }
    void showReadingFileId(std::string_view name) override { said.push_back("reading FILE_ID.DIZ " + std::string(name)); }
    void showReadingPictureSize(std::string_view name) override {
        said.push_back("reading picture size " + std::string(name));
    }
    void tellFailure(const std::vector<std::string>& paragraphs) override {
        std::string line = "failure:";
        for (const auto& paragraph : paragraphs) line += " " + paragraph;
        said.push_back(line);
        failures.push_back(paragraphs);
    }

    std::vector<std::vector<std::string>> failures;

    // The lines of `said` that start with `prefix`.
    std::vector<std::string> saidStarting(std::string_view prefix) const {
        std::vector<std::string> lines;
        for (const auto& line : said) {
            if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
        }
        return lines;
    }

private:
    static std::string verb(Transfer operation) { return operation == Transfer::Move ? "move" : "copy"; }
};

}  // namespace bw::fileops::test
