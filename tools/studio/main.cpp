// vestiqora-studio: renders the content's generated pictures; for now the
// item icon atlases (`vestiqora-studio icons`).
#include <filesystem>
#include <iostream>
#include <map>

#include "studio/IconStage.h"
#include "studio/IconStudio.h"
#include "studio/StudioOptions.h"
#include "studio/StudioServices.h"

namespace {

using vestiqora::studio::IconReport;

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
        std::cout << "  " << failure.entry.iconName << " (id " << failure.entry.id << ", type " << failure.entry.type
                  << "): " << failure.problem << "\n";
    if (allowMissing) return 0;
    std::cerr << "vestiqora-studio: " << report.failures.size()
              << " icons could not be rendered (--allow-missing accepts that)\n";
    return 1;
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
        vestiqora::studio::StudioServices services;
        vestiqora::studio::IconStage stage(options->contentDir, services.Services());
        vestiqora::studio::IconStudio studio(stage);
        return Report(studio.Run(options->contentDir / "UI"), options->allowMissing);
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "vestiqora-studio: " << e.what() << "\n";
        return 1;
    }
}
