// The tables of the memory and the glossary on a PostgreSQL server: made on
// first use, upgraded from an older version in one transaction, refused when
// of a newer version than this program knows.
#pragma once

#include "PgConnection.h"

#include <QByteArray>
#include <cstdint>
#include <span>

namespace PgSchema {

// Makes or upgrades the tables; throws MemoryError when they are newer.
void prepare(const PgConnection& connection);

// A connection's failure as the memory reports it: MemoryUnreachable when
// the server could not be reached, MemoryConflict when another writer's
// transaction crossed this one's, else MemoryError.
[[noreturn]] void throwError(const QString& message, PgConnection::FailureKind kind);

// A number as a statement's text parameter.
QByteArray number(std::int64_t value);
// Numbers as a statement's array parameter: "{1,2,3}".
QByteArray array(std::span<const std::int64_t> values);

} // namespace PgSchema
