#include "Complete.h"

#include <doctor/DisplayCheck.h>

#include <support/ScriptedServer.h>

using namespace doctor;
using namespace std::chrono_literals;
using support::ScriptedAnswer;

namespace {

class DisplayCheck : public testing::Test
{
protected:
    DisplayResult check(const QString &setting, std::chrono::seconds timeout = 2s) const
    {
        auto result = checkDisplay(setting, timeout);
        complete(result.findings);
        return result;
    }
    DisplayResult check() const { return check(server.url(QString()).toString()); }

    QString withPort(const QString &pattern) const { return pattern.arg(server.port()); }

    support::ScriptedServer server;
};

} // namespace

TEST_F(DisplayCheck, Tells_how_fast_a_display_answers_and_posts_nothing)
{
    const auto result = check();
    EXPECT_EQ(statuses(result.findings), QStringList{"ok"});
    const auto details = result.findings.front().details;
    EXPECT_TRUE(details["reachable"].toBool());
    EXPECT_EQ(details["httpStatus"].toInt(), 200);
    EXPECT_EQ(details["ip"].toString(), "127.0.0.1");
    EXPECT_GT(details["connectMs"].toDouble(), 0);
    EXPECT_GT(details["firstByteMs"].toDouble(), 0);
    EXPECT_FALSE(result.clock);
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().front().method, "GET");
    EXPECT_EQ(server.requests().front().path, "/");
}

TEST_F(DisplayCheck, Takes_an_answer_without_an_error_for_a_display)
{
    server.answer(ScriptedAnswer::status(302));
    EXPECT_EQ(statuses(check().findings), QStringList{"ok"});
}

TEST_F(DisplayCheck, Doubts_that_an_answer_with_an_error_is_of_a_display)
{
    for (const int status : {400, 404, 500}) {
        server.answer(ScriptedAnswer::status(status));
        const auto findings = check().findings;
        EXPECT_EQ(statuses(findings), QStringList{"warning"}) << status;
        expectComplete(findings[0].message);
        expectComplete(findings[0].remedy);
    }
}

TEST_F(DisplayCheck, Fails_a_display_that_is_down_and_tells_what_to_do)
{
    server.goDown();
    const auto finding = check().findings.front();
    EXPECT_EQ(finding.status, Status::Failed);
    EXPECT_FALSE(finding.details["reachable"].toBool(true));
    EXPECT_TRUE(finding.remedy.in(Language::English).contains("viewconnector-display"));
}

TEST_F(DisplayCheck, Fails_a_display_that_hangs_within_the_time_of_a_post)
{
    server.answer(ScriptedAnswer::blackHole());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(statuses(check(withPort("http://127.0.0.1:%1"), 1s).findings), QStringList{"failed"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(DisplayCheck, Warns_of_an_answer_that_takes_more_than_half_of_the_time)
{
    server.answer(ScriptedAnswer::slow(600ms));
    EXPECT_EQ(statuses(check(withPort("http://127.0.0.1:%1"), 1s).findings),
              QStringList{"warning"});
    EXPECT_EQ(statuses(check(withPort("http://127.0.0.1:%1"), 5s).findings), QStringList{"ok"});
}

TEST_F(DisplayCheck, Fails_what_is_no_address_without_asking_anybody)
{
    for (const auto *setting : {"127.0.0.1:38080", "ftp://127.0.0.1", "http://", "no address"})
        EXPECT_EQ(statuses(check(setting).findings), QStringList{"failed"}) << setting;
}

TEST_F(DisplayCheck, Warns_of_what_an_address_should_not_hold_and_does_not_repeat_it)
{
    const auto findings = check(withPort("http://me:secret@127.0.0.1:%1/path?q=secret")).findings;
    EXPECT_EQ(statuses(findings), (QStringList{"warning", "warning", "ok"}));
    for (const auto &finding : findings) {
        EXPECT_FALSE(english(finding).contains("secret"));
        EXPECT_FALSE(finding.details["address"].toString().contains("secret"));
    }
}

TEST_F(DisplayCheck, Reads_the_displays_clock)
{
    server.answer({.bytes = "HTTP/1.1 200 OK\r\nDate: Sat, 21 Nov 2026 10:00:00 GMT\r\n"
                            "Content-Length: 0\r\n\r\n"});
    const auto clock = check().clock;
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->theirs, QDateTime(QDate(2026, 11, 21), QTime(10, 0), Qt::UTC));
    EXPECT_LT(clock->ours.secsTo(QDateTime::currentDateTimeUtc()), 60);
}

TEST_F(DisplayCheck, Takes_the_default_for_an_empty_setting)
{
    const auto result = check({}, 1s);
    EXPECT_EQ(result.findings.front().details["address"].toString(), "http://127.0.0.1:38080");
}
