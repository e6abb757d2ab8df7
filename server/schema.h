// The ranking's schema as numbered migrations, the same text for SQLite and PostgreSQL.
#pragma once
#include <stddef.h>

struct Migration {
    int version;
    const char *sql;
};

extern const Migration MIGRATIONS[];
extern const size_t MIGRATION_COUNT;

// The table that records which migrations were applied, made before the first.
extern const char SCHEMA_TABLE_SQL[];
