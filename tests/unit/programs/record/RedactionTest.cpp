#include <record/Redaction.h>

#include <contract/Contract.h>

#include <support/Json.h>
#include <support/PrintQt.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

class RedactionTest : public testing::Test
{
protected:
    /// What becomes of a text; a second time must not change it.
    static QString text(const QString &given)
    {
        const auto once = Redaction::text(given);
        EXPECT_EQ(Redaction::text(once), once);
        return once;
    }

    static QString path(const QString &given)
    {
        const auto once = Redaction::path(given);
        EXPECT_EQ(Redaction::path(once), once);
        return once;
    }

    static QJsonObject body(const QByteArray &json)
    {
        const auto given = support::json(json);
        EXPECT_FALSE(given.isEmpty()) << json.toStdString();
        const auto once = Redaction::value(given);
        EXPECT_EQ(Redaction::value(once), once) << json.toStdString();
        return once.toObject();
    }
};

} // namespace

TEST_F(RedactionTest, Leaves_alone_what_is_nobodys)
{
    for (const auto *each :
         {"", "Хлеб бородинский, 400 г", "ece1e1", "Скидка %(position.disc_perc[.2f])%",
          "http://127.0.0.1:38083/ads/coffee.svg", "file:///srv/shop/logo.png", "12 345 678", "а@",
          "@", "data: none", "5 × 64,90 = 324,50"})
        EXPECT_EQ(text(each), each);
}

TEST_F(RedactionTest, Puts_a_grey_point_in_the_place_of_a_picture)
{
    const auto grey = text("data:image/jpeg;base64,AAAA/+8=");
    EXPECT_EQ(text("data:image/svg+xml;charset=utf-8,%3Csvg%3E"), grey);
    EXPECT_EQ(text("DATA:,x"), grey);
    EXPECT_EQ(text(" data:image/svg+xml;utf8,<svg xmlns=\"s\">\n<text>Иван</text></svg>"), grey);
    EXPECT_EQ(text("<img src=\"data:image/png;base64,AAAA\" alt=\"\">"),
              "<img src=\"" + grey + "\" alt=\"\">");
    EXPECT_LT(grey.size(), 150);
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray::fromBase64(grey.section(',', 1).toLatin1()), "PNG"));
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(128, 128, 128));
}

TEST_F(RedactionTest, Masks_every_value_in_the_query_of_an_address)
{
    EXPECT_EQ(text("ads://127.0.0.1:38083?stream=1&key=K"), "ads://127.0.0.1:38083?stream=x&key=x");
    EXPECT_EQ(text("https://h.example/p?a=&secret&b=1=2;c=%20#part"),
              "https://h.example/p?a=&x&b=x;c=x#x");
    EXPECT_EQ(text("see http://a.example/?k=v, or http://b.example/#t."),
              "see http://a.example/?k=x or http://b.example/#x");
}

TEST_F(RedactionTest, Removes_the_user_of_an_address)
{
    EXPECT_EQ(text("http://ivan:secret@h.example:8080/p"), "http://h.example:8080/p");
    EXPECT_EQ(text("1http://token@10.0.0.1/"), "1http://10.0.0.1/");
}

TEST_F(RedactionTest, Masks_e_mail_addresses)
{
    EXPECT_EQ(text("Чек на ivan.petrov+shop@mail.example, спасибо"),
              "Чек на xxxx.xxxxxx+xxxx@xxxx.xxxxxxx, спасибо");
    EXPECT_EQ(text("иван@почта.рф"), "xxxx@xxxxx.xx");
}

TEST_F(RedactionTest, Masks_long_numbers_as_people_write_them)
{
    EXPECT_EQ(text("4111111111111111"), "xxxxxxxxxxxxxxxx");
    EXPECT_EQ(text("карта 4111 1111 1111 1111!"), "карта xxxx xxxx xxxx xxxx!");
    EXPECT_EQ(text("+7 (900) 123-45-67"), "+x (xxx) xxx-xx-xx");
    EXPECT_EQ(text("ФН 9999078900004792"), "ФН xxxxxxxxxxxxxxxx");
    EXPECT_EQ(text("12345678"), "12345678");
    EXPECT_EQ(text("123456789"), "xxxxxxxxx");
    EXPECT_EQ(text("4111\u00a01111\u20131111"), "xxxx\u00a0xxxx\u2013xxxx");
}

