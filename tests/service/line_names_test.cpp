/*
 * Tests how a telephone channel is classified as a trunk, an SLM or an outgoing line. The decision
 * has two layers: predicates that compare a description text with fixed CP1251 words, and
 * functions that ask the host for the description of a channel and apply such a predicate. The
 * fixture answers the host's HR_GET_CHANNEL_INFO request from a table, so a test sets the texts,
 * calls a function and can then inspect the recorded requests. Without an answer, or without a
 * host, a channel belongs to no class.
 */
#include "src/service/line_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "tests/host/plugin_fixture.h"

namespace pt::service {
namespace {

std::string W(std::string_view text) { return std::string(text); }

TEST(LineWords, MatchWholeTextsByteForByte) {
    struct Case {
        std::string text;
        bool trunk, slm, outgoing, incoming;
    };
    // Whole texts are compared by length and bytes, so a trailing space or NUL makes a word
    // different. Letter case counts inside a word too: "АДАСЭ(д)" matches while "АДАСЭ(Д)" does
    // not.
    const Case cases[] = {
        {W("ПА"_w1251), true, false, false, false},
        {W("МГЛ"_w1251), true, false, false, false},
        {W("АДАСЭ(д)"_w1251), true, false, false, false},
        {W("СЛМ"_w1251), false, true, false, false},
        {W("исход"_w1251), false, false, true, false},
        {W("входящ"_w1251), false, false, false, true},
        // Letter case, neighbours and partial words all differ.
        {W("па"_w1251), false, false, false, false},
        {W("Па"_w1251), false, false, false, false},
        {W("АДАСЭ(Д)"_w1251), false, false, false, false},
        {W("АДАСЭ"_w1251), false, false, false, false},
        {W("слм"_w1251), false, false, false, false},
        {W("ПА "_w1251), false, false, false, false},
        {W(" МГЛ"_w1251), false, false, false, false},
        {W("исходящ"_w1251), false, false, false, false},
        {W("ИСХОД"_w1251), false, false, false, false},
        {W("входящий"_w1251), false, false, false, false},
        {"PA", false, false, false, false},  // Latin look-alikes
        {W("ПА"_w1251) + std::string(1, '\0'), false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTrunkLineType(c.text), c.trunk) << c.text;
        EXPECT_EQ(IsSLMLineType(c.text), c.slm) << c.text;
        EXPECT_EQ(IsOutgoingDirection(c.text), c.outgoing) << c.text;
        EXPECT_EQ(IsIncomingDirection(c.text), c.incoming) << c.text;
    }
}

// The host describes channels from a table: (channel, item) -> text; others it cannot answer.
class ChannelDescriptions : public testing::PluginFixture {
protected:
    void SetUp() override {
        // The override replaces the base version, so the base set-up has to be called explicitly;
        // the handler is registered after it.
        PluginFixture::SetUp();
        // The request record holds the channel at offset 9, the item at 13, the size for the text
        // at 17, and the text itself from 21 on. Returning false means that the host has no
        // answer.
        host.On(HR_GET_CHANNEL_INFO, [this](pt_handle, const base::RecordView& r) {
            const auto found = texts.find({r.I32(9), r.I32(13)});
            if (found == texts.end()) return false;
            r.WriteChars(21, std::size_t(r.I32(17)), found->second);
            return true;
        });
    }

    // The handler reads this table when a request arrives, so entries added by a test after SetUp
    // take effect.
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> texts;
};

TEST_F(ChannelDescriptions, AskTheLineTypeAndTheDirectionOfTheChannel) {
    texts[{4, HR_CHANNEL_INFO_LINE_TYPE}] = W("МГЛ"_w1251);
    texts[{4, HR_CHANNEL_INFO_DIRECTION}] = W("входящ"_w1251);
    texts[{5, HR_CHANNEL_INFO_LINE_TYPE}] = W("СЛМ"_w1251);
    texts[{5, HR_CHANNEL_INFO_DIRECTION}] = W("исход"_w1251);
    // Item 1 is only a name: it never decides anything.
    texts[{6, HR_CHANNEL_INFO_NAME}] = W("ПА"_w1251);

    EXPECT_TRUE(IsTrunkLine(4));
    EXPECT_FALSE(IsSLMLine(4));
    EXPECT_FALSE(IsOutgoingLine(4));
    EXPECT_FALSE(IsTrunkLine(5));
    EXPECT_TRUE(IsSLMLine(5));
    EXPECT_TRUE(IsOutgoingLine(5));
    EXPECT_FALSE(IsTrunkLine(6));

    const auto requests = host.RequestsOf(HR_GET_CHANNEL_INFO);
    // An ASSERT, because the loop below indexes asked by the number of requests and must not run
    // past its seven entries.
    ASSERT_EQ(requests.size(), 7u);
    // Seven calls give seven requests: each function asks for the one item it needs, 2 for the
    // line type or 3 for the direction. Channel 4 is asked for its type twice, so answers are not
    // kept between calls.
    const std::pair<std::int32_t, std::int32_t> asked[] = {{4, 2}, {4, 2}, {4, 3}, {5, 2}, {5, 2}, {5, 3}, {6, 2}};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].View().I32(9), asked[i].first) << i;
        EXPECT_EQ(requests[i].View().I32(13), asked[i].second) << i;
    }
}

// A refused request means false, and three requests for three calls show that it is not repeated.
TEST_F(ChannelDescriptions, AChannelTheHostDoesNotDescribeIsNothing) {
    EXPECT_FALSE(IsTrunkLine(9));
    EXPECT_FALSE(IsSLMLine(9));
    EXPECT_FALSE(IsOutgoingLine(9));
    EXPECT_EQ(host.RequestsOf(HR_GET_CHANNEL_INFO).size(), 3u);
}

// The word rules hold for texts from the host as well: they are not changed to capitals or
// shortened before the comparison.
TEST_F(ChannelDescriptions, ALowerCaseLineTypeOrALongerDirectionDoesNotCount) {
    texts[{1, HR_CHANNEL_INFO_LINE_TYPE}] = W("па"_w1251);
    texts[{1, HR_CHANNEL_INFO_DIRECTION}] = W("исходящая"_w1251);
    EXPECT_FALSE(IsTrunkLine(1));
    EXPECT_FALSE(IsOutgoingLine(1));
}

// TEST instead of TEST_F keeps the fixture, and with it the host handler, out of this case.
TEST(ChannelDescriptionsWithoutHost, AreNothing) {
    // No plug-in started: no host callback to ask.
    EXPECT_FALSE(IsTrunkLine(1));
    EXPECT_FALSE(IsSLMLine(1));
    EXPECT_FALSE(IsOutgoingLine(1));
}

}  // namespace
}  // namespace pt::service
