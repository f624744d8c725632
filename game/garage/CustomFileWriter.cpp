#include "game/garage/CustomFileWriter.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string Reason(const char* step, const std::filesystem::path& path, int error) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

/// Writes every byte to fd; the errno of the failure, or 0.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

/// Makes a finished rename survive a power loss too; a folder that cannot be flushed changes nothing.
void FlushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> CustomFileWriter::Replace(const std::filesystem::path& path,
                                                     std::span<const std::uint8_t> bytes) {
    std::filesystem::path part = path;
    part += ".part";
    // A part file left by a killed write (or anything planted there) goes; unlink never follows a link.
    if (::unlink(part.c_str()) != 0 && errno != ENOENT) return Reason("cannot clear", part, errno);
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Reason("cannot create", part, errno);
    std::optional<std::string> failure;
    if (const int error = WriteAll(fd, bytes); error != 0) {
        failure = Reason("cannot write", part, error);
    } else if (::fsync(fd) != 0) {
        failure = Reason("cannot flush", part, errno);
    }
    if (::close(fd) != 0 && !failure) failure = Reason("cannot close", part, errno);
    // rename replaces the entry at path, whatever it is, in one step: a link there is not followed.
    if (!failure && ::rename(part.c_str(), path.c_str()) != 0) failure = Reason("cannot replace", path, errno);
    if (failure) {
        ::unlink(part.c_str());
        return failure;
    }
    FlushFolder(path.parent_path());
    return std::nullopt;
}
