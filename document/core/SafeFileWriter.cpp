/*
 * Writes new content into replacement files and commits them only after they are synced. Several
 * files go through creating, writing and committing as three separate passes.
 */
#include "SafeFileWriter.h"

#include <memory>
#include <vector>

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
    const Replacement replacement{fileName, compose};
    ReplaceFiles(std::span(&replacement, 1), files);
}

void ReplaceFiles(std::span<const Replacement> replacements, Lang::FileSystem& files)
{
    std::vector<std::unique_ptr<Lang::WritableFile>> created;
    for (const Replacement& replacement : replacements)
        created.push_back(files.createReplacement(replacement.fileName));
    for (std::size_t i = 0; i < created.size(); ++i) {
        OutputBuffer buffer(*created[i]);
        replacements[i].compose(buffer);
        // The buffer does not flush when destroyed, so without this its last pieces would be
        // missing from the synced file.
        buffer.flush();
        created[i]->sync();
    }
    // Starts only when every file is written and synced, so an exception from a `compose` comes
    // before any destination is replaced.
    for (const std::unique_ptr<Lang::WritableFile>& file : created)
        file->commit();
}

} // namespace SafeFileWriter
