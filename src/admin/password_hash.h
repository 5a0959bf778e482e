#pragma once

#include <QString>

namespace parvel {

// Passwords are stored as Argon2id hashes (libsodium's crypto_pwhash_str format). An empty
// password is stored as "" and matches only an empty input. A stored value that is not an
// Argon2id hash is a plain-text password from a converted database: it is compared exactly and
// should be replaced by a hash after the next successful login (needsRehash()).
class PasswordHash
{
public:
    // The stored form of a password: "" for "", else an Argon2id hash with the interactive
    // limits. Throws std::runtime_error when libsodium cannot hash (out of memory).
    static QString hash(const QString& password);
    static bool verify(const QString& stored, const QString& input);
    // True when a verified password should be stored again: plain text, or a hash made with
    // other limits than the current ones.
    static bool needsRehash(const QString& stored);
    static bool isHash(const QString& stored);

    // Tests only: the library's minimum limits, so that hashing does not dominate a test run.
    // Production code never calls this.
    static void useMinimumLimitsForTests(bool minimum);
};

} // namespace parvel
