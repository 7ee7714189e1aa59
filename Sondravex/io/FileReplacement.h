#pragma once
// Replacing a file whole, so that an earlier file is only ever replaced by a
// complete new one.
//
// The text goes to a new temporary file in the target's own folder (so the
// final rename stays on one file system), named ".<file>.<pid>-<random>.tmp"
// and created exclusively, so it collides neither with the files of the tree
// nor with another process writing the same tree at the same time. Once it is
// written and closed it is renamed onto the target. Until that rename the
// earlier file is untouched: a failed write removes the temporary file, and a
// process killed midway can at worst leave its temporary file behind.
//
// A symbolic link standing at the target is replaced by the new file, as a
// rename does; the file it pointed to is not written. There is no fsync: this
// guards against the process dying, not against a power cut.

#include <filesystem>
#include <optional>
#include <string_view>

struct ReplacementFailure {
    enum class Stage {
        open,   // the target cannot be replaced: a folder in its place, a read-only
                // file, no temporary file can be made beside it, or the rename fails
        write,  // writing or closing the temporary file failed (a full disk, a size limit)
    };
    Stage stage;
    int error;  // the errno of the failing call
};

// Writes `text` as `target`. On failure the temporary file is gone and the target
// is as it was.
std::optional<ReplacementFailure> replaceFile(const std::filesystem::path& target, std::string_view text);
