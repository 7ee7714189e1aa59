#include "Sondravex/io/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using Stage = ReplacementFailure::Stage;

// What would stop a plain rewrite of the target in place, so that replacing it
// refuses the same files: a folder standing there, or a regular file that may
// not be written (root may write any). A link is replaced, not followed.
int refusal(const fs::path& target) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0)
        return 0;  // nothing there yet
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

// A fresh temporary file beside the target, created exclusively: a name that
// some other writer holds is simply drawn again.
int createTemporary(const fs::path& target, fs::path& temporary) {
    std::random_device entropy;
    std::string stem(1, '.');
    stem += target.filename().string();
    stem += '.';
    stem += std::to_string(::getpid());
    stem += '-';
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::uint64_t draw = (std::uint64_t{entropy()} << 32) ^ entropy();
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(draw));
        temporary = target.parent_path() / (stem + hex + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;  // errno is EEXIST
}

// Every byte, through short writes and interruptions; false with errno set.
bool writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::min<std::size_t>(left, std::size_t{1} << 30));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<ReplacementFailure> replaceFile(const fs::path& target, std::string_view text) {
    if (const int error = refusal(target))
        return ReplacementFailure{Stage::open, error};
    fs::path temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return ReplacementFailure{Stage::open, errno};

    const auto fail = [&temporary](Stage stage, int error) {
        ::unlink(temporary.c_str());
        return ReplacementFailure{stage, error};
    };
    if (!writeAll(fd, text)) {
        const int error = errno;
        ::close(fd);
        return fail(Stage::write, error);
    }
    // On some file systems a full disk or an I/O error only shows here.
    if (::close(fd) != 0)
        return fail(Stage::write, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(Stage::open, errno);
    return std::nullopt;
}
