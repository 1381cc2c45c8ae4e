// Replaces a file's content so that a failure at any point leaves the old file
// exactly as it was: the new content goes to a temporary file in the same
// folder, which is synced and then renamed over the destination.
#pragma once

#include <string>
#include <string_view>

namespace SafeFileWriter {

// Writes `content` as the new content of `fileName`. The new file keeps the
// old one's permission bits; an existing file without the owner's write bit
// is not replaced. Throws Lang::StreamError: "Cannot create file <fileName>"
// when the temporary or the destination cannot be created, "Stream write
// error" when writing, syncing or renaming fails.
void ReplaceFile(const std::string& fileName, std::string_view content);

} // namespace SafeFileWriter
