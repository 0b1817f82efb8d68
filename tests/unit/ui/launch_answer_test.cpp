#include "ui/browser/launch_answer.h"

#include <gtest/gtest.h>

#include "ui/screen/status_line.h"

namespace bw::ui {
namespace {

using fileops::Launch;
using fileops::LaunchOutcome;

Launch launch(LaunchOutcome outcome, int exitStatus = 0, std::string reason = {}, std::string kind = {}) {
    return Launch{outcome, std::move(reason), exitStatus, std::move(kind)};
}

// Every answer fits the status row whole for a DOS name of full length and
// a program name of a usual one, so that none loses its end to the more-mark.
TEST(LaunchAnswer, EveryAnswerFitsTheStatusRowForAFullDosName) {
    const std::string name = "ABCDEFGH.JPG";
    const std::string program = "/usr/bin/feh";
    std::vector<std::string> answers;
    for (const LaunchOutcome outcome : {LaunchOutcome::NotConfigured, LaunchOutcome::FileMissing,
                                        LaunchOutcome::NotJpeg, LaunchOutcome::JpegWithoutJfif}) {
        answers.push_back(pictureAnswer(launch(outcome), name, program));
    }
    for (const LaunchOutcome outcome : {LaunchOutcome::NotConfigured, LaunchOutcome::FileMissing,
                                        LaunchOutcome::NotArchive}) {
        answers.push_back(archiveShellAnswer(launch(outcome), name, program));
    }
    answers.push_back(archiveShellAnswer(launch(LaunchOutcome::RowNotConfigured, 0, {}, "ZIP"), name, program));
    for (const int status : {127, 126, -1}) {
        answers.push_back(pictureAnswer(launch(LaunchOutcome::NotStarted, status), name, program + " -q"));
        answers.push_back(archiveShellAnswer(launch(LaunchOutcome::NotStarted, status), name, program));
    }
    answers.push_back(pictureAnswer(launch(LaunchOutcome::FileUnreadable, 0, "Permission denied"), name, program));
    FileRecord offLine;
    offLine.name = name;
    answers.push_back(noFileAnswer(offLine, "view"));
    answers.push_back(noFileAnswer(FileRecord{}, "open"));
    answers.push_back(notListableAnswer(name, "ARJ"));
    answers.push_back(notListableAnswer(name, ""));
    for (const std::string& answer : answers) {
        EXPECT_FALSE(answer.empty());
        EXPECT_LE(answer.size(), static_cast<std::size_t>(kStatusWidth)) << answer;
    }
    // A program that was started is its own answer.
    EXPECT_EQ(pictureAnswer(Launch{}, name, program), "");
    EXPECT_EQ(archiveShellAnswer(Launch{}, name, program), "");
}

}  // namespace
}  // namespace bw::ui
