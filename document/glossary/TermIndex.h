// The terms of a glossary, indexed by their first word, so that the terms in
// a text are found in one pass over its words, however many terms there are.
// Words are compared case folded unless the term says that case matters.
#pragma once

#include "Glossary.h"
#include "TextWords.h"

#include <QStringView>
#include <unordered_map>
#include <vector>

class TermIndex
{
public:
    // A translation's word matches a word of a text that starts with it and
    // has at most this many letters more: "Ordner" matches "Ordnern",
    // "Datei" matches "Dateien". Inflections that change the stem are missed.
    static constexpr int InflectionLetters = 3;

    explicit TermIndex(std::vector<GlossaryTerm> terms);

    const std::vector<GlossaryTerm>& terms() const { return m_terms; }
    bool isEmpty() const { return m_terms.empty(); }

    struct Found
    {
        int term; // into terms()
        qsizetype firstWord;
        qsizetype wordCount;
    };
    // The terms in `text`, from left to right: whole words, the longest term
    // where several start at one word, none overlapping another.
    std::vector<Found> find(const TextWords& text) const;
    // The indexes of the distinct terms in `text`, in the order found.
    std::vector<int> termsIn(QStringView text) const;

    // Whether one of the term's translations is in `text` (see
    // InflectionLetters); true for a term whose translations have no words.
    bool translatedIn(int term, const TextWords& text) const;

private:
    using Words = std::vector<QString>;
    struct Entry
    {
        Words words;
        std::vector<Words> translations;
        bool caseSensitive;
    };
    static bool wordsAt(const Words& words, const TextWords& text, qsizetype at,
                        bool caseSensitive);
    static bool inflectedAt(const Words& words, const TextWords& text, qsizetype at,
                            bool caseSensitive);
    void addCandidates(const std::unordered_multimap<std::size_t, int>& index,
                       const TextWords& text, qsizetype at, bool caseSensitive,
                       Found& longest) const;

    std::vector<GlossaryTerm> m_terms;
    std::vector<Entry> m_entries; // parallel to m_terms
    // The entries by the hash of their first word: folded, and as written
    // for the terms whose case matters.
    std::unordered_multimap<std::size_t, int> m_byFoldedWord;
    std::unordered_multimap<std::size_t, int> m_byWrittenWord;
};
