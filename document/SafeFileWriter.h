// Replaces a file's content so that a failure at any point leaves the old file
// exactly as it was: the new content goes to a new file in the same folder,
// which is synced and only then takes the destination's name.
#pragma once

#include "OutputBuffer.h"

#include <functional>
#include <string>
#include <string_view>

namespace SafeFileWriter {

// Writes `content` as the new content of `fileName`. A symbolic link, even a
// dangling one, is written through to the file it names and kept; a hard link
// is split off, keeping the old content. The new file keeps the old one's
// permission bits except setuid and setgid. A file that the effective user
// may not write is not replaced. Throws Lang::StreamError: "Cannot create
// file <fileName>" when the destination is refused or no new file can be
// created, "Stream write error" when writing, syncing or renaming fails.
void ReplaceFile(const std::string& fileName, std::string_view content);

// The same with the content composed piece by piece: `compose` appends the
// pieces, in order, to the buffer it is given.
void ReplaceFile(const std::string& fileName, const std::function<void(OutputBuffer&)>& compose);

} // namespace SafeFileWriter
