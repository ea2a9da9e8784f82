/*
 * Writes and reads one position's state as a bare run of fields; version and state count belong to
 * the enclosing record.
 */
#include "app/persistence/ItemState.h"

#include "app/persistence/RecordReader.h"
#include "app/persistence/RecordWriter.h"

namespace vestiqora {

void ItemState::Write(RecordWriter& writer) const {
    writer.String(equipItemType);
    writer.I32(equipItemID);
    writer.Vec4(color1);
    writer.Vec4(color2);
    writer.Vec3(position);
    writer.Quat(rot);
}

// Failure is not reported here: the caller must ask the reader afterwards.
ItemState ItemState::Read(RecordReader& reader) {
    ItemState state;
    state.equipItemType = reader.String();
    state.equipItemID = reader.I32();
    state.color1 = reader.Vec4();
    state.color2 = reader.Vec4();
    state.position = reader.Vec3();
    state.rot = reader.Quat();
    return state;
}

}  // namespace vestiqora
