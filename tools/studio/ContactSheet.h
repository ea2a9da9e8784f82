// Contact sheets for checking the catalogue by eye: every record of the style tables put on
// the model in turn and photographed on the icon stage, one captioned grid per sub-category.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/SaveGameSerializer.h"
#include "studio/IconCatalogue.h"
#include "studio/IconStudio.h"

namespace vestiqora::studio {

class IconStage;

struct ContactRecord {
    IconEntry entry;
    std::string name;  // the record's stem, "Hair_Bob_01"
};

struct ContactPage {
    std::string type;  // the sub-category; the sheet is <type>.png
    std::vector<ContactRecord> records;
};

struct ContactReport {
    std::string fatal;  // why no sheet was written; empty otherwise
    std::vector<IconFailure> failures;
    std::vector<std::string> written;  // "hair.png 512x640, 16 records" per sheet
};

class ContactSheet {
public:
    ContactSheet(IconStage& stage, int cellSize) : stage(stage), cellSize(cellSize) {}

    // Every record of the tables StyleDB has loaded, by sub-category in display order: the
    // icon catalogue's records, then the items they link (the collars, which have no button).
    static std::vector<ContactPage> Pages();
    // A captioned cell's side for pictures of cellSize: room for two caption lines below.
    static int CellSide(int cellSize);

    // Writes <type>.png into outDir for every page.
    ContactReport Run(const std::filesystem::path& outDir);

private:
    platform::ImageData Cell(const ContactRecord& record, ContactReport& report);
    platform::ImageData Photograph(const ContactRecord& record, std::string& problem);

    IconStage& stage;
    int cellSize;
};

}  // namespace vestiqora::studio
