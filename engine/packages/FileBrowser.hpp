// The in-app file browser: filters, a window opened at a start path, an open flag and a result path.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace engine {

/// Headless, the browser answers from a queue of picks that the runner or a test sets. A pick is
/// handed out only when it names an existing regular file; anything else is a cancel. A cancel or
/// a hide leaves an empty result, never the previous one.
class FileBrowser {
public:
    struct Filter {
        std::string name;
        std::vector<std::string> extensions;  ///< with their dots, e.g. ".png"
    };
    enum class Display { Files = 0, Folders = 1, FilesAndFolders = 2 };
    enum class Fetch { SelectFile = 0, SelectFolder = 1, SaveFile = 2 };

    /// The one browser of the process.
    static FileBrowser& Instance();

    void SetFilters(std::vector<Filter> filters) { filters_ = std::move(filters); }
    const std::vector<Filter>& Filters() const { return filters_; }
    /// Opens the window; it closes on the next call of Poll (once a frame) with the next queued pick.
    void ShowWindow(const std::string& startPath, Display display, Fetch fetch, const std::string& defaultExtension);
    /// Closes the window; `withResult` false empties the result.
    void HideWindow(bool withResult);
    bool IsOpen();
    /// The picked path, empty after a cancel.
    const std::string& Result() const { return result_; }
    const std::string& StartPath() const { return startPath_; }

    /// Queues the answer of the next opening: a path, or "" for a cancel.
    void QueuePick(std::string path) { picks_.push_back(std::move(path)); }
    /// Forgets queued picks, filters and the result.
    void Reset();

private:
    std::vector<Filter> filters_;
    std::deque<std::string> picks_;
    std::string result_;
    std::string startPath_;
    bool open_ = false;
    bool answered_ = false;
};

}  // namespace engine
