// Style tables are text from the content folder: any text must read as
// every record type without a crash, an exception or an undefined conversion.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/styledb/CameraDB.h"
#include "app/styledb/CategoryDB.h"
#include "app/styledb/DBRecordReader.h"
#include "app/styledb/ExpressionDB.h"
#include "app/styledb/EyeballDB.h"
#include "app/styledb/ItemDB.h"
#include "app/styledb/Package.h"
#include "app/styledb/PaletteDB.h"
#include "app/styledb/ShopItemDB.h"
#include "app/styledb/StringSetDB.h"
#include "engine/runtime/Logger.h"

namespace {

struct QuietSink : engine::LogSink {
    void Write(engine::LogLevel, std::string_view) override {}
};

template <class... Records>
void ReadAs(const std::string& text) {
    (vestiqora::DBRecordReader::ReadTable<Records>("DB/fuzz", &text), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietSink quiet;
    engine::Logger::SetSink(&quiet);
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAs<vestiqora::ItemDB, vestiqora::ExpressionDB, vestiqora::EyeballDB, vestiqora::PaletteDB,
           vestiqora::CameraDB, vestiqora::CategoryDB, vestiqora::StringSetDB, vestiqora::ShopItemDB,
           vestiqora::Package>(text);
    return 0;
}
