#include "StableRedaction.h"

#include <support/PrintQt.h>

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class TextRedactionTest : public testing::Test
{
protected:
    static QString path(const QString &given)
    {
        const auto once = Redaction::path(given);
        EXPECT_EQ(Redaction::path(once), once);
        return once;
    }
};

} // namespace

TEST_F(TextRedactionTest, Leaves_alone_what_is_nobodys)
{
    for (const auto *each :
         {"", "Хлеб бородинский, 400 г", "ece1e1", "Скидка %(position.disc_perc[.2f])%",
          "http://127.0.0.1:38083/ads/coffee.svg", "file:///srv/shop/logo.png", "12 345 678", "а@",
          "@", "data: none", "5 × 64,90 = 324,50"})
        EXPECT_EQ(redactedText(each), each);
}

TEST_F(TextRedactionTest, Puts_a_grey_point_in_the_place_of_a_picture)
{
    const auto grey = redactedText("data:image/jpeg;base64,AAAA/+8=");
    EXPECT_EQ(redactedText("data:image/svg+xml;charset=utf-8,%3Csvg%3E"), grey);
    EXPECT_EQ(redactedText("DATA:,x"), grey);
    EXPECT_EQ(redactedText(" data:image/svg+xml;utf8,<svg xmlns=\"s\">\n<text>Иван</text></svg>"),
              grey);
    EXPECT_EQ(redactedText("<img src=\"data:image/png;base64,AAAA\" alt=\"\">"),
              "<img src=\"" + grey + "\" alt=\"\">");
    EXPECT_LT(grey.size(), 150);
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray::fromBase64(grey.section(',', 1).toLatin1()), "PNG"));
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(128, 128, 128));
}

TEST_F(TextRedactionTest, Masks_every_value_in_the_query_of_an_address)
{
    EXPECT_EQ(redactedText("ads://127.0.0.1:38083?stream=1&key=K"),
              "ads://127.0.0.1:38083?stream=x&key=x");
    EXPECT_EQ(redactedText("https://h.example/p?a=&secret&b=1=2;c=%20#part"),
              "https://h.example/p?a=&x&b=x;c=x#x");
    EXPECT_EQ(redactedText("see http://a.example/?k=v, or http://b.example/#t."),
              "see http://a.example/?k=x or http://b.example/#x");
}

TEST_F(TextRedactionTest, Removes_the_user_of_an_address)
{
    EXPECT_EQ(redactedText("http://ivan:secret@h.example:8080/p"), "http://h.example:8080/p");
    EXPECT_EQ(redactedText("1http://token@10.0.0.1/"), "1http://10.0.0.1/");
}

TEST_F(TextRedactionTest, Masks_e_mail_addresses)
{
    EXPECT_EQ(redactedText("Чек на ivan.petrov+shop@mail.example, спасибо"),
              "Чек на xxxx.xxxxxx+xxxx@xxxx.xxxxxxx, спасибо");
    EXPECT_EQ(redactedText("иван@почта.рф"), "xxxx@xxxxx.xx");
}

TEST_F(TextRedactionTest, Masks_long_numbers_as_people_write_them)
{
    EXPECT_EQ(redactedText("4111111111111111"), "xxxxxxxxxxxxxxxx");
    EXPECT_EQ(redactedText("карта 4111 1111 1111 1111!"), "карта xxxx xxxx xxxx xxxx!");
    EXPECT_EQ(redactedText("+7 (900) 123-45-67"), "+x (xxx) xxx-xx-xx");
    EXPECT_EQ(redactedText("ФН 9999078900004792"), "ФН xxxxxxxxxxxxxxxx");
    EXPECT_EQ(redactedText("12345678"), "12345678");
    EXPECT_EQ(redactedText("123456789"), "xxxxxxxxx");
    EXPECT_EQ(redactedText("4111\u00a01111\u20131111"), "xxxx\u00a0xxxx\u2013xxxx");
}

TEST_F(TextRedactionTest, Masks_however_long_a_text_is)
{
    const QString digits(2'000'000, u'7');
    EXPECT_EQ(redactedText(digits), QString(digits.size(), u'x'));
    const QString word(2'000'000, u'w');
    EXPECT_EQ(redactedText(word), word);
    EXPECT_EQ(redactedText(word + "@mail.example").left(5), "xxxxx");
    EXPECT_LT(redactedText("data:image/png;base64," + word).size(), 150);
    EXPECT_EQ(redactedText("data:" + word), "data:" + word);
    EXPECT_EQ(redactedText("data:;" + word), "data:;" + word);
    EXPECT_EQ(redactedText("http://" + word + "@h.example/?a=" + word), "http://h.example/?a=x");
}

TEST_F(TextRedactionTest, Masks_paths_and_their_queries)
{
    EXPECT_EQ(path("/updateDocument"), "/updateDocument");
    EXPECT_EQ(path("/client/79001234567/x?card=5&key"), "/client/xxxxxxxxxxx/x?card=x&x");
    EXPECT_EQ(path("/x#y"), "/x#x");
}

