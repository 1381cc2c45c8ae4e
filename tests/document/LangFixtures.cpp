#include "LangFixtures.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace LangFixtures {

std::string Header(std::string_view language)
{
    std::string header(Lang::LangFileHeaderSize, '\0');
    for (std::size_t i = 4; i < header.size(); ++i)
        header[i] = static_cast<char>(0x80 + i % 97);
    header.replace(0, 4, "\x3D\x25\x0B\x00", 4);
    header.replace(Lang::LanguageField.offset, language.size(), language);
    header[Lang::LanguageField.offset + language.size()] = '\0';
    return header;
}

std::string Section(std::string_view name, std::initializer_list<std::string_view> lines)
{
    std::string section = Lang::MakeSectionStart(name);
    for (const std::string_view line : lines) {
        section.append(line);
        section.append("\r\n");
    }
    return section + Lang::MakeSectionEnd(name);
}

std::vector<std::string> Rows(const TranslationTable& table)
{
    std::vector<std::string> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::string text;
        for (int column = 0; column < TranslationTable::ColumnCount; ++column) {
            text.append(table.cell(column, row));
            text.push_back('|');
        }
        text.append(table.hasRowKey(row) ? std::string(table.rowKey(row)) : "-");
        rows.push_back(text);
    }
    return rows;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write fixture " + path.string());
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lgbdoc-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::write(std::string_view name, std::string_view bytes) const
{
    const std::string path = file(name);
    WriteFile(path, bytes);
    return path;
}

FileSizeLimit::FileSizeLimit(std::size_t bytes) : m_savedHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        throw std::runtime_error("cannot read the file size limit");
    rlimit limited = m_saved;
    limited.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0)
        throw std::runtime_error("cannot set the file size limit");
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

} // namespace LangFixtures
