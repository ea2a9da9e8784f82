// A glTF 2.0 document written by a test: accessors over one buffer, written
// as one .gltf text (the buffer as a base64 data URI) or as a .glb.
#pragma once

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace enginetest {

// Builds a glTF document in memory, with its JSON in one member and a single binary buffer in
// another. The typed adders go through AddAccessor, which stores the bytes as a new buffer view
// and then adds an accessor that points to it. Adders return indices, which the caller puts into
// later entries as references. Text and Glb add the buffer entry to a copy of the JSON, so either
// can be called repeatedly and between additions.
class GltfTestFile {
public:
    // The codes glTF uses for an accessor's componentType.
    static constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedShort = 5123;

    nlohmann::json doc{{"asset", {{"version", "2.0"}}}};

    // An accessor over new data; returns its index.
    int AddFloats(const std::vector<float>& values, const std::string& type) {
        // The count is in elements, not floats: nine floats as VEC3 give 9 / 3 = 3. The division
        // drops a remainder, so pass whole elements.
        return AddAccessor(values.data(), values.size() * sizeof(float), kFloat, values.size() / Width(type),
                           type);
    }
    int AddShorts(const std::vector<std::uint16_t>& values, const std::string& type = "SCALAR",
                  bool normalized = false) {
        const int index =
            AddAccessor(values.data(), values.size() * 2, kUnsignedShort, values.size() / Width(type), type);
        if (normalized) doc["accessors"][static_cast<std::size_t>(index)]["normalized"] = true;
        return index;
    }
    int AddBytes(const std::vector<std::uint8_t>& values, const std::string& type) {
        return AddAccessor(values.data(), values.size(), kUnsignedByte, values.size() / Width(type), type);
    }
    // Bytes in a buffer view of their own, e.g. an image; returns the view.
    int AddView(const std::vector<std::uint8_t>& bytes) {
        // Padding must come before the offset is read. After 5 bytes of data the buffer grows to 8
        // and the new view starts there, while its byteLength still counts only its own bytes.
        Align();
        const std::size_t offset = data.size();
        data.insert(data.end(), bytes.begin(), bytes.end());
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes.size()}});
        return static_cast<int>(doc["bufferViews"].size()) - 1;
    }
    int Add(const std::string& list, nlohmann::json entry) {
        // A list that does not exist yet starts as null, and push_back turns null into an array,
        // so the first entry needs no setup.
        doc[list].push_back(std::move(entry));
        return static_cast<int>(doc[list].size()) - 1;
    }

    std::string Text() const {
        nlohmann::json out = doc;
        if (!data.empty())
            out["buffers"] =
                nlohmann::json::array({{{"byteLength", data.size()},
                                        {"uri", "data:application/octet-stream;base64," + Base64(data)}}});
        return out.dump();
    }

    // The binary form: header, JSON chunk, binary chunk.
    std::string Glb() const {
        nlohmann::json out = doc;
        // Without a uri the buffer stands for the binary chunk. The length is the unpadded one, as
        // the chunk may end in padding.
        out["buffers"] = nlohmann::json::array({{{"byteLength", data.size()}}});
        std::string json = out.dump();
        while (json.size() % 4) json += ' ';
        std::string bin(data.begin(), data.end());
        while (bin.size() % 4) bin += '\0';
        std::string glb = "glTF";
        Put(glb, 2);
        // The total covers the 12-byte header and two chunks with 8 bytes of head each. With 100
        // bytes of JSON and 36 of data it is 164. Both chunks must already be padded to a multiple
        // of 4 here.
        Put(glb, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
        Put(glb, static_cast<std::uint32_t>(json.size()));
        glb += "JSON" + json;
        Put(glb, static_cast<std::uint32_t>(bin.size()));
        // The explicit length keeps the zero byte, at which a plain literal would end.
        glb += std::string("BIN\0", 4) + bin;
        return glb;
    }

private:
    // Writes the lowest byte first on any host, so 2 becomes 02 00 00 00.
    static void Put(std::string& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
    static std::size_t Width(const std::string& type) {
        if (type == "SCALAR") return 1;
        if (type == "VEC2") return 2;
        if (type == "VEC3") return 3;
        if (type == "MAT4") return 16;
        // VEC4 ends up here.
        return 4;
    }
    void Align() {
        while (data.size() % 4) data.push_back(0);
    }
    int AddAccessor(const void* bytes, std::size_t size, int componentType, std::size_t count,
                    const std::string& type) {
        std::vector<std::uint8_t> raw(size);
        std::memcpy(raw.data(), bytes, size);
        const int view = AddView(raw);
        return Add(
            "accessors",
            {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    }
    // Packs three bytes into 24 bits and writes them as four 6-bit digits. A last group of one or
    // two bytes is filled up with "=": the single byte 0x4D gives 19 and 16, so "TQ==".
    static std::string Base64(const std::vector<std::uint8_t>& bytes) {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            const std::uint32_t n = (std::uint32_t(bytes[i]) << 16) |
                                    (i + 1 < bytes.size() ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                    (i + 2 < bytes.size() ? std::uint32_t(bytes[i + 2]) : 0);
            out += digits[(n >> 18) & 63];
            out += digits[(n >> 12) & 63];
            out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
            out += i + 2 < bytes.size() ? digits[n & 63] : '=';
        }
        return out;
    }

    std::vector<std::uint8_t> data;
};

}  // namespace enginetest
