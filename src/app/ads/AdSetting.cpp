/*
 * Turns the settings text into records, from the root object down to each placement. The readers
 * leave a field at its default when the member is missing or null, and put a reason in error when
 * its type is wrong. An error in the delays, in the network list or in a network's own names
 * rejects the whole text, while one in a placement list costs just that network its sources. The
 * Print methods log the result in the same nested order.
 */
#include "app/ads/AdSetting.h"

#include <nlohmann/json.hpp>

#include "codec/Json.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {
namespace {

using Json = nlohmann::json;
using engine::Logger;

// Each reader answers false with error set when the member has the wrong type.
bool ReadString(const Json& object, const char* name, std::string& out, std::string& error) {
    const auto it = object.find(name);
    // Missing and null both count as success and leave out untouched, which is how the defaults
    // survive.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string(name) + " is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const Json& object, const char* name, int32_t& out, std::string& error) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    // The value is written to out only after the conversion succeeds, so a refused number never
    // leaves a partial result.
    const auto value = codec::NumberAs<int32_t>(*it);
    if (!value) {
        error = std::string(name) + " is not a 32-bit integer";
        return false;
    }
    out = *value;
    return true;
}

// A member that should hold a list of objects: nullptr when it is missing.
const Json* ReadList(const Json& object, const char* name, std::string& error) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    // A null result can also mean a bad list, so callers must look at error to tell the two apart.
    if (!it->is_array()) {
        error = std::string(name) + " is not a list";
        return nullptr;
    }
    // All entries are checked before the list is returned, so callers can read members of each one
    // without testing its type.
    for (const auto& entry : *it)
        if (!entry.is_object()) {
            error = std::string(name) + " holds something other than objects";
            return nullptr;
        }
    // The pointer refers into the parsed document and is valid only while that document lives.
    return &*it;
}

bool ReadSource(const Json& json, AdSource& source, std::string& error) {
    // Reading stops at the first bad member, so error names that one. The text of type is not
    // checked here; the networks skip types they do not handle.
    return ReadString(json, "type", source.type, error) && ReadString(json, "appid", source.appid, error) &&
           ReadString(json, "position", source.position, error);
}

bool ReadNetwork(const Json& json, AdNetworkSetting& network, std::string& error) {
    if (!ReadString(json, "networkName", network.networkName, error) ||
        !ReadString(json, "appID", network.appID, error))
        return false;
    // A bad placement list costs only this network its sources.
    std::string listError;
    // A separate error string keeps a bad list from reaching the caller's error, which would
    // reject all settings.
    const auto* sources = ReadList(json, "adSources", listError);
    if (sources)
        for (const auto& entry : *sources)
            if (!ReadSource(entry, network.adSources.emplace_back(), listError)) break;
    if (!listError.empty()) {
        Logger::LogError("adsetting: network " + network.networkName + ": " + listError +
                         "; it gets no ad sources");
        // Sources read before the bad one go too: if the third of three fails, the network ends
        // with none, not two.
        network.adSources.clear();
    }
    return true;
}

}  // namespace

void AdSource::Print() const {
    Logger::Print("AdSource Type : " + type);
    Logger::Print("AdSource appid : " + appid);
    Logger::Print("AdSource placement : " + position);
}

void AdNetworkSetting::Print() const {
    Logger::Print("NetworkName : " + networkName);
    Logger::Print("AppID :" + appID);
    for (const auto& source : adSources) source.Print();
}

void AdSetting::Print() const {
    Logger::Print("Interstitial Delay : " + std::to_string(interstitialDelay));
    Logger::Print("RewardVideo Delay : " + std::to_string(rewardVideoDelay));
    Logger::Print("BannerRoll Delay : " + std::to_string(bannerRollDelay));
    for (const auto& network : adNetworkSettings) network.Print();
}

std::optional<AdSetting> AdSetting::FromJson(std::string_view text, std::string& error) {
    const auto json = codec::ParseJson(text, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    AdSetting setting;
    if (!ReadInt(*json, "interstitialDelay", setting.interstitialDelay, error) ||
        !ReadInt(*json, "rewardVideoDelay", setting.rewardVideoDelay, error) ||
        !ReadInt(*json, "bannerRollDelay", setting.bannerRollDelay, error))
        return std::nullopt;
    const auto* networks = ReadList(*json, "adNetworkSettings", error);
    // Any text in error counts as a failure here, so callers must pass in an empty string.
    if (!error.empty()) return std::nullopt;
    if (networks)
        for (const auto& entry : *networks)
            if (!ReadNetwork(entry, setting.adNetworkSettings.emplace_back(), error)) return std::nullopt;
    return setting;
}

}  // namespace vestiqora
