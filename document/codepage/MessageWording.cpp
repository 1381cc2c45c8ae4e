/*
 * Fills numbered placeholders in message formats, after looking up the format's translation where
 * asked.
 */
#include "MessageWording.h"

#include <QCoreApplication>

namespace MessageWording {

QString withArguments(const QString& format, const QStringList& arguments)
{
    QString result;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
        // Zero-based, so "%1" gives 0. A placeholder without an argument is copied as it stands,
        // and "%12" is read as "%1" followed by "2".
        const qsizetype number = next.unicode() - u'1';
        if (format[i] == u'%' && next >= u'1' && next <= u'9' && number < arguments.size()) {
            result += arguments[number];
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

QString translated(const char* format, const QStringList& arguments)
{
    return withArguments(QCoreApplication::translate("DocumentMessages", format), arguments);
}

} // namespace MessageWording
