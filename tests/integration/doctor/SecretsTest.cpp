#include "DoctorFixture.h"

#include <QDirIterator>

namespace {

const QByteArray secret = "hunter2";

class Secrets : public DoctorFixture
{
protected:
    Secrets()
    {
        moreSettings =
            "# the password is hunter2\n"
            "closedDocumentTimeou = \"hunter2\"\n"
            "[View.ADTimetable.secret]\nindex = 9\n"
            "url = \"http://me:hunter2@127.0.0.1:1/ad.svg?token=hunter2\"\n"
            "[View.ADTimetable.odd]\nindex = 10\nurl = \"ftp://me:hunter2@host/?hunter2\"\n"
            "[Database]\npassword = \"hunter2\"\nserver = \"http://me:hunter2@db/\"\n"
            "[View.ADTimetable.noScheme]\nindex = 11\nurl = \"ads.example/x?key=hunter2\"\n"
            "[View.ADTimetable.\"http://u:hunter2@h/?key=hunter2\"]\nindex = 12\n"
            "[View.QmlStyle]\napiKey = \"hunter2\"\n"
            "[theme]\nname = \"https://me:hunter2@theme/?k=hunter2#hunter2\"\n";
    }

    /// The sample settings with a password in the address of each server.
    QString shopWithPasswords()
    {
        auto settings = read(shop());
        settings.replace("server = \"http://", "server = \"http://me:hunter2@");
        settings.replace("/subscription", "/subscription?token=hunter2#hunter2");
        return write("shop.toml", settings);
    }

    static QByteArray read(const QString &fileName)
    {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

} // namespace

TEST_F(Secrets, Are_neither_in_the_output_nor_in_the_bundle)
{
    const auto display = startDisplay();
    const auto service = startAdService({"--key", secret});
    const auto bundle = path("bundle.tar.gz");
    Process doctor(QStringLiteral(DOCTOR),
                   {"--config", shopWithPasswords(), "--debug", "--bundle", bundle});
    EXPECT_EQ(doctor.exitCode(), 1) << "an advertisement cannot be reached";
    EXPECT_TRUE(doctor.output().contains("closedDocumentTimeou")) << "the settings were read";
    EXPECT_FALSE(doctor.output().contains(secret)) << doctor.output().toStdString();
    EXPECT_FALSE(doctor.errors().contains(secret)) << doctor.errors().toStdString();

    Process tar("tar", {"-xzf", bundle, "-C", folder.path()});
    ASSERT_EQ(tar.exitCode(), 0);
    QStringList names;
    QDirIterator files(path("viewconnector-doctor"), QDir::Files);
    while (files.hasNext()) {
        const auto content = read(files.next());
        EXPECT_FALSE(content.contains(secret)) << files.fileName().toStdString();
        EXPECT_FALSE(content.isEmpty()) << files.fileName().toStdString();
        names.append(files.fileName());
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"ports.txt", "report.json", "report.txt", "settings.txt",
                                  "versions.txt"}));
    const auto report = support::json(read(path("viewconnector-doctor/report.json")));
    EXPECT_EQ(first(report, "ads")["status"].toString(), "ok") << "the stream's key was received";
}

TEST_F(Secrets, Are_taken_out_of_the_json)
{
    const auto display = startDisplay();
    Process doctor(QStringLiteral(DOCTOR), {"--config", shopWithPasswords(), "--json"});
    EXPECT_EQ(doctor.exitCode(), 1);
    EXPECT_FALSE(support::json(doctor.output()).isEmpty());
    EXPECT_FALSE(doctor.output().contains(secret)) << doctor.output().toStdString();
}
