// Contact sheets for checking the catalogue by eye: every record of the style tables put on
// the model in turn and photographed on the icon stage, one captioned grid per sub-category;
// then every make-up item again on the whole face, and full outfits in every pose.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/SaveGameSerializer.h"
#include "studio/IconCatalogue.h"
#include "studio/IconFraming.h"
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

// One full outfit: what is put on, in order, before the picture.
struct ContactOutfit {
    std::string name;
    std::vector<IconEntry> items;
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

    // The make-up kinds, each shown again on the whole face (brows to chin)
    // in closeup-<kind>.png.
    static std::vector<std::string> CloseUpKinds();
    // The whole face: the brows, the eyes and the mouth together.
    static IconShot CloseUpShot();
    // Full outfits from every kind of clothes and accessory, shown in every
    // pose in pose-<stem>.png.
    static std::vector<ContactOutfit> Outfits();

    // Writes <type>.png into outDir for every page, a close-up page per
    // make-up kind and a page per pose.
    ContactReport Run(const std::filesystem::path& outDir);

private:
    platform::ImageData Cell(const ContactRecord& record, ContactReport& report);
    platform::ImageData Cell(const ContactRecord& record, const IconShot& shot, ContactReport& report);
    platform::ImageData Photograph(const ContactRecord& record, const IconShot& shot, std::string& problem);
    platform::ImageData OutfitCell(const ContactOutfit& outfit, const ContactRecord& pose,
                                   ContactReport& report);
    // Packs the cells and writes <file> into outDir; false (with report.fatal) when it cannot.
    bool Write(const std::filesystem::path& outDir, const std::string& file,
               const std::vector<std::string>& names, const std::vector<platform::ImageData>& cells,
               ContactReport& report);

    IconStage& stage;
    int cellSize;
};

}  // namespace vestiqora::studio
