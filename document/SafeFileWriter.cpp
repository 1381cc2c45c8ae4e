/*
 * Both functions create a replacement, fill it, sync it and commit it last, so an exception before
 * that point, also one from `compose`, skips the commit.
 */
#include "SafeFileWriter.h"

namespace SafeFileWriter {

void ReplaceFile(const std::string& fileName, std::string_view content, Lang::FileSystem& files)
{
    const std::unique_ptr<Lang::WritableFile> file = files.createReplacement(fileName);
    file->append(content);
    file->sync();
    file->commit();
}

void ReplaceFile(const std::string& fileName, const std::function<void(OutputBuffer&)>& compose,
                 Lang::FileSystem& files)
{
    const std::unique_ptr<Lang::WritableFile> file = files.createReplacement(fileName);
    OutputBuffer buffer(*file);
    compose(buffer);
    // Pieces still in the buffer must reach the file before it is synced and committed.
    buffer.flush();
    file->sync();
    file->commit();
}

} // namespace SafeFileWriter
