// SWPlayerGifter: the activity gifts of a world player. The center keeps each account's gifts per
// activity; this facet asks it for a list, shows the list (as the binary message 23 or the client
// call "ActivityRwd" with display names) and hands the center's answers to the player. A facet of
// the player record held by value. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/zor_playerfacet.h"

struct SItemTemplateId;

class SWPlayerGifter : public SPlayerFacet {
public:
    // Gifts of genre 7 give a currency named by their detail.
    static constexpr int32_t kCurrencyGenre = 7;
    static constexpr uint32_t kMaxRecords = 64;
    static constexpr int32_t kRecordSize = 48;
    static constexpr int32_t kRecordsAt = 7;
    static constexpr uint8_t kS2CActivityList = 23;

    struct SActivityItemData {
        std::string text;  // the gift's template as "%d-%d-%d-%d"
        uint32_t id = 0;
        int32_t count = 0;
        uint32_t startTime = 0;
        uint32_t endTime = 0;
    };

    void Init(int32_t playerIndex);
    void Unit() {
        m_List.clear();
        SPlayerFacet::Unit();
    }
    // Asks the center for an activity's list; nothing while a request is open.
    void ReqActivity(uint32_t activityId, const char* caption = "", int32_t mode = 0);
    // The center's list for this player: builds the list and shows it.
    void ProcessActivity(const uint8_t* data, int32_t length);
    // Asks the center to draw gift index of the list; nothing while a request is open, for an
    // empty entry or when the bag cannot take the gift.
    void AcptActivity(int32_t index);
    // Whether the bag can take gift index (currencies always); item message 2 when not.
    bool ChkCurGiftSpace(int32_t index) const;
    // The center's answer to a draw: the chosen gift is given (an item beside the player when
    // the bag is full), logged (event 219) and the list asked for again.
    void ProcessActivityResult(uint32_t success);
    // Shows a fixed list of six gifts as the binary message.
    void GmTestGfit();
    // The display name of a gift into out (size bytes, cut to fit); empty for a text that is no
    // template.
    static void TransGiftName(const char* text, int32_t count, char* out, int32_t size);
    bool IsWaiting() const { return m_Waiting != 0; }
    const std::vector<SActivityItemData>& GetList() const { return m_List; }

private:
    void ShowList();
    // Gives a gift of a parsed template; true when the player received it.
    bool GiveGift(const SItemTemplateId& id, int32_t count);
    void LogDraw(const char* text, uint32_t giftId, int32_t result, const char* what) const;

    uint32_t m_Waiting = 0;
    int32_t m_ListMode = 0;  // 1: binary list, else the client call
    int32_t m_ChosenIndex = -1;
    uint32_t m_ActivityId = 0;
    std::string m_Caption;
    std::vector<SActivityItemData> m_List;
};

// True when the text reads as four numbers "%d-%d-%d-%d" (genre, detail, particular, level).
bool SActiveItemTemplateStr2Id(const char* text, SItemTemplateId& id);
