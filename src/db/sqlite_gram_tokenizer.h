#pragma once

class QSqlDatabase;

namespace parvel {

// The FTS5 tokenizer "parvel_grams" behind the address books' text index. A document yields,
// at every character, the one-, two- and three-character pieces that start there (ASCII letters
// in lower case), so a search for a text of any length is a lookup: a text of up to three
// characters is one piece, a longer one the AND of its three-character pieces (the caller checks
// the candidates against the text itself). A query string is a single piece, folded the same way.
//
// SQLite's own trigram tokenizer cannot serve texts of one or two characters, which are the
// common keystrokes of a list search; hence a tokenizer of our own. It lives in the program, so
// it is registered on every connection that reads or writes an indexed table.
class SqliteGramTokenizer
{
public:
    static constexpr const char* kName = "parvel_grams";

    // Registers the tokenizer on an open SQLite connection; false when it cannot be (no FTS5,
    // not a SQLite connection).
    static bool registerOn(const QSqlDatabase& connection);
};

} // namespace parvel
