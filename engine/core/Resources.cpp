/*
 * Finds files under one content root and keeps the registered object templates, both as
 * process-wide state. File loads go through FindFile, which checks the path with IsSafePath before
 * joining it to the root and then tries the extensions in order. Templates never touch the file
 * system; they live in a map sorted by path.
 */
#include "engine/core/Resources.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

std::filesystem::path& Root() {
    // Initialised on first use, so the default holds until SetContentRoot replaces it.
    static std::filesystem::path root = Resources::DefaultContentRoot();
    return root;
}

std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>>& Templates() {
    static std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates;
    return templates;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    // Binary mode stops newline translation, which LoadBytes relies on as it shares this function.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

std::filesystem::path Resources::DefaultContentRoot() {
#ifdef BUSGAME_CONTENT_DIR
    return BUSGAME_CONTENT_DIR;
#else
    return "content/resources";
#endif
}

void Resources::SetContentRoot(std::filesystem::path root) { Root() = std::move(root); }

const std::filesystem::path& Resources::contentRoot() { return Root(); }

bool Resources::IsSafePath(std::string_view path) {
    // The empty test must come first, because front() needs at least one character.
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) {
    if (!IsSafePath(path)) {
        Log::Warning("Resources: refused path '" + std::string(path) + "'");
        return std::nullopt;
    }
    for (std::string_view ext : extensions) {
        // The extension is appended as text, so a dot in the name survives: "v1.2" with ".txt"
        // becomes "v1.2.txt".
        std::filesystem::path file = Root() / (std::string(path) + std::string(ext));
        // With an error code the check answers false on a file system error instead of throwing,
        // and the next extension is tried.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = FindFile(path, {".txt", ".json"});
    return file ? ReadFile(*file) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path,
                                                              std::initializer_list<std::string_view> extensions) {
    auto file = FindFile(path, extensions);
    if (!file) return std::nullopt;
    auto text = ReadFile(*file);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

void Resources::RegisterTemplate(const std::string& path, ObjectTemplate::Builder builder) {
    // Replacing an entry drops only the map's share; a caller still holding the earlier template
    // keeps it alive.
    Templates()[path] = std::make_shared<const ObjectTemplate>(path, std::move(builder));
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    auto it = Templates().find(path);
    return it == Templates().end() ? nullptr : it->second;
}

std::vector<std::string> Resources::TemplatePaths(std::string_view prefix) {
    std::vector<std::string> paths;
    for (const auto& [path, tpl] : Templates()) {
        // A path shorter than the prefix compares unequal, and an empty prefix matches every path.
        if (path.compare(0, prefix.size(), prefix) == 0) paths.push_back(path);
    }
    return paths;
}

}  // namespace engine
