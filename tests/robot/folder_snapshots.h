#pragma once
// Copies of a working folder as it stands at given moments, made of hard
// links to its files rather than copies of them (the browser driver alone is
// 25 MB, and a run is copied at every one of its file-changing calls). A
// linked file keeps the bytes of its moment because the program is asked
// first: before it changes a file in place, every snapshot that links the
// file is given a copy of its own. Files open for writing at the moment are
// copied, as their writes do not pass by the program's open() again.
// The caller keeps its own file calls from being counted while these run.

#include <sys/types.h>

#include <set>
#include <string>
#include <utility>

namespace torineo::preload {

// A file by its device and inode.
using FileId = std::pair<dev_t, ino_t>;

// Makes `target` a snapshot of `folder` (ending with "/"); `writing` holds
// the files open for writing.
void takeSnapshot(const std::string& folder, const std::string& target, const std::set<FileId>& writing);

// The file at `path` (if there is one) is about to be opened for writing or
// truncated. Ends the process when a snapshot cannot be given its own copy.
void beforeChangeInPlace(const char* path);

}  // namespace torineo::preload
