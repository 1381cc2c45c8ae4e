// Keeps a line edit to texts that fit into a cell or header field: every line
// break becomes one space, NUL characters are dropped, and a character the
// code page cannot hold is refused instead of being replaced on saving.
#pragma once

#include <QValidator>
#include <cstddef>
#include <functional>

class CodePage;

class CodePageValidator : public QValidator
{
    Q_OBJECT

public:
    // `maxBytes` of 0 sets no limit on the encoded length.
    CodePageValidator(const CodePage& codePage, std::size_t maxBytes, QObject* parent);

    // Told the refused character, e.g. to show it in the status bar.
    std::function<void(const QString& character)> onRefused;

    State validate(QString& input, int& pos) const override;

private:
    const CodePage& m_codePage;
    std::size_t m_maxBytes;
};
