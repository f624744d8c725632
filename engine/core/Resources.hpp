// Assets by path: text files under the content root and registered object templates.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectTemplate.hpp"

namespace engine {

/// Paths are relative, '/'-separated and without extension ("Lang/English"). A path that is absolute or
/// climbs out of the content root ("..") is refused: it finds nothing and logs a warning.
class Resources {
public:
    /// The folder the files live under. The engine sets it from its options; the default is the build's
    /// content folder when known, else "content/resources".
    static void SetContentRoot(std::filesystem::path root);
    /// BUSGAME_CONTENT_DIR when the engine is built with it, else "content/resources".
    static std::filesystem::path DefaultContentRoot();
    static const std::filesystem::path& contentRoot();

    /// The text of `<root>/<path>.txt`, else `<root>/<path>.json`; none when missing or unreadable.
    static std::optional<std::string> LoadText(std::string_view path);
    /// The bytes of the first `<root>/<path><ext>` that exists among the extensions (each with its dot).
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path,
                                                              std::initializer_list<std::string_view> extensions);
    /// The file `<root>/<path><ext>` for the first extension that exists, or none.
    static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions);

    /// Registers (or replaces) the template at a path. Registrations live for the whole process.
    static void RegisterTemplate(const std::string& path, ObjectTemplate::Builder builder);
    /// The template at a path, or nullptr.
    static std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path);
    /// Every registered template path that starts with prefix, sorted.
    static std::vector<std::string> TemplatePaths(std::string_view prefix = "");

    /// Nothing to release in this runtime; kept because the game asks for it.
    static void UnloadUnusedAssets() {}

    /// True when a relative resource path stays inside the root.
    static bool IsSafePath(std::string_view path);
};

}  // namespace engine
