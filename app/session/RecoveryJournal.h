// The recovery journal of one document: the translations changed since the
// last save, appended as they are made, so that a crash, a kill or a power cut
// costs nothing that was typed. One file per document under the application's
// data folder. This class names, holds and dates the file; its records are
// written and read by Journal (JournalFile.h), which gives back every record
// before a damage.
//
// Only the process that owns a journal writes or removes it: it takes the
// journal when it opens the document and holds it until it closes it, so a
// second window of the program on the same file leaves it alone.
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

class RecoveryJournal
{
    Q_DECLARE_TR_FUNCTIONS(RecoveryJournal)

public:
    struct Change
    {
        int row = 0;
        std::string section; // the name of the row's section
        std::string key;     // the row's key
        std::string translation;
        bool sourceChanged = false; // the translation awaits review
        std::string oldSource;      // what a marked row's translation was made for
        bool fromMemory = false;    // a fuzzy match filled it: it awaits review

        bool operator==(const Change&) const = default;
    };

    struct Contents
    {
        std::vector<Change> changes; // in the order they were made
        bool damaged = false;        // records after a damaged one were ignored
        qint64 intactSize = 0;       // the bytes up to the damage
    };

    // `documentName` names what the journal belongs to, e.g. fileKey() of the
    // destination; it decides the journal's file name.
    explicit RecoveryJournal(const QString& documentName);
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    // The name of a file as a journal knows it: the canonical path, so that
    // every way to the file, a symbolic link too, leads to one journal.
    static QString fileKey(const QString& path);

    const QString& filePath() const { return m_filePath; }
    bool exists() const;
    // When the last change was written; invalid when there is no journal.
    QDateTime lastWritten() const;

    // Makes this process the journal's only writer until the object goes; the
    // system drops the hold when the process ends, however it ends. False
    // when another process holds it.
    bool takeOwnership();
    bool isOwned() const { return m_lockFile >= 0; }
    // Whether another live process of the program holds the journal.
    bool isOwnedElsewhere() const;

    // Appends the changes and syncs them to the disk. False when the journal
    // is not owned or cannot be written; a write that fails half-way is cut
    // off again, so the journal always ends with a complete record.
    bool append(const std::vector<Change>& changes);
    // Why the last append failed.
    const QString& errorString() const { return m_error; }
    Contents read() const;
    // Drops the damaged end that read() found, so that the records appended
    // after it can be read back. Only an owned journal is changed.
    void cutBack(qint64 intactSize);
    // Only an owned journal is removed.
    void remove();

private:
    QString lockFilePath() const;
    bool failed(const QString& reason);

    QString m_documentName;
    QString m_filePath;
    int m_lockFile = -1;
    QString m_error;
};
