/*
 * Grows the file in one string and remembers the name of the section still open. That section's
 * end marker is added only when the next one begins or the bytes are taken, so a section must be
 * begun before its lines are added.
 */
#include "LangFileBuilder.h"

#include "FileBytes.h"
#include "LangBytes.h"

#include <utility>

LangFileBuilder::LangFileBuilder(std::string_view language)
    : m_bytes(LangFixtures::Header(language, LangFixtures::HeaderFiller::Zeros))
{}

LangFileBuilder LangFileBuilder::sample(std::string_view firstTranslation)
{
    LangFileBuilder file("English");
    file.section("FMain")
        .line(".Caption=" + std::string(firstTranslation))
        .line("BtnOK.\x01=OK")
        .section(".ResStrings")
        .line("SHello=Hello");
    return file;
}

LangFileBuilder& LangFileBuilder::reserve(std::size_t bytes)
{
    m_bytes.reserve(bytes);
    return *this;
}

LangFileBuilder& LangFileBuilder::section(std::string_view name)
{
    if (m_openSection)
        m_bytes += LangFixtures::SectionEnd(*m_openSection);
    m_bytes += LangFixtures::SectionStart(name);
    // Keeps a copy of the name, so the caller's view need not last until the section is closed.
    m_openSection = name;
    return *this;
}

LangFileBuilder& LangFileBuilder::line(std::string_view itemLine)
{
    m_bytes.append(itemLine).append("\r\n");
    return *this;
}

std::string LangFileBuilder::bytes() const&
{
    // The temporary copy selects the overload below, which closes the section in the copy; this
    // builder stays open and can take more lines.
    return LangFileBuilder(*this).bytes();
}

std::string LangFileBuilder::bytes() &&
{
    if (m_openSection)
        m_bytes += LangFixtures::SectionEnd(*m_openSection);
    m_openSection.reset();
    return std::move(m_bytes);
}

std::string LangFileBuilder::body() const
{
    return bytes().substr(Lang::LangFileHeaderSize);
}

void LangFileBuilder::writeTo(const std::string& path) const
{
    LangFixtures::WriteFile(path, bytes());
}
