/*
 * Opens files in binary mode both ways, so that CR LF pairs and NUL bytes pass through
 * unconverted.
 */
#include "FileBytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace LangFixtures {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One test covers a failed open too, since that already sets the stream's fail bit.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace LangFixtures
