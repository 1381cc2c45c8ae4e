// The glossary as a window uses it: the terms of the memory languages' pair,
// indexed so that the reading pane finds them in a row's source and the
// terminology check in its translation. It lives in the memory's file while
// the memory is on, else in a file of its own beside it, and is read again
// when the memory, the languages or the glossary itself change.
#pragma once

#include "Glossary.h"
#include "TermIndex.h"

#include <QObject>
#include <memory>
#include <optional>

class TranslationSession;

class SessionGlossary : public QObject
{
    Q_OBJECT

public:
    // Follows the session's memory and languages; runs the terminology
    // check in its findings.
    SessionGlossary(TranslationSession& session, QObject* parent = nullptr);

    // The file or server the glossary is in; throws GlossaryError while
    // there is none in reach.
    QString path() const;
    // The pair of the terms; nullopt while the files' languages are unknown.
    std::optional<LanguagePair> languages() const;
    const TermIndex& terms() const { return *m_terms; }

    // Adds the term to the pair of languages(); throws GlossaryError.
    void addTerm(const GlossaryTerm& term);
    // The glossary's file was changed elsewhere, e.g. by an import.
    void reload();

signals:
    // terms() holds another index.
    void changed();
    // The glossary could not be read; it is empty until the next reload.
    void failed(const QString& message);

private:
    // Empty before the memory has a place and while its server is away.
    QString location() const;
    void useTerms(std::vector<GlossaryTerm> terms);

    TranslationSession& m_session;
    std::shared_ptr<const TermIndex> m_terms;
};
