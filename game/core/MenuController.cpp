/*
 * Links a page to its holder; Finish tests Holder on each call, so an emptied one selects plain
 * deactivation.
 */
#include "game/core/MenuController.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/MenusHolder.hpp"

void MenuController::SetHolder(MenusHolder* holder) { Holder = holder; }

void MenuController::Finish() {
    if (MenusHolder* holder = Holder.get()) {
        holder->Finish(MenuId);
        return;
    }
    gameObject().SetActive(false);
}
