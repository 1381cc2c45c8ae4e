// Whole files read and written as bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace LangFixtures {

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Throws std::runtime_error when the file cannot be written.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace LangFixtures
