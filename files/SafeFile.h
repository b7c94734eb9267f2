// File reading and writing that holds under faults, on POSIX, without Qt:
// only regular files are opened and never in a way that blocks, every read
// has a size limit, and a save replaces the old file in one step or leaves it
// as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnvik {

// What a path names.
enum class TFileType { Missing, Regular, Folder, NamedPipe, Device, Socket, Link, Other };

// Why a file could not be read, written or listed. Errno is the system's error
// number where one applies.
struct TFileFault {
    enum class TKind {
        None,
        Missing,      // no such file or folder
        Open,         // it cannot be opened or examined (Errno)
        NotRegular,   // a folder, named pipe, device or socket (Type)
        TooLarge,     // Size bytes, more than Limit
        Read,         // a read failed (Errno)
        OutOfMemory,  // no memory for Size bytes
        Link,         // a symbolic link where none may be written through (Target)
        LinkTarget,   // a link to something that is not a regular file (Target, Type)
        Create,       // the new file beside the target cannot be created (Errno)
        Write,        // a write, the flush to the disk or the close failed (Errno)
        Commit,       // the new file cannot replace the old one (Errno)
    };
    TKind Kind = TKind::None;
    int Errno = 0;
    TFileType Type = TFileType::Other;
    std::uint64_t Size = 0;
    std::uint64_t Limit = 0;
    std::string Target;
    bool OldFileKept = false;  // a save failed and the file it was to replace is as it was

    explicit operator bool() const { return Kind != TKind::None; }
};

// How a save treats a symbolic link at the target path.
enum class TLinkPolicy {
    // Never written through: the save is refused.
    Refuse,
    // A link to a regular file is followed and the file it names is replaced;
    // a link to anything else (or to nothing) is refused.
    FollowToRegular,
};

// The type of what path names, without following a final symbolic link.
TFileType FileTypeOf(const std::string& path);

// Reads the whole of a regular file of at most limit bytes into bytes
// (untouched on failure). Anything but a regular file (after following links)
// is refused before it is opened, and the opening never blocks.
TFileFault ReadRegularFile(const std::string& path, std::uint64_t limit, std::string& bytes);

// Replaces the file at path by size bytes: they are written to a new file
// created exclusively beside the target (never through a link), every write
// is checked, the file is flushed to the disk and then renamed over the
// target. On any failure the new file is removed and the old one is left as
// it was. A target that exists must be a regular file; links follow the
// policy. writtenPath, when given, receives the path actually replaced.
TFileFault SaveFileAtomically(const std::string& path, const void* data, std::size_t size, TLinkPolicy links,
                              std::string* writtenPath = nullptr);

// The names of the entries of a folder other than subfolders, as raw bytes in
// the order the file system lists them. A missing folder is the fault Missing.
TFileFault ListFolder(const std::string& folder, std::vector<std::string>& names);

// Creates a folder and the missing folders above it, with the permissions
// mode allows; one that exists is fine. A fault has the system's reason
// (Errno), and Target names the folder that could not be made.
TFileFault MakeFolders(const std::string& folder, unsigned mode = 0777);

// Removes the new files that saves left behind when they were cut short (a
// crash, a power cut): files named as SaveFileAtomically names them beside
// the file at path, "." + name + "." + eight letters or digits. A path whose
// name starts with "*" stands for every file of its folder that ends with the
// rest ("Replays/*.gam"); when path is a link to a regular file, the files
// beside that file are removed as well. Only regular files are removed, never
// through a link, and never the file of a save still running (it holds a
// lock on it). Returns how many were removed.
std::size_t RemoveStaleSaveFiles(const std::string& path);

}  // namespace tarnvik
