/*
 * Checks the password store: hashing yields salted Argon2id strings, verification accepts a
 * matching hash, an exactly equal plain text or an empty pair, and needsRehash flags anything that
 * is not a hash made with the current limits. The cheap minimum limits are switched on by init and
 * off by cleanup around each test, so only productionUsesInteractiveLimits pays the real cost.
 */
#include "admin/password_hash.h"

#include <QtTest>

using namespace parvel;

class TestPasswordHash : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after every test function, so a test that changes the
    // limits cannot leak them into the next one.
    void init() { PasswordHash::useMinimumLimitsForTests(true); }
    void cleanup() { PasswordHash::useMinimumLimitsForTests(false); }
    void verify_data();
    void verify();
    void hashesAreSaltedArgon2id();
    void emptyPasswordIsStoredEmpty();
    void plainTextNeedsRehash_data();
    void plainTextNeedsRehash();
    void productionUsesInteractiveLimits();
};

void TestPasswordHash::verify_data()
{
    // For "#hash:秘密pass" the test first hashes "秘密pass", so the row checks verify against a real
    // hash rather than the marker text.
    QTest::addColumn<QString>("stored"); // "#hash:" + password means: the hash of that password
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("matches");
    QTest::newRow("hash, right password") << "#hash:秘密pass"
                                          << "秘密pass" << true;
    QTest::newRow("hash, wrong password") << "#hash:秘密pass"
                                          << "秘密Pass" << false;
    QTest::newRow("hash, empty input") << "#hash:abc"
                                       << "" << false;
    // An empty stored value means no password: only empty input matches it, as the next row shows.
    QTest::newRow("empty stored, empty input") << ""
                                               << "" << true;
    QTest::newRow("empty stored, any input") << ""
                                             << "x" << false;
    QTest::newRow("plain text, exact") << "Abc123"
                                       << "Abc123" << true;
    QTest::newRow("plain text, case counts") << "Abc123"
                                             << "abc123" << false;
    QTest::newRow("plain text, trailing blank counts") << "abc"
                                                       << "abc " << false;
    QTest::newRow("plain text, empty input") << "abc"
                                             << "" << false;
}

void TestPasswordHash::verify()
{
    QFETCH(QString, stored);
    QFETCH(QString, input);
    if (stored.startsWith("#hash:"))
        stored = PasswordHash::hash(stored.mid(6));
    QTEST(PasswordHash::verify(stored, input), "matches");
}

void TestPasswordHash::hashesAreSaltedArgon2id()
{
    const QString first = PasswordHash::hash("门卫123");
    const QString second = PasswordHash::hash("门卫123");
    QVERIFY(first.startsWith("$argon2id$"));
    QVERIFY(PasswordHash::isHash(first));
    // Two hashes of one password differ, which shows a fresh salt on each call; both still verify.
    QVERIFY(first != second);
    QVERIFY(PasswordHash::verify(first, "门卫123"));
    QVERIFY(PasswordHash::verify(second, "门卫123"));
    QVERIFY(!first.contains("门卫123"));
}

void TestPasswordHash::emptyPasswordIsStoredEmpty()
{
    QCOMPARE(PasswordHash::hash(QString()), QString());
    QVERIFY(!PasswordHash::needsRehash(QString()));
}

void TestPasswordHash::plainTextNeedsRehash_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("rehash");
    QTest::newRow("plain text") << "1234" << true;
    QTest::newRow("empty") << "" << false;
    // A well-formed hash of another Argon2 variant still needs a rehash.
    QTest::newRow("argon2i is not ours") << "$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$aGFzaA" << true;
}

void TestPasswordHash::plainTextNeedsRehash()
{
    QFETCH(QString, stored);
    QTEST(PasswordHash::needsRehash(stored), "rehash");
    // Runs once per data row; a freshly made hash never needs a rehash.
    QVERIFY(!PasswordHash::needsRehash(PasswordHash::hash("fresh")));
}

void TestPasswordHash::productionUsesInteractiveLimits()
{
    PasswordHash::useMinimumLimitsForTests(false);
    const QString stored = PasswordHash::hash("x");
    // libsodium's interactive limits: 64 MiB, two passes.
    QVERIFY2(stored.contains("$m=65536,t=2,"), qPrintable(stored));
    QVERIFY(!PasswordHash::needsRehash(stored));
    PasswordHash::useMinimumLimitsForTests(true);
    // The hash was made with the production limits, so under the minimum ones it counts as stale,
    // yet it still verifies because the stored string carries the limits it was made with.
    QVERIFY(PasswordHash::needsRehash(stored)); // other limits than the current ones
    QVERIFY(PasswordHash::verify(stored, "x"));
}

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_password_hash.moc"
