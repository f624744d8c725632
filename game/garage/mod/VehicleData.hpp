// The vehicle data file of a mod vehicle: which model object is which part, and the editable values of
// each part; with the small records that travel with mod vehicles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/serialization/OrderedMap.hpp"
#include "game/garage/mod/EditableFieldGroup.hpp"
#include "game/garage/mod/VehiclePart.hpp"

/// The root record of a vehicle data file (MS-NRBF, written by ByteSeriliazer). Keys are scene-object
/// names, compared exactly. Shared by reference between the assembly and its caller.
struct VehicleData {
    static constexpr const char* TypeName = "VehicleData";
    using Groups = engine::OrderedMap<std::string, std::shared_ptr<EditableFieldGroup>>;

    /// Absent until PrepareArrays runs (or a file sets it).
    std::optional<engine::OrderedMap<std::string, VehiclePart::PartType>> partTypes;
    /// Absent until PrepareArrays runs (or a file sets it); a group may be none.
    std::optional<Groups> parts;
    /// Groups of materials; nothing in the game reads or fills it.
    std::optional<Groups> materials = Groups{};

    /// Makes each absent map, empty.
    void PrepareArrays();

    /// The data of the file at the path; none when there is no file there. A file that cannot be read,
    /// or does not hold vehicle data, gives empty data.
    static std::shared_ptr<VehicleData> Load(const std::filesystem::path& filePath);
    /// The data held in the bytes, or none when there are no bytes (nullptr). Bytes that are not a
    /// stream of vehicle data give empty data (three empty maps). Never fails outward.
    static std::shared_ptr<VehicleData> Load(const std::vector<std::uint8_t>* bytes);
    static std::shared_ptr<VehicleData> Load(std::span<const std::uint8_t> bytes);

    template <class V>
    void Reflect(V& v) {
        v("partTypes", partTypes);
        v("parts", parts);
        v("materials", materials);
    }
};

/// The input of assembling a mod vehicle.
struct VehicleCreationContent {
    /// The name given to the new vehicle.
    std::string name;
    /// The object template of the model.
    engine::Ref<engine::GameObject> objectTemplate;
    std::shared_ptr<VehicleData> vehicleData;
    /// Use the template object itself as the model instead of a copy of it.
    bool useTemplateAsModel = false;
};

/// Headers of a mod file; nothing in the game creates, reads or writes them.
struct ModFile {
    struct Header {
        int type = 0;
        std::string title;
        std::string description;
        std::string author;
        int version = 0;
        std::vector<std::uint8_t> thumbnail;
    };
    struct VehicleHeader {
        std::string name;
        int version = 0;
    };
};

/// One entry of a list of mods; nothing in the game creates or shows one.
struct UIModContent {
    std::string ModName;
    std::string Version;
    std::string Author;
    /// The name of the preview sprite.
    std::string PreviewImage;
    std::vector<std::string> Description;
    bool IsUsing = false;

    UIModContent(std::string modName, std::string version, std::string author, std::string previewImage,
                 std::vector<std::string> description)
        : ModName(std::move(modName)), Version(std::move(version)), Author(std::move(author)),
          PreviewImage(std::move(previewImage)), Description(std::move(description)) {}
};
