// Keys of online room and player properties and the other names an online layer would be given.
#pragma once

/// Each key's name begins with the kind of value stored under it; the five room keys that a room search
/// can filter on carry a Q in front.
struct MultiplayerConst {
    static constexpr const char* IntPlayerTicketCount = "IntPlayerTicketCount";
    static constexpr const char* LongPlayStartTime = "LongPlayStartTime";
    static constexpr const char* StrUserId = "suid";
    static constexpr const char* IntPing = "ping";
    static constexpr const char* IntMasterPing = "mpng";
    static constexpr const char* StrRoomOwnerUserId = "ownr";
    static constexpr const char* StrRoomOwnerNickName = "ownk";
    static constexpr const char* StrRoomPassword = "pass";
    static constexpr const char* BoolReady = "rdy";
    static constexpr const char* BoolHasLivery = "b_lvry";
    static constexpr const char* IntMaxPlayerCount = "maxplyrcount";
    static constexpr const char* QStrRoomName = "C0";
    static constexpr const char* QStrSourceCity = "C1";
    static constexpr const char* QStrDestinationCity = "C2";
    static constexpr const char* QIntGameMode = "C3";
    static constexpr const char* QIntRoomType = "C4";
    /// Network view ids.
    static constexpr int BOPlayerQueuerViewId = 2;
    static constexpr int TimeOfDayNetworkViewId = 5;
};

struct TimeTokenIds {
    static constexpr const char* STAMINA = "Stamina";
    static constexpr const char* STAMINA_BONUS = "StaminaBonus";
};

struct TransactionNameManager {
    static constexpr const char* PlayMultiplayerConvoy = "PlayMultiplayerConvoy";
    static constexpr const char* PlayMultiplayerLodger = "PlayMultiplayerLodger";
};
