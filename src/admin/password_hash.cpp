/*
 * Wraps libsodium's Argon2id string hashing. hash() and needsRehash() share one pair of cost
 * limits: the interactive ones, or the minimum ones after useMinimumLimitsForTests(true). A hash
 * made under one setting therefore reports needing a rehash under the other. Each entry point that
 * calls libsodium runs initialise() first.
 */
#include "admin/password_hash.h"

#include <sodium.h>
#include <stdexcept>

namespace parvel {
namespace {

bool g_minimumLimits = false;

void initialise()
{
    // The function-local static runs sodium_init() once per process; a failed result is kept, and
    // every later call throws again.
    static const int result = sodium_init();
    if (result < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

unsigned long long opsLimit()
{
    return g_minimumLimits ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
}

size_t memLimit()
{
    return g_minimumLimits ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
}

} // namespace

QString PasswordHash::hash(const QString& password)
{
    if (password.isEmpty())
        return {};
    initialise();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              opsLimit(), memLimit(), crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The crypto_pwhash_str output is ASCII, so reading it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& stored, const QString& input)
{
    // The checks run in order: an empty stored value matches only empty input, a non-hash value is
    // compared as plain text, and a hash never matches empty input, which returns before any
    // hashing.
    if (stored.isEmpty())
        return input.isEmpty();
    if (!isHash(stored))
        return stored == input;
    if (input.isEmpty())
        return false;
    initialise();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray bytes = input.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool PasswordHash::needsRehash(const QString& stored)
{
    if (stored.isEmpty())
        return false;
    if (!isHash(stored))
        return true;
    initialise();
    const QByteArray hashText = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(hashText.constData(), opsLimit(), memLimit()) != 0;
}

bool PasswordHash::isHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

void PasswordHash::useMinimumLimitsForTests(bool minimum)
{
    g_minimumLimits = minimum;
}

} // namespace parvel
