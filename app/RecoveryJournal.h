// The recovery journal of one document: the translations changed since the
// last save, appended as they are made, so that a crash, a kill or a power cut
// costs nothing that was typed. One file per document under the application's
// data folder; every record carries a checksum, so a file cut short or
// damaged still gives back every record before the damage.
#pragma once

#include <QString>
#include <string>
#include <vector>

class RecoveryJournal
{
public:
    struct Change
    {
        int row = 0;
        std::string section; // the name of the row's section
        std::string key;     // the row's key
        std::string translation;
        bool sourceChanged = false; // the translation awaits review
        std::string oldSource;      // what a marked row's translation was made for

        bool operator==(const Change&) const = default;
    };

    struct Contents
    {
        std::vector<Change> changes; // in the order they were made
        bool damaged = false;        // records after a damaged one were ignored
    };

    // `documentName` names what the journal belongs to, e.g. the destination's
    // absolute path; it decides the journal's file name.
    explicit RecoveryJournal(const QString& documentName);

    const QString& filePath() const { return m_filePath; }
    bool exists() const;
    // Appends the changes and syncs them to the disk. False when the journal
    // cannot be written.
    bool append(const std::vector<Change>& changes);
    Contents read() const;
    void remove();

private:
    QString m_documentName;
    QString m_filePath;
};
