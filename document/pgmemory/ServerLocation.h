// A memory's location that names a PostgreSQL server rather than a file, and
// how it is shown: never with its password.
#pragma once

#include <QString>

namespace ServerLocation {

// Whether `location` is a libpq connection URI ("postgresql://...",
// "postgres://...") or a "key=value ..." connection string.
bool isServer(const QString& location);

// Whether the connection string gives a password.
bool holdsPassword(const QString& location);

// The connection string as "key=value" pairs without the password; a
// placeholder when it is no valid connection string, as it may hold one.
QString shown(const QString& location);

} // namespace ServerLocation
