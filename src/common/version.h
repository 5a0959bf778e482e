#pragma once

namespace parvel {

// The database version this program writes into the configuration string ("yyyymmdd"); a
// database stamped later than this was made by a newer program.
inline constexpr const char* kDatabaseVersion = "20160506";
inline constexpr const char* kProgramVersion = "1.0.0";
// Marker of a database that belongs to this program.
inline constexpr const char* kDatabaseKind = "KDDDY";

} // namespace parvel
