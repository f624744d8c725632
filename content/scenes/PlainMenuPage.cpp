/*
 * Showing and hiding a page just switches its object's active state.
 */
#include "content/scenes/PlainMenuPage.hpp"

#include "engine/core/GameObject.hpp"

void PlainMenuPage::Show() { gameObject().SetActive(true); }

void PlainMenuPage::Hide() { gameObject().SetActive(false); }
