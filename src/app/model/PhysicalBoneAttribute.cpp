/*
 * Fills one bone's settings from a JSON record, passing every field through a helper that converts
 * the value or reports the problem to the reader.
 */
#include "app/model/PhysicalBoneAttribute.h"

#include <string>

#include "engine/scene/JsonGlm.h"
#include "engine/scene/LayoutReader.h"

namespace vestiqora {

namespace {

// An absent key leaves out as it was, so a record needs to list only what differs from the
// defaults.
template <class T>
void ReadField(const nlohmann::json& record, const char* key, T& out, const engine::LayoutReader& reader) {
    auto it = record.find(key);
    if (it == record.end()) return;
    // Convert returns its problem as text, empty on success. The message names the field, as in
    // boneAttributes.mass, but not the bone.
    if (auto problem = engine::LayoutReader::Convert(*it, out); !problem.empty())
        reader.Error(std::string("boneAttributes.") + key + ": " + problem);
}

}  // namespace

// Values are stored whether or not their switch is set; the chain decides later which ones apply.
void PhysicalBoneAttribute::Read(const nlohmann::json& record, const engine::LayoutReader& reader) {
    ReadField(record, "freezed", freezed, reader);
    ReadField(record, "useIndividualAttribute", useIndividualAttribute, reader);
    ReadField(record, "useIndividualVelocityScale", useIndividualVelocityScale, reader);
    ReadField(record, "velocityScale", velocityScale, reader);
    ReadField(record, "mass", mass, reader);
    ReadField(record, "stiffness", stiffness, reader);
    ReadField(record, "airFriction", airFriction, reader);
    ReadField(record, "useIndividualRadius", useIndividualRadius, reader);
    ReadField(record, "radius", radius, reader);
    ReadField(record, "rotationLimit", rotationLimit, reader);
    ReadField(record, "rotationAxis", rotationAxis, reader);
    ReadField(record, "maxRotationAngle", maxRotationAngle, reader);
}

}  // namespace vestiqora
