#include "engine/packages/FileBrowser.hpp"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/packages/ServicePost.hpp"

namespace engine {
namespace {

struct BrowserState {
    std::vector<FileBrowserFilter> filters;
    int chosen = -1;
    std::map<std::string, std::filesystem::path> roots;
    bool open = false;
    std::string result;
    std::string start;
    std::string defaultExtension;
    FileBrowserDisplayMode display = FileBrowserDisplayMode::FilesAndFolders;
    FileBrowserFetchMode fetch = FileBrowserFetchMode::SingleFile;
    std::deque<std::optional<std::string>> queue;
    int shows = 0;
    int generation = 0;
};

BrowserState& S() {
    static BrowserState state;
    return state;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool FilterAccepts(const std::filesystem::path& file) {
    if (S().filters.empty()) return true;
    const std::string extension = Lower(file.extension().string());
    for (const auto& filter : S().filters) {
        for (const auto& listed : filter.extensions) {
            if (Lower(listed) == extension) return true;
        }
    }
    return false;
}

/// The real path of an acceptable pick, or none with a warning saying why it was refused.
std::optional<std::string> Check(const std::string& picked) {
    const std::filesystem::path path = FileBrowser::Resolve(picked);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    const bool wantFolder = S().fetch == FileBrowserFetchMode::SingleFolder;
    std::string why;
    if (error || !std::filesystem::exists(status)) {
        why = "it does not exist";
    } else if (wantFolder ? !std::filesystem::is_directory(status) : !std::filesystem::is_regular_file(status)) {
        why = wantFolder ? "it is not a folder" : "it is not a regular file";
    } else if (!wantFolder && !FilterAccepts(path)) {
        why = "no filter lists its extension";
    }
    if (!why.empty()) {
        Log::Warning("FileBrowser: refused \"" + picked + "\": " + why);
        return std::nullopt;
    }
    return path.string();
}

void Answer() {
    BrowserState& s = S();
    std::optional<std::string> pick;
    if (!s.queue.empty()) {
        pick = s.queue.front();
        s.queue.pop_front();
    }
    s.result = pick ? Check(*pick).value_or(std::string()) : std::string();
    s.open = false;
}

}  // namespace

void FileBrowser::SetFilters(std::vector<FileBrowserFilter> filters) { S().filters = std::move(filters); }

const std::vector<FileBrowserFilter>& FileBrowser::filters() { return S().filters; }

void FileBrowser::RebuildFilters() { S().chosen = S().filters.empty() ? -1 : 0; }

int FileBrowser::chosenFilter() { return S().chosen; }

void FileBrowser::MapRoot(const std::string& virtualRoot, std::filesystem::path folder) {
    S().roots[virtualRoot] = std::move(folder);
}

std::filesystem::path FileBrowser::Resolve(const std::string& path) {
    // The longest mapped root that the path starts with, at a folder boundary.
    const std::pair<const std::string, std::filesystem::path>* best = nullptr;
    for (const auto& entry : S().roots) {
        const std::string& root = entry.first;
        if (path.compare(0, root.size(), root) != 0) continue;
        if (path.size() > root.size() && path[root.size()] != '/') continue;
        if (!best || root.size() > best->first.size()) best = &entry;
    }
    if (!best) return path;
    std::string rest = path.substr(best->first.size());
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return rest.empty() ? best->second : best->second / rest;
}

void FileBrowser::Show(const std::string& startPath, FileBrowserDisplayMode display, FileBrowserFetchMode fetch,
                       const std::string& defaultExtension) {
    BrowserState& s = S();
    s.result.clear();
    s.start = startPath;
    s.defaultExtension = defaultExtension;
    s.display = display;
    s.fetch = fetch;
    s.open = true;
    ++s.shows;
    const int generation = ++s.generation;
    detail::PostAfterFrames(1, [generation] {
        if (S().generation == generation && S().open) Answer();
    });
}

void FileBrowser::Hide() {
    BrowserState& s = S();
    ++s.generation;
    s.open = false;
    s.result.clear();
}

bool FileBrowser::isOpen() { return S().open; }
const std::string& FileBrowser::resultPath() { return S().result; }
const std::string& FileBrowser::startPath() { return S().start; }
FileBrowserDisplayMode FileBrowser::displayMode() { return S().display; }
FileBrowserFetchMode FileBrowser::fetchMode() { return S().fetch; }
const std::string& FileBrowser::defaultExtension() { return S().defaultExtension; }
int FileBrowser::shows() { return S().shows; }

void FileBrowser::QueuePick(std::optional<std::string> path) { S().queue.push_back(std::move(path)); }

std::size_t FileBrowser::queuedPicks() { return S().queue.size(); }

void FileBrowser::Reset() {
    const int generation = S().generation + 1;
    S() = BrowserState{};
    S().generation = generation;
}

}  // namespace engine
