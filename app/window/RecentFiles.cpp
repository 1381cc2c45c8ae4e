/*
 * Keeps the list in QSettings alone: add and remove read it through entries, change the copy and
 * write it back whole through store, with nothing held between calls.
 */
#include "RecentFiles.h"

#include <QSettings>
#include <QVariant>

namespace {

const QString Key = QStringLiteral("recentFiles");

} // namespace

QList<QStringList> RecentFiles::entries()
{
    QList<QStringList> entries;
    for (const QVariant& entry : QSettings().value(Key).toList()) {
        const QStringList files = entry.toStringList();
        // Skips a stored value with no names or more than two; the next add or remove then writes
        // the list without it.
        if (files.size() == 1 || files.size() == 2)
            entries << files;
    }
    return entries;
}

void RecentFiles::add(const QStringList& files)
{
    QList<QStringList> list = entries();
    list.removeAll(files);
    list.prepend(files);
    store(list.mid(0, MaxEntries));
}

void RecentFiles::remove(const QStringList& files)
{
    QList<QStringList> list = entries();
    list.removeAll(files);
    store(list);
}

void RecentFiles::store(const QList<QStringList>& entries)
{
    QVariantList list;
    for (const QStringList& files : entries)
        list << files;
    QSettings().setValue(Key, list);
}
