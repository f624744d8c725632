#include "game/garage/mod/VehicleData.hpp"

#include <fstream>
#include <system_error>

#include "game/core/ByteSeriliazer.hpp"

namespace {

/// Larger files are not read: no vehicle's data comes near it, and the reader would refuse the stream.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

}  // namespace

void VehicleData::PrepareArrays() {
    if (!partTypes) partTypes.emplace();
    if (!parts) parts.emplace();
    if (!materials) materials.emplace();
}

std::shared_ptr<VehicleData> VehicleData::Load(const std::filesystem::path& filePath) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(filePath, error)) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(filePath, error);
    std::vector<std::uint8_t> bytes;
    if (!error && size <= kMaxFileBytes) {
        std::ifstream in(filePath, std::ios::binary);
        bytes.resize(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
    }
    // A file that cannot be read counts as bytes that are not vehicle data.
    return Load(std::span<const std::uint8_t>(bytes));
}

std::shared_ptr<VehicleData> VehicleData::Load(const std::vector<std::uint8_t>* bytes) {
    if (!bytes) return nullptr;
    return Load(std::span<const std::uint8_t>(*bytes));
}

std::shared_ptr<VehicleData> VehicleData::Load(std::span<const std::uint8_t> bytes) {
    auto data = ByteSeriliazer::Deseriliaze<VehicleData>(bytes);
    auto result = std::make_shared<VehicleData>(data ? std::move(*data) : VehicleData{});
    result->PrepareArrays();
    return result;
}
