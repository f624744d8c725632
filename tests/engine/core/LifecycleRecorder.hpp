// A behaviour that writes each lifecycle call it gets into a shared journal, for order assertions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"

namespace busgame::test {

using Journal = std::vector<std::string>;

class LifecycleRecorder : public engine::Behaviour {
public:
    static inline std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    /// Label given to recorders made next, so that their Awake is already labelled.
    static inline std::string nextLabel = "?";
    std::string label = nextLabel;
    bool recordFrames = true;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (recordFrames) Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        if (recordFrames) Note("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

    int updates = 0;

    void Note(const std::string& what) { journal->push_back(label + "." + what); }
};

/// Adds a recorder with a label to a new object (or to the given one).
inline LifecycleRecorder* AddRecorder(engine::GameObject& object, std::string label, bool recordFrames = false) {
    LifecycleRecorder::nextLabel = label;
    auto* r = object.AddComponent<LifecycleRecorder>();
    LifecycleRecorder::nextLabel = "?";
    r->recordFrames = recordFrames;
    return r;
}

}  // namespace busgame::test
