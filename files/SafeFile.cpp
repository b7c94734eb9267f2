#include "SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace tarnvik {

namespace {

// Bytes read or written per system call.
constexpr std::size_t Chunk = std::size_t{1} << 16;
// Room left for the prefix and suffix of the new file's name.
constexpr std::size_t MaxTempBase = 200;
// The letters or digits that end the new file's name.
constexpr std::size_t TempSuffixLength = 8;

TFileType TypeOfMode(mode_t mode) {
    if (S_ISREG(mode)) return TFileType::Regular;
    if (S_ISDIR(mode)) return TFileType::Folder;
    if (S_ISFIFO(mode)) return TFileType::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return TFileType::Device;
    if (S_ISSOCK(mode)) return TFileType::Socket;
    if (S_ISLNK(mode)) return TFileType::Link;
    return TFileType::Other;
}

TFileFault Fault(TFileFault::TKind kind, int error = 0) {
    TFileFault fault;
    fault.Kind = kind;
    fault.Errno = error;
    return fault;
}

TFileFault NotRegular(mode_t mode) {
    TFileFault fault = Fault(TFileFault::TKind::NotRegular);
    fault.Type = TypeOfMode(mode);
    return fault;
}

// What a link says it points to, as written in the link.
std::string LinkText(const std::string& path) {
    std::string text(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return std::string();
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The part of a target's name that the new file's name holds: its last
// MaxTempBase bytes, so that its ending (".gam") stays.
std::string TempBaseOf(const std::string& name) {
    return name.size() > MaxTempBase ? name.substr(name.size() - MaxTempBase) : name;
}

// Whether entry is the name of a new file beside a target named name, or,
// when name is "*" and an ending, beside any target with that ending.
bool IsSaveFileFor(std::string_view entry, const std::string& name) {
    if (entry.size() < TempSuffixLength + 3 || entry.front() != '.' ||
        entry[entry.size() - TempSuffixLength - 1] != '.')
        return false;
    const std::string_view suffix = entry.substr(entry.size() - TempSuffixLength);
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }))
        return false;
    const std::string_view base = entry.substr(1, entry.size() - TempSuffixLength - 2);
    if (!name.empty() && name.front() == '*') return base.ends_with(std::string_view(name).substr(1));
    return base == TempBaseOf(name);
}

// RemoveStaleSaveFiles in one folder.
std::size_t RemoveSaveFilesIn(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    struct TCloser {
        DIR* dir;
        ~TCloser() { closedir(dir); }
    } closer{dir};
    const int folderFd = dirfd(dir);
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(dir))
        if (IsSaveFileFor(entry->d_name, name)) candidates.emplace_back(entry->d_name);
    std::size_t removed = 0;
    for (const std::string& candidate : candidates) {
        // A regular file, looked at without following a link, then opened
        // without following one and checked to be the same file.
        struct stat listed {};
        if (fstatat(folderFd, candidate.c_str(), &listed, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(listed.st_mode))
            continue;
        const int fd = openat(folderFd, candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        const auto same = [&](const struct stat& a) {
            return fstat(fd, &opened) == 0 && a.st_dev == opened.st_dev && a.st_ino == opened.st_ino;
        };
        // A save in progress holds the lock; only a file nobody holds is stale.
        struct stat now {};
        if (same(listed) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folderFd, candidate.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && same(now) &&
            unlinkat(folderFd, candidate.c_str(), 0) == 0)
            ++removed;
        close(fd);
    }
    return removed;
}

// A name for the new file that no other save picks at the same time; a clash
// with a file left behind is caught by the exclusive creation.
std::string TempSuffix() {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned long long mix = static_cast<unsigned long long>(now) * 2654435761ull ^
                                   (static_cast<unsigned long long>(getpid()) << 20) ^ counter++;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    unsigned long long value = mix;
    for (int i = 0; i < 8; ++i, value /= 36) suffix += digits[value % 36];
    return suffix;
}

// Writes all of the bytes; false with errno set when a write fails.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size < Chunk ? size : Chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a finished rename last across a crash. The new file is already in
// place, so a failure here is not reported.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

TFileType FileTypeOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return TFileType::Missing;
    return TypeOfMode(st.st_mode);
}

TFileFault ReadRegularFile(const std::string& path, std::uint64_t limit, std::string& bytes) {
    // Refuse pipes and devices before opening them: opening a device can have
    // effects of its own.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return Fault(errno == ENOENT ? TFileFault::TKind::Missing : TFileFault::TKind::Open, errno);
    if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);

    // Something else may have been put in its place since: open without
    // blocking and look again at what was opened.
    int fd = -1;
    do {
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Fault(errno == ENOENT ? TFileFault::TKind::Missing : TFileFault::TKind::Open, errno);
    struct TCloser {
        int fd;
        ~TCloser() { close(fd); }
    } closer{fd};
    if (fstat(fd, &st) != 0) return Fault(TFileFault::TKind::Open, errno);
    if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);

    const auto tooLarge = [limit](std::uint64_t size) {
        TFileFault fault = Fault(TFileFault::TKind::TooLarge);
        fault.Size = size;
        fault.Limit = limit;
        return fault;
    };
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > limit) return tooLarge(size);

    // The file may grow while it is read: never more than the limit plus one byte.
    std::string contents;
    try {
        contents.reserve(static_cast<std::size_t>(size));
        char buffer[Chunk];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Fault(TFileFault::TKind::Read, errno);
            }
            if (n == 0) break;
            if (contents.size() + static_cast<std::size_t>(n) > limit)
                return tooLarge(contents.size() + static_cast<std::size_t>(n));
            contents.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        TFileFault fault = Fault(TFileFault::TKind::OutOfMemory);
        fault.Size = size;
        return fault;
    }
    bytes.swap(contents);
    return {};
}

