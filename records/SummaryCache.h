// A file that keeps a folder's record summaries between runs, so that a
// start does not read every byte of every record again. It is only ever a
// shortcut: an entry counts for a file of the same name, size and times
// alone (a changed file is always read and checked again), and a cache
// that cannot be read whole, or names another folder, is ignored and
// written anew.
//
//   "RHYSUMS1" | u32 folder length, folder | u32 count | entries | u64 FNV-1a
//   entry: u16 name length, name | u64 inode | u64 size | i64 modified ns
//          | i64 changed ns
//          | header (60) | 4 x (u16 code, u8 length, text) | u16 length, comment
#pragma once

#include "records/RecordFolder.h"

#include <span>
#include <string>

namespace records {

// The entries of the cache at `file` for `folder` into `summaries` (reset
// to that folder first); false, with `summaries` empty, when there is no
// usable cache.
bool ReadSummaryCache(const std::string& file, const std::string& folder,
                      CFolderSummaries& summaries);
// Parses a cache's bytes (any bytes: a damaged or hostile file is refused).
bool ParseSummaryCache(std::span<const std::uint8_t> bytes, const std::string& folder,
                       CFolderSummaries& summaries);
// The cache's bytes for the summaries.
std::string SummaryCacheBytes(const CFolderSummaries& summaries);
// Saves the cache crash-safely, creating its folder; false when it cannot.
bool WriteSummaryCache(const std::string& file, const CFolderSummaries& summaries);

} // namespace records
