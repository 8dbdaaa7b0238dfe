// The QQ login through the sharing kit's stand-in: which profiles reach the caller, and that
// the player's tokens and ids stay out of the logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android/native/AndroidLog.h"
#include "android/native/ShareKit.h"
#include "common/QuenzilLogin.h"
#include "engine/Log.h"
#include "engine/testing/TestDriver.h"

namespace {

const int kQQ = 24;
// This text and the openid are distinctive enough that finding them in a log line means the value
// itself was written there.
const char* const kToken = "TOKEN-5f1e9a";
const char* const kOpenId = "OPENID-77c2d0";

// Without the openid the key is absent altogether, not present with an empty text.
ShareKitDictionary authInfo(bool withOpenId) {
    ShareKitDictionary d;
    d.setText("token", kToken);
    if (withOpenId) d.setText("openid", kOpenId);
    d.setInteger("expiresIn", 7776000);
    return d;
}

// Mixes text, integer and double entries and has no openid, so an openid seen by the caller must
// come from the authorisation unless a test adds one to the profile.
ShareKitDictionary profile() {
    ShareKitDictionary d;
    d.setText("nickname", "小明");
    d.setText("figureurl_qq_1", "http://q.example/head/40");
    d.setText("province", "广东");
    d.setText("city", "深圳");
    d.setText("gender", "男");
    d.setInteger("is_yellow_vip", 0);
    d.setDouble("level", 2.5);
    return d;
}

ShareKit::Answer answer(int state, const ShareKitDictionary& result) {
    ShareKit::Answer a;
    a.state = state;
    a.result = result;
    return a;
}

class QQLoginTest : public ::testing::Test {
protected:
    // The kit's answers and recorded calls are static and outlive a test, so they are reset before
    // and after each one.
    QQLoginTest() {
        ShareKit::reset();
        androidlog::clear();
    }
    ~QQLoginTest() override { ShareKit::reset(); }

    // Presses the login and lets one frame pass, in which the kit's answer arrives. m_results has
    // to be empty on entry, or the check for an answer inside the call fails.
    void login() {
        PUB_LoginBtnClickActionNoCreateBtn(kQQ, [this](const ShareKitDictionary& d) { m_results.push_back(d); });
        EXPECT_TRUE(m_results.empty()) << "the kit answers later, not inside the call";
        m_driver.step();
    }

