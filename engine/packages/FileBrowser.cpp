/*
 * Models a file picker as an exchange over two polls: ShowWindow arms the flags, the first IsOpen
 * reports the window open, and the second closes it and turns the front queued pick into the
 * result. Polling therefore changes state, and the result should be read after IsOpen has returned
 * false.
 */
#include "engine/packages/FileBrowser.hpp"

#include <filesystem>
#include <system_error>

namespace engine {

FileBrowser& FileBrowser::Instance() {
    static FileBrowser browser;
    return browser;
}

void FileBrowser::ShowWindow(const std::string& startPath, Display, Fetch, const std::string&) {
    startPath_ = startPath;
    result_.clear();
    open_ = true;
    answered_ = false;
}

void FileBrowser::HideWindow(bool withResult) {
    if (!withResult) result_.clear();
    open_ = false;
}

bool FileBrowser::IsOpen() {
    if (open_ && !answered_) {
        // The window stays open for the frame it was opened in; the answer comes on the next poll.
        answered_ = true;
        return true;
    }
    if (open_) {
        open_ = false;
        result_.clear();
        if (!picks_.empty()) {
            std::string pick = std::move(picks_.front());
            picks_.pop_front();
            std::error_code error;
            // The error_code overload makes a failed file query count as a cancel instead of
            // throwing; the pick is used up either way.
            if (!pick.empty() && std::filesystem::is_regular_file(pick, error)) result_ = std::move(pick);
        }
    }
    return open_;
}

void FileBrowser::Reset() {
    filters_.clear();
    picks_.clear();
    result_.clear();
    startPath_.clear();
    open_ = false;
    answered_ = false;
}

}  // namespace engine
