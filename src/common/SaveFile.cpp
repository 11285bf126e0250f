#include "common/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "common/FolderSync.h"
#include "engine/core/Log.h"

namespace quobble::SaveFile {
namespace {

std::string Reason(const std::string& what, const std::filesystem::path& path, int errorNumber) {
    return what + " " + path.string() + ": " + std::strerror(errorNumber);
}

std::string TooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
    return path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool WriteAtomically(const std::filesystem::path& path, std::string_view data, std::string& error) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot create", temporary, errno);
        return false;
    }
    bool ok = WriteAll(fd, data);
    int failure = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        failure = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        error = Reason("cannot write", path, failure);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

bool Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& contents, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open", path, errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = Reason("cannot read", path, errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = TooLarge(path, maxBytes);
        ::close(fd);
        return false;
    }
    contents.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot read", path, errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = TooLarge(path, maxBytes);
            ::close(fd);
            return false;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string& error) {
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = path;
        aside += ".unreadable-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || ec) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            error = Reason("cannot rename", path, errno);
            return std::nullopt;
        }
        SyncFolder(path.parent_path());
        return aside;
    }
    error = "no free name to keep " + path.string() + " aside";
    return std::nullopt;
}

std::optional<std::filesystem::path> KeepAsideUnreadable(const std::filesystem::path& path, std::string_view reason) {
    std::string error;
    const auto aside = KeepAside(path, error);
    if (aside)
        engine::LogWarning(fmt::format("Could not read {} ({}); kept it as {} and started from the defaults", path.string(),
                                       reason, aside->filename().string()));
    else
        engine::LogWarning(
            fmt::format("Could not read {} ({}) nor keep it aside ({}); started from the defaults", path.string(), reason, error));
    return aside;
}

}  // namespace quobble::SaveFile
