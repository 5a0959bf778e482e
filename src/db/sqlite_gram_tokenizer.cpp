#include "db/sqlite_gram_tokenizer.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace parvel {
namespace {

constexpr int kLongestPiece = 3;

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::string folded(const char* text, int length)
{
    std::string piece(text, static_cast<size_t>(length));
    for (char& c : piece)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return piece;
}

int passPiece(void* context, TokenCallback token, const char* text, int start, int end)
{
    const std::string piece = folded(text + start, end - start);
    return token(context, 0, piece.data(), int(piece.size()), start, end);
}

// Control characters (NUL above all, which FTS5 cannot keep inside a term) never become part of
// a piece: they separate the pieces around them, whatever text reaches the index.
bool isControl(char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    return c < 0x20 || c == 0x7F;
}

int tokenizeDocument(void* context, const char* text, int length, TokenCallback token)
{
    // Byte offsets of every character's start, and the end of the text.
    std::vector<int> starts;
    for (int i = 0; i < length; ++i)
        if (startsCharacter(text[i]))
            starts.push_back(i);
    starts.push_back(length);
    const int characters = int(starts.size()) - 1;
    for (int first = 0; first < characters; ++first) {
        for (int size = 1; size <= kLongestPiece && first + size <= characters; ++size) {
            if (isControl(text[starts[size_t(first + size - 1)]]))
                break;
            const int rc =
                passPiece(context, token, text, starts[size_t(first)], starts[size_t(first + size)]);
            if (rc != SQLITE_OK)
                return rc;
        }
    }
    return SQLITE_OK;
}

int createTokenizer(void*, const char**, int, Fts5Tokenizer** out)
{
    // The tokenizer keeps no state; any non-null handle will do.
    static int instance = 0;
    *out = reinterpret_cast<Fts5Tokenizer*>(&instance);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer*) {}

int tokenize(Fts5Tokenizer*, void* context, int flags, const char* text, int length, TokenCallback token)
{
    if (length <= 0)
        return SQLITE_OK;
    if (flags & FTS5_TOKENIZE_QUERY) {
        // A piece with a control character is in no document: it is looked for as a piece that
        // cannot be there rather than handed to the index.
        for (int i = 0; i < length; ++i)
            if (isControl(text[i]))
                return token(context, 0, "\x7F", 1, 0, length);
        return passPiece(context, token, text, 0, length);
    }
    return tokenizeDocument(context, text, length, token);
}

fts5_api* fts5Api(sqlite3* handle)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

} // namespace

bool SqliteGramTokenizer::registerOn(const QSqlDatabase& connection)
{
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    fts5_api* api = db ? fts5Api(db) : nullptr;
    if (!api)
        return false;
    static fts5_tokenizer tokenizer{createTokenizer, deleteTokenizer, tokenize};
    return api->xCreateTokenizer(api, kName, nullptr, &tokenizer, nullptr) == SQLITE_OK;
}

} // namespace parvel
