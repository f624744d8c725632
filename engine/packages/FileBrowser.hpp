// Local stand-in of the in-app file browser: filters, a start path below a mappable root, an open flag
// polled once a frame, the picked path as its result, and a queue of picks that answers headless runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One file kind the browser offers: a label and the extensions it shows (each with its dot).
struct FileBrowserFilter {
    std::string name;
    std::vector<std::string> extensions;
};

enum class FileBrowserDisplayMode { Files, Folders, FilesAndFolders };
enum class FileBrowserFetchMode { SingleFile, SingleFolder };

/// A static service with one window. `Show` opens it; on a later frame it answers with the next
/// queued pick and closes. A pick is kept as the result only when the path (after mapping its root)
/// names something that exists and is of the asked kind (a regular file, or a folder when folders are
/// fetched) and, for files, whose extension one of the filters lists (any file without filters). A
/// refused pick, a queued cancel, an empty queue and `Hide` close the window without a result. Every
/// `Show` first clears the result, so a cancel never leaves the path of an earlier pick behind.
class FileBrowser {
public:
    /// The filter list; the choices are rebuilt by `RebuildFilters`.
    static void SetFilters(std::vector<FileBrowserFilter> filters);
    static const std::vector<FileBrowserFilter>& filters();
    /// Makes the first filter the chosen one (none without filters).
    static void RebuildFilters();
    /// Index of the chosen filter, -1 without filters.
    static int chosenFilter();

    /// Maps a virtual root ("/storage") to a real folder: paths starting with it are read below the
    /// folder. A later mapping of the same root replaces the earlier.
    static void MapRoot(const std::string& virtualRoot, std::filesystem::path folder);
    /// The real path of a virtual one; a path outside every mapped root is returned unchanged.
    static std::filesystem::path Resolve(const std::string& path);

    static void Show(const std::string& startPath, FileBrowserDisplayMode display, FileBrowserFetchMode fetch,
                     const std::string& defaultExtension);
    /// Closes the window without a result; a pending answer is dropped.
    static void Hide();
    static bool isOpen();
    /// The path picked when the window last closed; empty after a cancel or a refused pick.
    static const std::string& resultPath();
    static const std::string& startPath();
    static FileBrowserDisplayMode displayMode();
    static FileBrowserFetchMode fetchMode();
    static const std::string& defaultExtension();
    static int shows();

    /// Queues the answer of a later opening: a path, or none for a cancel.
    static void QueuePick(std::optional<std::string> path);
    static std::size_t queuedPicks();

    /// Closed, no filters, roots, queue or result.
    static void Reset();
};

}  // namespace engine
