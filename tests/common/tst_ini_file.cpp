/*
 * Checks how IniFile::read reports problems: a missing file reads as empty with no error, while a
 * folder or a file without read permission gives the path and a Chinese cause.
 */
#include "common/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace parvel;

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsEmpty();
    void unreadableFileSaysWhyInWords_data();
    void unreadableFileSaysWhyInWords();
};

void TestIniFile::missingFileIsEmpty()
{
    QTemporaryDir dir;
    QString error;
    const IniFile ini = IniFile::read(dir.filePath(QStringLiteral("connect.ini")), &error);
    // A missing file is not an error; it simply has no keys.
    QCOMPARE(error, QString());
    QVERIFY(!ini.contains(QStringLiteral("Database"), QStringLiteral("Driver")));
}

void TestIniFile::unreadableFileSaysWhyInWords_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("cause");
    // The system says "Is a directory" or "Permission denied"; the user reads Chinese.
    QTest::newRow("folder") << true << "这是一个文件夹";
    QTest::newRow("no read permission") << false << "没有读取权限";
}

void TestIniFile::unreadableFileSaysWhyInWords()
{
    QFETCH(bool, folder);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("connect.ini"));
    QFile file(path);
    if (folder) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Database]\nDriver=sqlite\n");
        file.close();
        // The owner may write but not read, so the open below should fail.
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
        // A user such as root opens it anyway, so the case cannot be tested.
        if (file.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission");
    }
    QString error;
    // Only the error text is checked; the returned IniFile is discarded.
    IniFile::read(path, &error);
    QCOMPARE(error, QStringLiteral("无法读取 %1：%2").arg(path, cause));
}

QTEST_MAIN(TestIniFile)
#include "tst_ini_file.moc"
