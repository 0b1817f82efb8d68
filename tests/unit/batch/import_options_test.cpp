/*
 * Feeds option lines to readImportWords and checks both halves of its result: the reason in
 * understood, empty when the line could be read, and the options filled from the words. The Group
 * word has a test of its own that looks into the chosen set.
 */
#include "batch/import_options.h"

#include <gtest/gtest.h>

namespace bw::batch {
namespace {

TEST(ReadImportWords, TakesItsWordsInAnyCaseAndRefusesTheRest) {
    const struct {
        const char* line;
        bool cd, noCd, dryRun, json, noDupes;
        // Without a Settle word the value is 60. In the rows with an error the number is not
        // compared, as the loop leaves them after the message.
        long long settle;
        const char* error;  // a part of the message; empty: understood
    } cases[] = {
        {"", false, false, false, false, false, 60, ""},
        {"cd dryrun JSON nodupes", true, false, true, true, true, 60, ""},
        {"NoCD Settle:0", false, true, false, false, false, 0, ""},
        {"Settle:3600  Settle:5", false, false, false, false, false, 5, ""},  // the last counts; an empty word is none
        {"Settle:x", false, false, false, false, false, 60, "Settle:x"},
        {"Settle:", false, false, false, false, false, 60, "Settle:"},
        {"Settle:-1", false, false, false, false, false, 60, "Settle:-1"},
        {"Settle:12s", false, false, false, false, false, 60, "Settle:12s"},
        {"Settle:9999999999", false, false, false, false, false, 60, "Settle:9999999999"},
        {"Json Compress:ZIP", false, false, false, true, false, 60, "Compress:ZIP"},
        {"CD NoCD", true, true, false, false, false, 60, ""},  // the command refuses the pair itself
    };
    for (const auto& c : cases) {
        const ImportWords words = readImportWords(c.line);
        // Only a part of the message is looked for, the refused word as it was typed, so the
        // wording around it may change.
        if (*c.error != '\0') {
            const std::string& told = words.understood.reason();
            EXPECT_NE(told.find(c.error), std::string::npos) << c.line << ": " << told;
            continue;
        }
        EXPECT_EQ(words.understood.reason(), "") << c.line;
        EXPECT_EQ(words.options.cdAreas, c.cd) << c.line;
        EXPECT_EQ(words.options.noCd, c.noCd) << c.line;
        EXPECT_EQ(words.options.dryRun, c.dryRun) << c.line;
        EXPECT_EQ(words.options.json, c.json) << c.line;
        EXPECT_EQ(words.options.noDupes, c.noDupes) << c.line;
        EXPECT_EQ(words.options.settleSeconds, c.settle) << c.line;
    }
}

TEST(ReadImportWords, GroupChoosesAsForTheOtherCommands) {
    const ImportWords words = readImportWords("Group:1,3-4");
    ASSERT_EQ(words.understood.reason(), "");
    EXPECT_EQ(words.options.groups.count(), 3u);
    EXPECT_TRUE(words.options.groups.contains(3));
    EXPECT_FALSE(words.options.groups.contains(2));
    // An empty list after the colon does not mean no group: it gives as many as GroupSet::all().
    EXPECT_EQ(readImportWords("Group:").options.groups.count(), GroupSet::all().count());
}

}  // namespace
}  // namespace bw::batch
