// Writes the trigram index of new units on the server within their
// transaction: each trigram's units as chunks of ids (memory_posting), so
// that a lookup reads the units of a trigram without visiting them, and how
// many units hold each (memory_trigram). A trigram with many chunks has its
// small ones merged, so that reading it stays a few rows.
#pragma once

#include "PgConnection.h"

#include <QHash>
#include <cstdint>
#include <vector>

class PgTrigramWriter
{
public:
    explicit PgTrigramWriter(const PgConnection& connection) : m_connection(connection) {}

    // Forgets what was not written: a new transaction.
    void clear();
    // A unit new to the memory, with its packed trigrams.
    void unitAdded(std::int64_t id, const std::vector<std::int64_t>& grams);
    // Writes what is left, before the transaction's commit.
    void write();

private:
    void writePostings();
    void writeCounts();
    void mergeChunks(const QByteArray& grams);

    const PgConnection& m_connection;
    QHash<std::int64_t, std::vector<std::int64_t>> m_postings; // not written yet
    std::size_t m_pendingIds = 0;
    struct Added
    {
        std::int64_t units = 0;
        std::int64_t chunks = 0;
    };
    QHash<std::int64_t, Added> m_counts; // of the transaction, written at its end
};
