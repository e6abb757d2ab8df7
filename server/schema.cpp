// The migrations, oldest first. Each is applied once, in its own transaction, and never edited
// after release: a change to the schema is a new migration at the end.
#include "server/schema.h"

const char SCHEMA_TABLE_SQL[] = "CREATE TABLE IF NOT EXISTS schema_migrations ("
                                "version INTEGER PRIMARY KEY, applied BIGINT NOT NULL)";

// Times are microseconds since 1970 (UTC). BYTEA is PostgreSQL's byte string; SQLite keeps a
// blob whatever the column's declared type. No address of any client is ever stored.
const Migration MIGRATIONS[] = {
    {1,
     "CREATE TABLE players ("
     " id TEXT PRIMARY KEY,"
     " name TEXT NOT NULL,"
     " token_hash TEXT NOT NULL,"
     " created BIGINT NOT NULL,"
     " banned INTEGER NOT NULL DEFAULT 0);"
     "CREATE UNIQUE INDEX players_name ON players (name);"
     "CREATE UNIQUE INDEX players_token ON players (token_hash);"
     "CREATE TABLE runs ("
     " id TEXT PRIMARY KEY,"
     " player_id TEXT NOT NULL REFERENCES players (id),"
     " battle TEXT NOT NULL,"
     " replay BYTEA NOT NULL,"
     " status TEXT NOT NULL,"
     " reason TEXT NOT NULL DEFAULT '',"
     " score BIGINT NOT NULL,"
     " level INTEGER NOT NULL,"
     " frames BIGINT NOT NULL,"
     " arrived BIGINT NOT NULL,"
     " verified BIGINT NOT NULL DEFAULT 0,"
     " hidden INTEGER NOT NULL DEFAULT 0);"
     "CREATE UNIQUE INDEX runs_battle ON runs (battle);"
     "CREATE INDEX runs_queue ON runs (status, arrived);"
     "CREATE INDEX runs_player ON runs (player_id);"},
};

const size_t MIGRATION_COUNT = sizeof MIGRATIONS / sizeof MIGRATIONS[0];
