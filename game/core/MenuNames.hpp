// The string ids of the menu pages; each id equals its constant's name.
#pragma once

/// Page ids as authored in the scenes' `MenuId` values.
struct MenuNames {
    // These ids are matched as text, so a changed literal needs the same change in the page's
    // MenuId.
    static constexpr const char* MainMenu = "MainMenu";
    // MainMenu goes here from the career button, after setting the game mode.
    static constexpr const char* RouteSelection = "RouteSelection";
    // Target of the main menu's garage button.
    static constexpr const char* GarageMenu = "GarageMenu";
    // Target of the main menu's shop button.
    static constexpr const char* ShopMenu = "ShopMenu";
    static constexpr const char* LeaderboardMenu = "LeaderboardMenu";
    // Target of the main menu's settings button.
    static constexpr const char* SettingsMenu = "SettingsMenu";
    static constexpr const char* HeaderMenu = "HeaderMenu";
    static constexpr const char* FileBrowser = "FileBrowser";
    static constexpr const char* LiverySubMenu = "LiverySubMenu";
    static constexpr const char* SideJobMenu = "SideJobMenu";
    static constexpr const char* LinkFBMenu = "LinkFBMenu";
    static constexpr const char* ProfileMenu = "ProfileMenu";
    static constexpr const char* MultiplayerCreateRoomMenu = "MultiplayerCreateRoomMenu";
    static constexpr const char* MultiplayerRoomListMenu = "MultiplayerRoomListMenu";
    static constexpr const char* MultiplayerRoomMenu = "MultiplayerRoomMenu";
    static constexpr const char* MultiplayerRejoinRoomMenu = "MultiplayerRejoinRoomMenu";
    // MainMenu has a modButton but binds no handler to it, so that page does not open this id.
    static constexpr const char* ModMenu = "ModMenu";
};
