// The request and reply records of the server's packets. Each record lists
// its members once, in wire order, in Members(); the JSON mapping in
// RecordJson.h works from that list alone, so the names here are the wire
// names (case-sensitive, spelt as the packets have always spelt them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vestiqora::codec {

// ---- Requests -------------------------------------------------------------

struct SendUerInfoRegist {
    std::string userkey;
    int32_t platformid = 0;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("userkey", self.userkey);
        visit("platformid", self.platformid);
    }
};

struct SendUserInfoGet {
    std::string userkey;
    int32_t platformid = 0;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("userkey", self.userkey);
        visit("platformid", self.platformid);
    }
};

struct SendUserTimeInfo {
    std::string userkey;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("userkey", self.userkey);
    }
};

// Also the body of the discovery request, with a placeholder user id.
struct SendUserSaveDataGet {
    std::string userid;
    int32_t platformid = 0;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("userid", self.userid);
        visit("platformid", self.platformid);
    }
};

// savedata is the JSON text of a UserSaveData carried as one string value.
struct SendUserSaveData {
    std::string userid;
    int32_t platformid = 0;
    std::string savedata;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("userid", self.userid);
        visit("platformid", self.platformid);
        visit("savedata", self.savedata);
    }
};

// ---- The account copy kept on the server ----------------------------------

struct UserSaveData {
    int32_t coin = 0;
    int32_t saveOpen = 0;
    std::vector<std::string> itemlist;
    std::vector<int32_t> stampIDList;
    std::vector<int32_t> stampCounts;
    std::vector<int32_t> pallateOpenList;
    std::vector<std::string> enableItemKey;
    std::vector<int32_t> enableItemValue;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("coin", self.coin);
        visit("saveOpen", self.saveOpen);
        visit("itemlist", self.itemlist);
        visit("stampIDList", self.stampIDList);
        visit("stampCounts", self.stampCounts);
        visit("pallateOpenList", self.pallateOpenList);
        visit("enableItemKey", self.enableItemKey);
        visit("enableItemValue", self.enableItemValue);
    }

    friend bool operator==(const UserSaveData&, const UserSaveData&) = default;
};

// ---- Replies --------------------------------------------------------------

// Also the reply to a save-data store.
struct RecvUserInfoRegist {
    std::string status;
    std::string data;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("status", self.status);
        visit("data", self.data);
    }
};

struct UserInfoGetDItemlist {
    std::vector<std::string> items;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("items", self.items);
    }
};

struct UserInfoGetData {
    std::string userid;
    UserInfoGetDItemlist itemlist;
    int32_t platform = 0;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("userid", self.userid);
        visit("itemlist", self.itemlist);
        visit("platform", self.platform);
    }
};

struct RecvUserInfoGet {
    std::string status;
    UserInfoGetData data;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("status", self.status);
        visit("data", self.data);
    }
};

// date: the server's date, date first ("2021-06-01T03:04:05Z").
struct RecvUserTimeInfo {
    std::string userkey;
    std::string date;
    int32_t weeknum = 0;
    int32_t phase = 0;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("userkey", self.userkey);
        visit("date", self.date);
        visit("weeknum", self.weeknum);
        visit("phase", self.phase);
    }
};

struct RecvUserSaveData {
    std::string status;
    std::string userid;
    UserSaveData savedata;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("status", self.status);
        visit("userid", self.userid);
        visit("savedata", self.savedata);
    }
};

struct RecvIPInfo {
    std::string status;
    std::string ipinfo;

    template <class Self, class Visit>
    static void Members(Self& self, Visit&& visit) {
        visit("status", self.status);
        visit("ipinfo", self.ipinfo);
    }
};

}  // namespace vestiqora::codec
