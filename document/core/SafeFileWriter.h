// Replaces a file's content so that a failure at any point leaves the old file
// exactly as it was: the new content goes to a new file that is synced and
// only then takes the destination's name (see Lang::FileSystem).
#pragma once

#include "FileSystem.h"
#include "OutputBuffer.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace SafeFileWriter {

// Writes `content` as the new content of `fileName`. Throws Lang::StreamError:
// "Cannot create file <fileName>" when the destination is refused or no new
// file can be created, "Stream write error" when writing, syncing or
// renaming fails.
void ReplaceFile(const std::string& fileName, std::string_view content,
                 Lang::FileSystem& files = Lang::RealFileSystem());

// The same with the content composed piece by piece: `compose` appends the
// pieces, in order, to the buffer it is given.
void ReplaceFile(const std::string& fileName, const std::function<void(OutputBuffer&)>& compose,
                 Lang::FileSystem& files = Lang::RealFileSystem());

// One file of ReplaceFiles: its name and what composes its new content.
struct Replacement
{
    std::string fileName;
    std::function<void(OutputBuffer&)> compose;
};

// Replaces several files, each as ReplaceFile does. Every new file is created
// before any is written, so that a destination that is refused leaves all of
// them as they were; throws as ReplaceFile does.
void ReplaceFiles(std::span<const Replacement> replacements,
                  Lang::FileSystem& files = Lang::RealFileSystem());

} // namespace SafeFileWriter
