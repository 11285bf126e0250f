/*
 * Splits a save in two: the calling thread writes the bytes to a temporary file, then a Writer
 * flushes it and renames it over the target. WriteAtomically hands the file to the Writer's queue,
 * while WriteAtomicallyNow lets the queue run empty and does the durable steps itself. Failures
 * come back through TakeFailures into a retry list that the next WriteAtomically works through.
 * Reads, removals and renames wait for the queue first, because a queued save is not yet visible
 * under its final name. The mutex guards the Writer's fields only; SaverState has no lock and must
 * stay on one thread.
 */
#include "common/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/FolderSync.h"
#include "engine/core/Log.h"
#include "engine/core/PerProcess.h"

namespace quobble::SaveFile {
namespace {

std::string Reason(const std::string& what, const std::filesystem::path& path, int errorNumber) {
    return what + " " + path.string() + ": " + std::strerror(errorNumber);
}

std::string TooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
    return path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
}

// write may take fewer bytes than it was given: of 10 bytes it may take 4, and the loop goes on
// with the other 6. An interrupted call is repeated with the same bytes. On false, errno still
// holds the reason for the caller.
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

// A file written and waiting for the writer to make it durable and put it in place.
struct PendingWrite {
    std::filesystem::path path;
    std::filesystem::path temporary;
    // The entry owns this descriptor, but a move only copies the number. It is closed once, by
    // MakeDurable or by Queue when a newer save takes the entry's place.
    int fd = -1;
    std::string data;  // for a retry if the durable part fails
};

struct Failure {
    std::filesystem::path path;
    std::string data;
    std::string error;
};

// The one thread that does the slow, durable part of every save, in the order of the saves.
class Writer {
public:
    ~Writer() {
        {
            std::unique_lock lock(mutex_);
            // The queue must run empty before stop_ is set, so that saves still waiting at exit
            // reach the disk.
            idle_.wait(lock, [this] { return queue_.empty() && !inFlight_; });
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Takes over the open descriptor and the temporary file of the entry.
    void Queue(PendingWrite entry) {
        std::unique_lock lock(mutex_);
        // A record saved again before the writer reached its last save: only the newest bytes
        // are written. Only the last entry may be replaced, so that the files on disk always
        // show the saves in their order.
        if (!queue_.empty() && queue_.back().path == entry.path) {
            // The replaced save will never be renamed into place, so its descriptor and temporary
            // file are released here. With saves A, B, A queued, the first A stays, since B is the
            // last entry when the second A arrives.
            PendingWrite& superseded = queue_.back();
            ::close(superseded.fd);
            ::unlink(superseded.temporary.c_str());
            superseded = std::move(entry);
        } else {
            queue_.push_back(std::move(entry));
        }
        // Without a background thread the durable part runs here, before Queue returns. The lock
        // is passed along because RunQueued releases it during the disk work.
        if (!DurableWritesInBackground()) {
            RunQueued(lock);
            return;
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_one();
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !inFlight_; });
    }

    // RunQueued takes an entry out of the queue before it works on it, so the one in flight has to
    // be compared separately.
    bool IsPending(const std::filesystem::path& path) {
        std::lock_guard lock(mutex_);
        if (inFlight_ && inFlightPath_ == path) return true;
        for (const PendingWrite& entry : queue_)
            if (entry.path == path) return true;
        return false;
    }

    std::vector<Failure> TakeFailures() {
        std::lock_guard lock(mutex_);
        // The list is emptied as it is handed over, so each failure is reported once.
        return std::exchange(failures_, {});
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // The wait ends with an empty queue only when stop_ is set, so this return ends the
            // thread and drops no entry.
            if (queue_.empty()) return;
            RunQueued(lock);
        }
    }

    // Makes the queued writes durable, one after the other, with the lock held between them.
    void RunQueued(std::unique_lock<std::mutex>& lock) {
        while (!queue_.empty()) {
            // The entry leaves the queue while the lock is held. Otherwise a new save of the same
            // path could replace it and close the descriptor while it is being flushed.
            PendingWrite entry = std::move(queue_.front());
            queue_.pop_front();
            inFlight_ = true;
            inFlightPath_ = entry.path;
            // The disk work runs unlocked, so that Queue and IsPending need not wait for it.
            // inFlight_ keeps Wait from returning in the meantime, although the queue may already
            // be empty.
            lock.unlock();
            std::string error;
            const bool ok = MakeDurable(entry, error);
            lock.lock();
            // Recorded before inFlight_ is cleared, so whoever returns from Wait finds this
            // failure in TakeFailures.
            if (!ok) failures_.push_back({std::move(entry.path), std::move(entry.data), std::move(error)});
            inFlight_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

public:
    // The flush must come before the rename, or a crash could leave the final name on a file whose
    // bytes never reached the disk. The first error is the one reported. After it the rename is
    // skipped and the old file stays, but the descriptor is closed in either case.
    static bool MakeDurable(const PendingWrite& entry, std::string& error) {
        int failure = 0;
        if (::fsync(entry.fd) != 0) failure = errno;
        if (::close(entry.fd) != 0 && failure == 0) failure = errno;
        if (failure == 0 && ::rename(entry.temporary.c_str(), entry.path.c_str()) != 0) failure = errno;
        if (failure != 0) {
            ::unlink(entry.temporary.c_str());
            error = Reason("cannot write", entry.path, failure);
            return false;
        }
        // The rename changes the folder and not the file, so the flush above does not cover it.
        SyncFolder(entry.path.parent_path());
        return true;
    }

private:

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<PendingWrite> queue_;
    std::vector<Failure> failures_;
    bool inFlight_ = false;
    std::filesystem::path inFlightPath_;
    bool stop_ = false;
    std::thread thread_;
};

Writer& SharedWriter() { return engine::PerProcess<Writer>(); }

// What the main thread keeps: saves to try again, and the records already seen in this process.
struct SaverState {
    // Holds a path at most once, because both places that add an entry first erase the one with
    // the same path.
    std::vector<std::pair<std::filesystem::path, std::string>> retry;
    std::set<std::filesystem::path> seen;
    // Gives each queued save its own temporary name, so that a new save of a path does not
    // truncate a file the writer still has to rename.
    uint64_t serial = 0;
};

SaverState& State() {
    static SaverState state;
    return state;
}

const char* const RetryNote = "; the last whole file stays and the save is tried again at the next one";

// Temporary files of `path` that a crashed run left behind.
void RemoveLeftovers(const std::filesystem::path& path) {
    // The prefix "a.json.tmp" matches both the numbered "a.json.tmp-3" of queued saves and the
    // plain "a.json.tmp" of WriteAtomicallyNow.
    const std::string prefix = path.filename().string() + ".tmp";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path().empty() ? "." : path.parent_path(), ec))
        if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), ec);
}

