// One column of the translation table as a plain text file, one line per row.
#pragma once

#include "FileSystem.h"
#include "TranslationTable.h"

#include <string>

namespace ColumnText {

// Writes every row's text followed by CR LF, replacing the file safely.
// Throws Lang::StreamError ("Cannot create file %s", "Stream write error").
void SaveColumn(const TranslationTable& table, int column, const std::string& fileName,
                Lang::FileSystem& files = Lang::RealFileSystem());

// Empties the column, then stores line k in row k (an empty line as " ");
// lines past the last row are dropped. Throws Lang::StreamError
// ("Cannot open file %s"), leaving the column unchanged.
void LoadColumn(TranslationTable& table, int column, const std::string& fileName,
                Lang::FileSystem& files = Lang::RealFileSystem());

} // namespace ColumnText