TFileFault SaveFileAtomically(const std::string& path, const void* data, std::size_t size, TLinkPolicy links,
                              std::string* writtenPath) {
    // What is there now decides where the new content goes.
    std::string target = path;
    bool exists = false;
    mode_t mode = 0;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            TFileFault fault =
                Fault(links == TLinkPolicy::Refuse ? TFileFault::TKind::Link : TFileFault::TKind::LinkTarget);
            fault.Target = LinkText(path);
            if (links == TLinkPolicy::Refuse) return fault;
            char* resolved = realpath(path.c_str(), nullptr);
            if (!resolved) {
                fault.Errno = errno;
                fault.Type = errno == ENOENT ? TFileType::Missing : TFileType::Other;
                return fault;
            }
            target = resolved;
            std::free(resolved);
            fault.Target = target;
            if (stat(target.c_str(), &st) != 0) {
                fault.Errno = errno;
                fault.Type = TFileType::Missing;
                return fault;
            }
            if (!S_ISREG(st.st_mode)) {
                fault.Type = TypeOfMode(st.st_mode);
                return fault;
            }
        } else if (!S_ISREG(st.st_mode)) {
            return NotRegular(st.st_mode);
        }
        exists = true;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Fault(TFileFault::TKind::Open, errno);
    }

    // The new file, created exclusively: never through a link, never over
    // another file.
    const std::string folder = FolderOf(target);
    const std::string base = TempBaseOf(BaseNameOf(target));
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/." + base + "." + TempSuffix();
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) {
        TFileFault fault = Fault(TFileFault::TKind::Create, errno);
        fault.OldFileKept = exists;
        return fault;
    }
    // Held until the file is closed, so that a clean-up of files left by
    // interrupted saves leaves this one alone.
    (void)flock(fd, LOCK_EX | LOCK_NB);

    // The replaced file keeps its permissions; where they cannot be set the
    // new file keeps the default ones.
    if (exists) (void)fchmod(fd, mode);

    const auto fail = [&](TFileFault::TKind kind) {
        const int error = errno;
        if (fd >= 0) close(fd);
        unlink(temp.c_str());
        TFileFault fault = Fault(kind, error);
        fault.OldFileKept = exists;
        return fault;
    };
    if (!WriteAll(fd, static_cast<const char*>(data), size)) return fail(TFileFault::TKind::Write);
    if (fsync(fd) != 0) return fail(TFileFault::TKind::Write);
    const int closed = close(fd);
    fd = -1;
    if (closed != 0) return fail(TFileFault::TKind::Write);
    if (rename(temp.c_str(), target.c_str()) != 0) return fail(TFileFault::TKind::Commit);
    SyncFolder(folder);
    if (writtenPath) *writtenPath = target;
    return {};
}

TFileFault ListFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return Fault(errno == ENOENT ? TFileFault::TKind::Missing : TFileFault::TKind::Open, errno);
    struct TCloser {
        DIR* dir;
        ~TCloser() { closedir(dir); }
    } closer{dir};
    std::vector<std::string> found;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            if (errno != 0) return Fault(TFileFault::TKind::Read, errno);
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (!isFolder) found.emplace_back(name);
    }
    names.swap(found);
    return {};
}

TFileFault MakeFolders(const std::string& folder, unsigned mode) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat st {};
        if (!part.empty() && part.back() != '/' && stat(part.c_str(), &st) != 0) {
            if (mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 &&
                !(errno == EEXIST && stat(part.c_str(), &st) == 0)) {
                TFileFault fault = Fault(TFileFault::TKind::Create, errno);
                fault.Target = part;
                return fault;
            }
        } else if (!part.empty() && part.back() != '/' && !S_ISDIR(st.st_mode)) {
            TFileFault fault = Fault(TFileFault::TKind::Create, ENOTDIR);
            fault.Target = part;
            return fault;
        }
        if (end == std::string::npos) return {};
    }
}

std::size_t RemoveStaleSaveFiles(const std::string& path) {
    const std::string name = BaseNameOf(path);
    std::size_t removed = RemoveSaveFilesIn(FolderOf(path), name);
    // A link to a regular file is saved by replacing that file.
    if (name.empty() || name.front() == '*' || FileTypeOf(path) != TFileType::Link) return removed;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return removed;
    const std::string target = resolved;
    std::free(resolved);
    struct stat st {};
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        removed += RemoveSaveFilesIn(FolderOf(target), BaseNameOf(target));
    return removed;
}

}  // namespace tarnvik
