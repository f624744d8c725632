/*
 * Raises the completion event, then deactivates the screen's own game object.
 */
#include "engine/packages/streaming/StreamingLoadingScreen.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

void StreamingLoadingScreen::Complete() {
    onDone();
    gameObject().SetActive(false);
}

}  // namespace engine
