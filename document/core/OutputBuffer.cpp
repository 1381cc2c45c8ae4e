/*
 * Gathers pieces in one block and writes it out when the next piece does not fit.
 */
#include "OutputBuffer.h"

OutputBuffer::OutputBuffer(Lang::WritableFile& file)
    : m_file(file), m_buffer(std::make_unique_for_overwrite<char[]>(Capacity))
{}

void OutputBuffer::flush()
{
    if (m_used > 0)
        m_file.append(std::string_view(m_buffer.get(), m_used));
    m_used = 0;
}

void OutputBuffer::appendLarge(std::string_view piece)
{
    // Earlier pieces go out first to keep the order; the emptied buffer then has room for any
    // piece below Capacity.
    flush();
    if (piece.size() >= Capacity)
        m_file.append(piece); // straight from its place, without a copy
    else
        append(piece);
}
