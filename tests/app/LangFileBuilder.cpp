/*
 * Appends the header, sections and item lines to one string in the order of the calls. A section
 * stays open until the next section() begins; bytes() closes the last one in a copy, so the
 * builder itself can still grow afterwards.
 */
#include "LangFileBuilder.h"

#include "Lang.h"

#include <QFile>

LangFileBuilder::LangFileBuilder(std::string_view language)
{
    Lang::LangFileHeader header{};
    header[0] = 0x3D;
    header[1] = 0x25;
    header[2] = 0x0B;
    Lang::WriteHeaderField(header, Lang::LanguageField, language);
    m_bytes.assign(header.begin(), header.end());
}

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

LangFileBuilder& LangFileBuilder::section(std::string_view name)
{
    closeSection();
    m_bytes += "\xFF\xFE\xFD";
    // The length takes one byte, so a name must stay below 256 bytes. "FMain" begins as FF FE FD
    // 05 and the name, and closeSection mirrors that: 05, the name, FD FE FF.
    m_bytes += char(name.size());
    m_bytes += name;
    m_openSection = name;
    return *this;
}

LangFileBuilder& LangFileBuilder::line(std::string_view itemLine)
{
    m_bytes += itemLine;
    m_bytes += "\r\n";
    return *this;
}

void LangFileBuilder::closeSection()
{
    if (m_openSection.empty())
        return;
    m_bytes += char(m_openSection.size());
    m_bytes += m_openSection;
    m_bytes += "\xFD\xFE\xFF";
    m_openSection.clear();
}

std::string LangFileBuilder::bytes() const
{
    LangFileBuilder closed = *this;
    closed.closeSection();
    return closed.m_bytes;
}

void LangFileBuilder::writeTo(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    const std::string data = bytes();
    file.write(data.data(), qint64(data.size()));
}
