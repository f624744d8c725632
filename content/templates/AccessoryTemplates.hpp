// Templates "Accessory/<id>": the models fitted into the buses' mount points.
#pragma once

namespace engine {
class GameObject;
}

/// Roof antenna X1 and air horn X2, sun visors Y1 (coloured) and Y2 (coloured and lettered), strobe
/// bar S1, tyre set T1 with the rim sets V1 (normal) and V2 (wide, type 17). Coloured parts are
/// tagged "AccessoryObject"; the tyre set drives four tyres and has hubcaps that a wide rim hides.
class AccessoryTemplates {
public:
    static void Register();
    /// One mesh part under parent: a box or a cylinder with its own material of the colour.
    static engine::GameObject* Part(engine::GameObject& parent, const char* name, bool cylinder,
                                    float sx, float sy, float sz, float x, float y, float z);
};
