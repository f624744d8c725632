// Cost of loading a vehicle data file the size of the sample coach's, against reading the same stream
// into the format's object model alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.hpp"
#include "engine/serialization/NrbfReader.hpp"
#include "game/core/ByteSeriliazer.hpp"
#include "game/garage/mod/VehicleData.hpp"

namespace {

// The sample coach's parts: wheels, doors, mirrors, wipers, glass, lamps, needles, entry points and the
// template's vehicle-wide parts, each with a group of the size its class collects.
std::vector<std::uint8_t> SampleSizedFile() {
    VehicleData data;
    // Comes first because add writes through the partTypes and parts pointers.
    data.PrepareArrays();
    // Enters one part in both tables under the same name: its type in partTypes and a group with
    // the requested number of fields in parts. The names used below are all different, 28 parts in
    // total.
    auto add = [&](const std::string& name, VehiclePart::PartType type, int floats, int bools, int vectors) {
        data.partTypes->emplace(name, type);
        auto group = std::make_shared<EditableFieldGroup>();
        // Filler that is the same for every part, whatever its type; what counts here is the
        // amount of data, not its meaning.
        group->enums.emplace("partType", "Wheel");
        group->enums.emplace("lodType", "AlwaysVisible");
        // Three floats, for example, become f0 = 0, f1 = 0.5 and f2 = 1.
        for (int i = 0; i < floats; ++i) group->floats.emplace("f" + std::to_string(i), 0.5f * static_cast<float>(i));
        for (int i = 0; i < bools; ++i) group->bools.emplace("b" + std::to_string(i), i % 2 == 0);
        for (int i = 0; i < vectors; ++i) group->vectors.emplace("v" + std::to_string(i), ByteSeriliazer::Vector());
        data.parts->emplace(name, group);
    };
    for (const char* wheel : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}) add(wheel, VehiclePart::PartType::Wheel, 3, 4, 1);
    for (const char* name : {"Door_F", "Door_R", "Wiper_L", "Wiper_R", "Needle_Speed", "Needle_RPM"})
        add(name, VehiclePart::PartType::Door_Front, 0, 0, 2);
    for (const char* name : {"Mirror_L", "Mirror_R"}) add(name, VehiclePart::PartType::Mirror_Left, 0, 0, 2);
    // These parts have no fields of their own, yet each still gets a group holding the two enum
    // entries.
    for (const char* name : {"Body", "BodyCollider", "Windscreen", "Windows", "SteeringWheel", "GPS", "Lamp_City",
                             "Lamp_Brake", "Lamp_Reverse", "Lamp_Turn_L", "Lamp_Turn_R", "Entry_F", "Entry_R"})
        add(name, VehiclePart::PartType::NotUsed, 0, 0, 0);
    add("Engine", VehiclePart::PartType::NotUsed, 5, 0, 0);
    add("Parameters", VehiclePart::PartType::NotUsed, 12, 4, 0);
    add("Lights", VehiclePart::PartType::NotUsed, 4, 0, 2);
    return ByteSeriliazer::Seriliaze(data);
}

// The bytes are built on the first call and kept until the program ends, so both benchmarks read
// the identical stream and may hold a pointer to it.
const std::vector<std::uint8_t>& File() {
    static const std::vector<std::uint8_t> bytes = SampleSizedFile();
    return bytes;
}

void BM_ReadStream(benchmark::State& state) {
    // The object model is a temporary, so releasing it counts towards each iteration as well as
    // reading it.
    for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::NrbfReader::Read(File()));
    state.counters["bytes"] = static_cast<double>(File().size());
}

void BM_LoadVehicleData(benchmark::State& state) {
    // Each iteration loads from the same unchanged buffer and gets no benefit from a result of the
    // one before.
    for (auto _ : state) benchmark::DoNotOptimize(VehicleData::Load(&File()));
    state.counters["bytes"] = static_cast<double>(File().size());
}

// The difference between the two is what loading costs on top of reading the stream.
const bool kCompared = bench::CompareWithBaseline("BM_LoadVehicleData", "BM_ReadStream");

}  // namespace

BENCHMARK(BM_ReadStream);
BENCHMARK(BM_LoadVehicleData);
