/*
 * Counts referrer requests and answers a given callback one frame later with the script's text
 * read at that moment.
 */
#include "engine/packages/InstallReferrer.hpp"

#include "engine/packages/ServicePost.hpp"
#include "engine/packages/ServiceScript.hpp"

namespace engine {
namespace {

struct ReferrerState {
    int requests = 0;
    int generation = 0;
};

ReferrerState& S() {
    static ReferrerState state;
    return state;
}

}  // namespace

void InstallReferrer::GetReferrer(Callback callback) {
    ++S().requests;
    if (!callback) return;
    const int generation = S().generation;
    detail::PostAfterFrames(1, [generation, callback = std::move(callback)] {
        if (S().generation == generation) callback(ServiceScript::Current().installReferrer);
    });
}

int InstallReferrer::requests() { return S().requests; }

void InstallReferrer::Reset() {
    S().requests = 0;
    // The generation moves on instead of restarting, so a callback posted under the old number
    // finds a mismatch and is dropped.
    ++S().generation;
}

}  // namespace engine
