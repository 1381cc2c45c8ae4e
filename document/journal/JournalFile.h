// A recovery journal on disk (see JournalCodec.h). Appends are synced before
// they count and a failed one is cut off again, so the file always ends with
// a complete record.
#pragma once

#include "JournalCodec.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Journal {

// The journal at `path` up to its first damage; empty when there is none.
Contents ReadFile(const std::string& path, std::string_view documentName);

// Appends `records` to the journal at `path`, which is started first when it
// is new or empty, and syncs them to the disk. The system's reason when that
// fails; the file is then as it was before.
std::optional<std::string> AppendToFile(const std::string& path, std::string_view documentName,
                                        std::span<const Record> records);

// Keeps the first `size` bytes of the journal at `path`, e.g. the intact ones
// that ReadFile found; at 0 the file goes.
void CutBackFile(const std::string& path, std::size_t size);

} // namespace Journal
