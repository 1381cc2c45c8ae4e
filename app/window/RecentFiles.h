// The files opened last, newest first, kept in the settings: each entry is
// one file opened as original and destination, or an original and its
// destination opened as a pair.
#pragma once

#include <QList>
#include <QStringList>

class RecentFiles
{
public:
    static constexpr int MaxEntries = 10;

    static QList<QStringList> entries();
    // Puts `files` first; an equal entry further down goes.
    static void add(const QStringList& files);
    static void remove(const QStringList& files);

private:
    static void store(const QList<QStringList>& entries);
};
