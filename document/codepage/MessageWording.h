// Words the messages of the document libraries, in English or in the
// user's language, from their format and arguments.
#pragma once

#include <QString>
#include <QStringList>

namespace MessageWording {

// `format` with %1, %2... replaced by `arguments`, in one pass, so that a
// "%2" inside an argument stays as it is.
QString withArguments(const QString& format, const QStringList& arguments);

// The translation of a format marked with QT_TRANSLATE_NOOP("DocumentMessages",
// ...), with its arguments.
QString translated(const char* format, const QStringList& arguments);

} // namespace MessageWording