// The bytes of `path` in the file `temporary`, left open for the durable part; -1 on failure.
int WriteFile(const std::filesystem::path& path, const std::filesystem::path& temporary, std::string_view data,
              std::string& error) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot create", temporary, errno);
        return -1;
    }
    if (!WriteAll(fd, data)) {
        // The reason is taken before close and unlink, as either may change errno.
        error = Reason("cannot write", path, errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    return fd;
}

// The part on the caller's thread: the bytes in a new temporary file, handed to the writer.
bool WriteTemporary(const std::filesystem::path& path, std::string_view data, std::string& error) {
    SaverState& state = State();
    // Runs only at the first queued save of a path, while none of its temporary files are in the
    // queue. A later sweep would delete files the writer has yet to rename.
    if (state.seen.insert(path).second) RemoveLeftovers(path);
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(++state.serial);
    const int fd = WriteFile(path, temporary, data, error);
    if (fd < 0) return false;
    // The bytes are copied because the caller's view may end before the durable part fails and
    // needs them for a retry.
    SharedWriter().Queue({path, std::move(temporary), fd, std::string(data)});
    return true;
}

// The writer's failures since the last look: logged, and kept to be tried again.
void CollectFailures() {
    for (Failure& failure : SharedWriter().TakeFailures()) {
        engine::LogError(fmt::format("Could not save {}: {}{}", failure.path.filename().string(), failure.error, RetryNote));
        auto& retry = State().retry;
        std::erase_if(retry, [&](const auto& r) { return r.first == failure.path; });
        retry.emplace_back(std::move(failure.path), std::move(failure.data));
    }
}

}  // namespace

bool WriteAtomically(const std::filesystem::path& path, std::string_view data, std::string& error) {
    CollectFailures();
    auto& retry = State().retry;
    std::erase_if(retry, [&](const auto& r) { return r.first == path; });  // these bytes are newer
    // Saves that failed before go first, quietly: their failure was reported.
    for (auto it = retry.begin(); it != retry.end();) {
        std::string again;
        // Success here means only that the save is queued again. If its durable part fails once
        // more, it returns to the list through CollectFailures.
        if (WriteTemporary(it->first, it->second, again)) it = retry.erase(it);
        else ++it;
    }
    if (WriteTemporary(path, data, error)) return true;
    error += RetryNote;
    retry.emplace_back(path, std::string(data));
    return false;
}

bool WriteAtomicallyNow(const std::filesystem::path& path, std::string_view data, std::string& error) {
    // A queued older save of this path would otherwise be renamed over the new file afterwards.
    // The wait also lets the temporary name do without a number.
    WaitForWrites();
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const int fd = WriteFile(path, temporary, data, error);
    if (fd < 0) return false;
    // The data stays empty because a failure here goes straight to the caller and not to the retry
    // list.
    return Writer::MakeDurable({path, std::move(temporary), fd, {}}, error);
}

void WaitForWrites() {
    SharedWriter().Wait();
    CollectFailures();
}

bool WritePending(const std::filesystem::path& path) { return SharedWriter().IsPending(path); }

bool Exists(const std::filesystem::path& path) {
    WaitForWrites();
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Remove(const std::filesystem::path& path, std::string& error) {
    WaitForWrites();
    // A save left in the retry list would bring the file back at the next WriteAtomically.
    std::erase_if(State().retry, [&](const auto& r) { return r.first == path; });
    std::error_code ec;
    // A file that is already gone sets no error, so removing it answers true.
    std::filesystem::remove(path, ec);
    if (ec) error = Reason("cannot delete", path, ec.value());
    return !ec;
}

bool Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& contents, std::string& error) {
    WaitForWrites();
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open", path, errno);
        return false;
    }
    struct stat info {};
    // Asks the open descriptor and not the path, so the file that is checked is the one that is
    // read.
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
    // A refusal before this point leaves `contents` as it was; a failure in the loop below may
    // leave part of the file in it.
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
    WaitForWrites();
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = path;
        aside += ".unreadable-" + std::to_string(n);
        std::error_code ec;
        // rename would silently replace an existing file, so a taken name is passed over: with 1
        // and 2 in use, the file gets 3. A name that cannot be checked is passed over too.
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
