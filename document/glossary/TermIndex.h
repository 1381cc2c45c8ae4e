// The terms of a glossary, indexed by their first word, so that the terms in
// a text are found in one pass over its words, however many terms there are.
// Words are compared case folded unless the term says that case matters.
#pragma once

#include "Glossary.h"
#include "TextWords.h"

#include <QStringView>
#include <span>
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
    // where several start at one word, none overlapping another; of terms
    // with the same words, the first.
    std::vector<Found> find(const TextWords& text) const;
    // The same into `found`, whose memory is reused from text to text.
    void find(const TextWords& text, std::vector<Found>& found) const;
    // The indexes of the distinct terms in `text`, in the order found.
    std::vector<int> termsIn(QStringView text) const;

    // Whether one of the term's translations is in `text` (see
    // InflectionLetters); true for a term whose translations have no words.
    bool translatedIn(int term, const TextWords& text) const;

private:
    // The words of terms and translations, as compared, sit in one pool of
    // characters that a lookup reads from start to end: a count of words,
    // then each word's length and the word.
    using Pool = std::vector<char16_t>;
    struct Entry
    {
        std::uint32_t words;        // into m_pool
        std::uint32_t translations; // into m_pool, after the words
        std::uint16_t translationCount;
        bool caseSensitive;
    };

public:
    // A term that a first word may begin: where its words are, and which.
    struct Candidate
    {
        std::uint32_t words; // into m_pool
        int term;
    };

private:
    // The candidates by the hash of their first word, in a table of open
    // addressing that mostly stays in the processor's cache: a slot holds
    // its key, half the hash, and its only candidate, or where its
    // candidates are. A lookup then costs a slot and the words.
    class FirstWords
    {
    public:
        void build(std::vector<std::pair<std::size_t, Candidate>> hashed);
        std::span<const Candidate> candidates(std::size_t hash) const;
        // Has the processor fetch the slot of `hash` ahead of a lookup.
        void prefetch(std::size_t hash) const;
        bool isEmpty() const { return m_slots.empty(); }

    private:
        static std::uint32_t keyOfHash(std::size_t hash)
        {
            return static_cast<std::uint32_t>(hash >> 32);
        }
        struct Slot
        {
            std::uint32_t key;
            std::uint32_t count; // 0 for a free slot
            Candidate only;      // with more: `words` is where in m_shared
        };
        // One bit per value of 16 bits of the key: most words of a text
        // begin no term, and this tells so without a look at the slots.
        static constexpr std::size_t FilterBits = 1 << 16;
        static std::size_t filterBit(std::uint32_t key) { return (key >> 16) & (FilterBits - 1); }
        std::vector<std::uint64_t> m_filter;
        std::vector<Slot> m_slots;
        std::vector<Candidate> m_shared; // of first words that begin several terms
    };

    void addCandidates(const FirstWords& index, const TextWords& text, qsizetype at,
                       bool caseSensitive, Found& longest) const;

    std::vector<GlossaryTerm> m_terms;
    std::vector<Entry> m_entries; // parallel to m_terms
    Pool m_pool;
    // By the first word folded, and as written for the terms whose case
    // matters.
    FirstWords m_byFoldedWord;
    FirstWords m_byWrittenWord;
};