TEST_F(RedactionTest, Masks_however_long_a_text_is)
{
    const QString digits(2'000'000, u'7');
    EXPECT_EQ(text(digits), QString(digits.size(), u'x'));
    const QString word(2'000'000, u'w');
    EXPECT_EQ(text(word), word);
    EXPECT_EQ(text(word + "@mail.example").left(5), "xxxxx");
    EXPECT_LT(text("data:image/png;base64," + word).size(), 150);
    EXPECT_EQ(text("data:" + word), "data:" + word);
    EXPECT_EQ(text("data:;" + word), "data:;" + word);
    EXPECT_EQ(text("http://" + word + "@h.example/?a=" + word), "http://h.example/?a=x");
}

TEST_F(RedactionTest, Masks_paths_and_their_queries)
{
    EXPECT_EQ(path("/updateDocument"), "/updateDocument");
    EXPECT_EQ(path("/client/79001234567/x?card=5&key"), "/client/xxxxxxxxxxx/x?card=x&x");
    EXPECT_EQ(path("/x#y"), "/x#x");
}

TEST_F(RedactionTest, Masks_the_text_of_a_payment_code_and_keeps_its_length)
{
    EXPECT_EQ(body(R"({"qrCode":"https://p.example/r/7","amount":12331,"timeout":90})"),
              support::json(R"({"qrCode":"xxxxxxxxxxxxxxxxxxxxx","amount":12331,"timeout":90})"));
}

TEST_F(RedactionTest, Knows_payment_codes_by_any_name_that_says_so)
{
    EXPECT_EQ(body(R"({"QRText":"a b","sbp_qr":["c"],"showQr":true})"),
              support::json(R"({"QRText":"xxx","sbp_qr":["x"],"showQr":true})"));
}

TEST_F(RedactionTest, Masks_all_that_stands_under_a_personal_name)
{
    EXPECT_EQ(body(R"({"buyer":"Иван П."})"), support::json(R"({"buyer":"xxxx x."})"));
    const auto redacted = body(R"({"client":{"age":42,"isNew":true,"none":null,"tags":["a-b",7],
        "79001234567":{"deep":"text"}},"cardNumber":"12-34","customer_inn":77070,"bonusSum":500})");
    EXPECT_EQ(redacted, support::json(R"({"client":{"age":0,"isNew":true,"none":null,
        "tags":["x-x",0],"xxxxxxxxxxx":{"deep":"xxxx"}},"cardNumber":"xx-xx","customer_inn":0,
        "bonusSum":0})"));
    const auto client =
        body(R"({"client":{"photo":"data:image/png;base64,AAAA"}})")["client"].toObject();
    EXPECT_EQ(client["photo"].toString(), text("data:,"));
}

TEST_F(RedactionTest, Masks_long_numbers_that_are_no_amounts_or_times)
{
    EXPECT_EQ(body(R"({"fiscalSign":1234567890,"number":99999999,"total":123456789012,
                      "time":2147483647,"rows":[4111111111111111],"disc_perc":33.3333333333})"),
              support::json(R"({"fiscalSign":0,"number":99999999,"total":123456789012,
                               "time":2147483647,"rows":[0],"disc_perc":33.3333333333})"));
}

TEST_F(RedactionTest, Judges_texts_at_any_depth_and_names_of_properties)
{
    EXPECT_EQ(body(R"({"data":[[{"a@b.example":"http://h.example/?k=1"}]]})"),
              support::json(R"({"data":[[{"x@x.xxxxxxx":"http://h.example/?k=x"}]]})"));
}

TEST_F(RedactionTest, Keeps_every_example_of_the_contract_within_the_contract)
{
    const Contract contract;
    const auto files = QDir(EXAMPLES).entryInfoList({"*.json"});
    ASSERT_GT(files.size(), 15);
    for (const auto &info : files) {
        const auto schema = info.baseName().section('-', 0, 0);
        if (schema.startsWith("Ad"))
            continue; // of the ad service, which is not recorded
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto example = support::json(file.readAll());
        EXPECT_EQ(contract.problemsOf(schema, Redaction::value(example).toObject()), QStringList())
            << info.fileName().toStdString();
    }
}