    engine::testing::TestDriver m_driver;
    std::vector<ShareKitDictionary> m_results;
};

TEST_F(QQLoginTest, AFullProfileReachesTheCallerOnceWithRetAndTheAuthorisation) {
    ShareKit::setAuthInfo(kQQ, authInfo(true));
    ShareKitDictionary p = profile();
    // Entries of a nested dictionary can come up to the top level, and this one tries three cases:
    // "vip_info" must come up, "msg" must not, and "ret" with -1 must not replace the login's own
    // "0".
    ShareKitDictionary nested;
    nested.setText("ret", "-1");
    nested.setText("msg", "nested message");
    nested.setText("vip_info", "none");
    p.setDictionary("extra", nested);
    ShareKit::setUserInfoAnswer(answer(ShareKit::STATE_SUCCESS, p));
    login();
    ASSERT_EQ(m_results.size(), 1u);
    const ShareKitDictionary& r = m_results[0];
    EXPECT_EQ(r.textOr("ret"), "0") << "a nested \"ret\" came up over the login's own";
    EXPECT_EQ(r.textOr("openid"), kOpenId) << "the authorisation's openid is not at the top";
    EXPECT_EQ(r.textOr("token"), kToken);
    EXPECT_EQ(r.textOr("nickname"), "小明");
    EXPECT_EQ(r.textOr("figureurl_qq_1"), "http://q.example/head/40");
    EXPECT_EQ(r.textOr("province"), "广东");
    EXPECT_EQ(r.textOr("city"), "深圳");
    EXPECT_EQ(r.textOr("gender"), "男");
    EXPECT_EQ(r.textOr("vip_info"), "none");
    EXPECT_EQ(r.textOr("msg", "absent"), "absent");
    // The authorisation is also kept whole under this key. Its kind is asserted before the
    // dictionary pointer is followed.
    const ShareKitDictionary::Entry* auth = r.find("authoInfo");
    ASSERT_NE(auth, nullptr);
    ASSERT_EQ(auth->kind, ShareKitDictionary::Kind::DICTIONARY);
    EXPECT_EQ(auth->dictionary->textOr("token"), kToken);
    EXPECT_TRUE(engine::Log::contains("QQ登入结束"));
    // Three further frames give a second delivery the time to show up.
    m_driver.step(3);
    EXPECT_EQ(m_results.size(), 1u);
}

TEST_F(QQLoginTest, AStillValidAuthorisationIsCancelledSoThePlayerLogsInAfresh) {
    ShareKit::setAuthorized(kQQ, true);
    ShareKit::setUserInfoAnswer(answer(ShareKit::STATE_CANCEL, ShareKitDictionary()));
    login();
    std::vector<std::string> asked;
    for (const auto& c : ShareKit::calls()) asked.push_back(c.method);
    // The full list is compared in order, so a cancel that came after the profile request would
    // fail as well.
    EXPECT_EQ(asked, (std::vector<std::string>{"hasAuthorized", "cancelAuthorize", "getUserInfo"}));
    // Asked only after the calls were copied, since this question is itself one of the calls the
    // kit records.
    EXPECT_FALSE(ShareKit::hasAuthorized(kQQ));
}

TEST_F(QQLoginTest, ProfilesWithoutOpenidOrNicknameAndFailuresNeverReachTheCaller) {
    ShareKitDictionary noNickname = profile();
    noNickname.remove("nickname");
    struct Case {
        const char* name;
        int state;
        ShareKitDictionary result;
        bool openIdInAuthorisation;
        const char* logged;
    } cases[] = {
        {"a profile without openid", ShareKit::STATE_SUCCESS, profile(), false, "Fail openid is null"},
        {"a profile without nickname", ShareKit::STATE_SUCCESS, noNickname, true, "Fail nickname is null"},
        {"a failure", ShareKit::STATE_FAIL, profile(), true, "Fail"},
        {"a cancel", ShareKit::STATE_CANCEL, profile(), true, "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's constructor runs once for the whole test, so each case has to clear the
        // kit, the log and the results itself.
        ShareKit::reset();
        engine::Log::clear();
        m_results.clear();
        ShareKit::setAuthInfo(kQQ, authInfo(c.openIdInAuthorisation));
        ShareKit::setUserInfoAnswer(answer(c.state, c.result));
        login();
        EXPECT_TRUE(m_results.empty());
        EXPECT_TRUE(engine::Log::contains(c.logged));
        EXPECT_FALSE(engine::Log::contains("QQ登入结束"));
    }
}

TEST_F(QQLoginTest, TheLogsHoldTheKeysButNoTokenOrOpenid) {
    ShareKitDictionary p = profile();
    // The openid now sits in the profile and in the authorisation, and the token in the
    // authorisation and in a nested dictionary, so logging at any of these levels is covered.
    p.setText("openid", kOpenId);
    ShareKitDictionary nested;
    nested.setText("access_token", kToken);
    p.setDictionary("session", nested);
    ShareKit::setAuthInfo(kQQ, authInfo(true));
    ShareKit::setUserInfoAnswer(answer(ShareKit::STATE_SUCCESS, p));
    login();
    ASSERT_EQ(m_results.size(), 1u);
    // Without these two checks a login that logged nothing at all would pass.
    EXPECT_TRUE(engine::Log::contains("openid")) << "the keys are still logged";
    EXPECT_TRUE(engine::Log::contains("access_token"));
    for (const char* secret : {kToken, kOpenId}) {
        SCOPED_TRACE(secret);
        for (const auto& line : engine::Log::lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& e : androidlog::entries()) EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    }
}

}  // namespace
