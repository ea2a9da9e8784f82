// vestiqora-studio: renders the content's generated pictures: the item icon
// atlases (`vestiqora-studio icons`) and contact sheets of the whole catalogue
// for checking it by eye (`vestiqora-studio contact-sheet OUT_DIR`).
#include <filesystem>
#include <iostream>
#include <map>

#include "studio/ContactSheet.h"
#include "studio/IconStage.h"
#include "studio/IconStudio.h"
#include "studio/StudioOptions.h"
#include "studio/StudioServices.h"

namespace {

using vestiqora::studio::ContactReport;
using vestiqora::studio::IconReport;
using vestiqora::studio::StudioOptions;

void PrintCounts(const char* label, const std::map<std::string, int>& counts) {
    int total = 0;
    for (const auto& [type, count] : counts) total += count;
    std::cout << label << " " << total << ":";
    for (const auto& [type, count] : counts) std::cout << " " << type << " " << count;
    std::cout << "\n";
}

int Report(const IconReport& report, bool allowMissing) {
    if (!report.fatal.empty()) {
        std::cerr << "vestiqora-studio: " << report.fatal << "\n";
        return 1;
    }
    for (const auto& line : report.written) std::cout << "wrote " << line << "\n";
    PrintCounts("rendered", report.renderedByType);
    if (report.failures.empty()) return 0;
    PrintCounts("missing", report.missingByType);
    for (const auto& failure : report.failures)
        std::cout << "  " << failure.entry.iconName << " (id " << failure.entry.id << ", type "
                  << failure.entry.type << "): " << failure.problem << "\n";
    if (allowMissing) return 0;
    std::cerr << "vestiqora-studio: " << report.failures.size()
              << " icons could not be rendered (--allow-missing accepts that)\n";
    return 1;
}

int Report(const ContactReport& report) {
    if (!report.fatal.empty()) {
        std::cerr << "vestiqora-studio: " << report.fatal << "\n";
        return 1;
    }
    for (const auto& line : report.written) std::cout << "wrote " << line << "\n";
    if (report.failures.empty()) return 0;
    for (const auto& failure : report.failures)
        std::cout << "  id " << failure.entry.id << ", type " << failure.entry.type << ": " << failure.problem
                  << "\n";
    std::cerr << "vestiqora-studio: " << report.failures.size() << " records could not be shown\n";
    return 1;
}

int Run(const StudioOptions& options) {
    vestiqora::studio::StudioServices services;
    if (options.command == "contact-sheet") {
        // Drawn at twice the cell size and reduced, as the icons are.
        vestiqora::studio::IconStage stage(options.contentDir, services.Services(), options.cellSize * 2);
        vestiqora::studio::ContactSheet sheet(stage, options.cellSize);
        return Report(sheet.Run(options.outDir));
    }
    vestiqora::studio::IconStage stage(options.contentDir, services.Services());
    vestiqora::studio::IconStudio studio(stage);
    return Report(studio.Run(options.contentDir / "UI"), options.allowMissing);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = vestiqora::studio::ParseStudioOptions(argc, argv, VQ_DEFAULT_CONTENT_DIR, error);
    if (!options) {
        std::cerr << "vestiqora-studio: " << error << "\n" << vestiqora::studio::StudioUsage();
        return 2;
    }
    if (options->help) {
        std::cout << vestiqora::studio::StudioUsage();
        return 0;
    }
    try {
        return Run(*options);
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "vestiqora-studio: " << e.what() << "\n";
        return 1;
    }
}
