#include <doctor/Redaction.h>

#include <support/PrintQt.h>

#include <gtest/gtest.h>

using namespace doctor;

TEST(Redaction, Leaves_an_address_without_secrets_as_it_is)
{
    for (const auto *text : {"http://127.0.0.1:38080", "https://host/path/ad.svg", "", "host:1",
                             "file:///folder/ad.svg", "no address"})
        EXPECT_EQ(redactedUrl(text), text);
}

TEST(Redaction, Takes_out_name_password_query_and_fragment)
{
    EXPECT_EQ(redactedUrl("http://me:pw@host:1/x?key=pw#pw"), "http://…@host:1/x…");
    EXPECT_EQ(redactedUrl("http://me@host/x"), "http://…@host/x");
    EXPECT_EQ(redactedUrl("http://host/x#pw"), "http://host/x…");
    EXPECT_EQ(redactedUrl("me:pw@host:38080"), "…@host:38080") << "without a scheme";
}

TEST(Redaction, Takes_them_out_of_an_address_that_is_not_quite_right)
{
    for (const auto *text :
         {"http://me:pw/pw@host", "http://me:pw?pw@host/", "http://me:pw#pw@host",
          "http//me:pw@host", "http://me:pw@pw@host", "http://host/?a@b=pw", "://pw@", "pw@?pw"})
        EXPECT_FALSE(redactedUrl(text).contains("pw")) << redactedUrl(text).toStdString();
}

TEST(Redaction, Takes_them_out_of_an_address_without_or_with_a_wrong_scheme)
{
    for (const auto *text :
         {"display.local:39001/?token=pw", "ads.example/subscribe?key=pw", "http:/h/x.png?key=pw",
          "ads:127.0.0.1?stream=1&key=pw", "cdn.example/l.png?sig=pw", "user:pw@1.2.3.4",
          "http:user:pw@127.0.0.1:39003/subscribe;key=pw"})
        EXPECT_FALSE(redactedText(text).contains("pw")) << redactedText(text).toStdString();
}

TEST(Redaction, Of_another_text_is_none)
{
    const QString label("Скидка %(position.disc_perc[.2f])%");
    EXPECT_EQ(redactedText(label), label);
    EXPECT_EQ(redactedText("/pictures/logo.svg"), "/pictures/logo.svg");
    EXPECT_EQ(redactedText("http://host/logo?key=pw"), "http://host/logo…");
    EXPECT_EQ(redactedText("me:pw@host"), "…@host");
}