TEST_F(TextRedactionTest, Masks_user_and_password_whatever_is_in_them)
{
    for (const auto *each : {"http://ivan:a/b@h.example/p", "http://ivan:a?b#c@h.example/p",
                             "http://ivan:it's@h.example/p", "http://ivan:two words@h.example/p",
                             "http://ivan:a@b@h.example/p", "http://ivan:12@h.example/p"})
        EXPECT_EQ(redactedText(each), "http://h.example/p") << each;
    EXPECT_EQ(redactedText("//ivan:a/b@h.example/p"), "//h.example/p");
    EXPECT_EQ(redactedText("sip:ivan:a/b@h.example"), "sip:xxxx:x/x@x.xxxxxxx");
    EXPECT_EQ(redactedText("http://h.example:80/p"), "http://h.example:80/p");
}

TEST_F(TextRedactionTest, Masks_arguments_wherever_they_stand_in_an_address)
{
    EXPECT_EQ(redactedText("h.example/p?a=secret"), "h.example/p?a=x");
    EXPECT_EQ(redactedText("h.example/p?secret"), "h.example/p?x");
    EXPECT_EQ(redactedText("h.example?a=it's"), "h.example?a=x");
    EXPECT_EQ(redactedText("http://h.example/p;sid=secret/q;v=2?a=b"),
              "http://h.example/p;sid=x/q;v=x?a=x");
    EXPECT_EQ(path("/p;sid=secret?a=b"), "/p;sid=x?a=x");
}

TEST_F(TextRedactionTest, Masks_segments_that_look_made_by_chance)
{
    EXPECT_EQ(redactedText("https://h.example/r/AS1000670LSS7DN18SJQ/q.png"),
              "https://h.example/r/xxxxxxxxxxxxxxxxxxxx/q.png");
    EXPECT_EQ(path("/r/3f2a-77bc-19de-05fa"), "/r/xxxx-xxxx-xxxx-xxxx");
    EXPECT_EQ(path("/updateDocumentOfTheShop/2"), "/updateDocumentOfTheShop/2");
}

TEST_F(TextRedactionTest, Sees_through_percent_signs)
{
    EXPECT_EQ(redactedText("http%3A%2F%2Fh.example%2Fp%3Fa%3Dsecret"),
              "xxxx%xx%xx%xxx.xxxxxxx%xxx%xxx%xxxxxxxx");
    EXPECT_EQ(redactedText("ivan%40mail"), "xxxx%xxxxxx");
    EXPECT_EQ(redactedText("ivan%2540mail"), "xxxx%xxxxxxxx");
    EXPECT_EQ(redactedText("%34111%31111%31"), "%xxxxx%xxxxx%xx");
    EXPECT_EQ(redactedText("a%20b%25"), "a%20b%25");
    EXPECT_EQ(redactedText("a%25252541"), "x%xxxxxxxx");
}

TEST_F(TextRedactionTest, Masks_what_follows_the_name_of_a_secret)
{
    EXPECT_EQ(redactedText("failed: password=hunter2 again"), "failed: password=xxxxxxx xxxxx");
    EXPECT_EQ(redactedText("a 1, apiKey = 'K-1'\nnext 2"), "a 1, apiKey = 'x-x'\nnext 2");
    EXPECT_EQ(redactedText("say \"token\": \"abc\""), "say \"token\": \"xxx\"");
    EXPECT_EQ(redactedText("with Bearer abc.def"), "with Bearer xxx.xxx");
    EXPECT_EQ(redactedText("<p>Телефон: 12-34</p><p>5</p>"), "<p>Телефон: xx-xx</p><p>5</p>");
    EXPECT_EQ(redactedText("Итого: 5, сдача = 7"), "Итого: 5, сдача = 7");
}

TEST_F(TextRedactionTest, Masks_long_numbers_whatever_is_between_their_digits)
{
    for (const auto *between : {".", ",", "_", "/", "·", " - ", "\u00a0", "\u200b", "\u2060\u200b",
                                "&nbsp;", "&nbsp;&nbsp;"}) {
        const auto given = QStringList{"411", "111", "111"}.join(between);
        EXPECT_EQ(redactedText(given), QStringList({"xxx", "xxx", "xxx"}).join(between)) << between;
    }
    EXPECT_EQ(redactedText("411 = 111 = 111"), "411 = 111 = 111");
}

TEST_F(TextRedactionTest, Masks_e_mail_addresses_of_unusual_form)
{
    EXPECT_EQ(redactedText("ivan@localhost"), "xxxx@xxxxxxxxx");
    EXPECT_EQ(redactedText("a!ivan's#1@mail.example"), "x!xxxx'x#x@xxxx.xxxxxxx");
    EXPECT_EQ(redactedText("<ivan@mail.example>"), "<xxxx@xxxx.xxxxxxx>");
}

TEST_F(TextRedactionTest, Masks_all_of_a_text_that_cannot_be_searched)
{
    const QString broken = QString("Ivan 4111111111111111") + QChar(0xd800);
    EXPECT_EQ(redactedText(broken), "xxxx xxxxxxxxxxxxxxxxx");
}
