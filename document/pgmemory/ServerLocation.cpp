/*
 * Leaves the parsing of connection strings to libpq: a look at the start of the text tells a
 * server from a file, while the password check and the display text walk the option list that
 * libpq returns.
 */
#include "ServerLocation.h"

#include <QRegularExpression>
#include <QStringList>
#include <libpq-fe.h>
#include <memory>

namespace ServerLocation {

namespace {

using Options = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

Options parsed(const QString& location)
{
    char* error = nullptr;
    Options options(PQconninfoParse(location.toUtf8().constData(), &error), PQconninfoFree);
    // The message is dropped, as callers only test for a null list. It is libpq's allocation, so
    // libpq frees it; on success it is null, which PQfreemem accepts.
    PQfreemem(error);
    return options;
}

} // namespace

bool isServer(const QString& location)
{
    // "host=db" matches, "/data/a=b" does not, as "/" is no letter.
    static const QRegularExpression keyValue(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://")) || keyValue.match(location).hasMatch();
}

bool holdsPassword(const QString& location)
{
    const Options options = parsed(location);
    // An option the string does not give has a null val; an invalid string gives no list, hence
    // false.
    for (const PQconninfoOption* option = options.get(); option && option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0)
            return option->val != nullptr;
    }
    return false;
}

QString shown(const QString& location)
{
    const Options options = parsed(location);
    if (!options)
        return QStringLiteral("(a connection string that is not valid)");
    QStringList pairs;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (!option->val || qstrcmp(option->keyword, "password") == 0)
            continue;
        QString value = QString::fromUtf8(option->val);
        // Backslashes go first, or those added before quotes would be doubled: it's becomes it\'s,
        // and the backslash then has it quoted as 'it\'s'.
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('\''), QLatin1String("\\'"));
        if (value.isEmpty() || value.contains(QLatin1Char(' ')) ||
            value.contains(QLatin1Char('\\')))
            value = QLatin1Char('\'') + value + QLatin1Char('\'');
        pairs.append(QString::fromUtf8(option->keyword) + QLatin1Char('=') + value);
    }
    return pairs.join(QLatin1Char(' '));
}

} // namespace ServerLocation
